#include <gtest/gtest.h>

#include "engine/geodata/managers/GeoOutlines.hpp"

namespace {

using engine::GeoOutlines::Coordinate;

// Vertices named by letters; '|' is the separator.
std::vector<Coordinate> ring(const std::string& names) {
    std::vector<Coordinate> points;
    for (char c : names)
        points.push_back(c == '|' ? Coordinate{-1000.0, -1000.0} : Coordinate{double(c - 'A'), double(c - 'A') * 2});
    return points;
}

TEST(GeoOutlinesTest, WarningAreas) {
    struct Case {
        std::string area, outline;
    } cases[] = {
        // A ring that runs out along A-B to an inner ring and back: the doubled segment is cut.
        {"ABCDEFBAGH", "A|BCDEFB|AGHA"},
        // Four vertices between the two A's are enough; three are not.
        {"ABCDBAGH", "A|BCDB|AGHA"},
        {"ABCBAGH", ""},
        // A plain ring leaves the outline empty.
        {"ABCDEFGH", ""},
        {"", ""},
        {"AB", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(engine::GeoOutlines::watchesAndWarnings(ring(c.area)), ring(c.outline)) << c.area;
}

TEST(GeoOutlinesTest, MarineZones) {
    struct Case {
        std::string area, outline;
    } cases[] = {
        // The ring comes back to its first vertex in the middle: a separator there; the first
        // and last vertices are never copied.
        {"ABCADEA", "BC|DE"},
        {"ABCDA", ""},
        {"AB", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::GeoOutlines::marineForecast(ring(c.area)), ring(c.outline)) << c.area;
}

}  // namespace
