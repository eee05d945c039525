/*
 * Derives separate outline lists from area rings, leaving the rings themselves unchanged. One
 * function cuts out connecting segments that are walked in both directions, the other splits a
 * ring at each return to its first vertex. Both give an empty list when nothing was split.
 */
#include "engine/geodata/managers/GeoOutlines.hpp"

#include "engine/foundation/util/KZJConstants.hpp"

namespace engine::GeoOutlines {

namespace {

// Stored in the list like a vertex, so code walking an outline must test for it before using a
// point as a position.
const Coordinate kSeparator{gWnWSeparationPointValue, gWnWSeparationPointValue};

}  // namespace

std::vector<Coordinate> watchesAndWarnings(const std::vector<Coordinate>& areaPoints) {
    if (areaPoints.empty()) return {};
    std::vector<Coordinate> line = areaPoints;
    line.push_back(areaPoints.front());
    std::size_t i = 0;
    while (line.size() > 6 && i + 6 < line.size()) {
        bool cut = false;
        for (std::size_t d = 5; i + d < line.size(); ++d) {
            // With A B C D B A E, closed to A B C D B A E A, i = 0 and d = 5 match and give A | B
            // C D B | A E A, where | is a separator; i moves to 7, the second A.
            if (line[i] == line[i + d] && line[i + 1] == line[i + d - 1]) {
                line.insert(line.begin() + static_cast<std::ptrdiff_t>(i + 1), kSeparator);
                line.insert(line.begin() + static_cast<std::ptrdiff_t>(i + d + 1), kSeparator);
                i += d + 2;  // the former L[i + d]; a fresh distance loop from there
                cut = true;
                break;
            }
        }
        if (!cut) ++i;
    }
    // Each cut adds two points, so a size of the ring plus its closing vertex means no cut was
    // made.
    if (line.size() == areaPoints.size() + 1) line.clear();
    return line;
}

std::vector<Coordinate> marineForecast(const std::vector<Coordinate>& areaPoints) {
    std::vector<Coordinate> line;
    if (areaPoints.size() < 3) return line;
    const Coordinate first = areaPoints.front();
    bool separated = false;
    // The first and last vertices are skipped: F a b F c d F gives a b, separator, c d.
    for (std::size_t k = 1; k + 1 < areaPoints.size(); ++k) {
        if (areaPoints[k] == first) {
            line.push_back(kSeparator);
            separated = true;
        } else {
            line.push_back(areaPoints[k]);
        }
    }
    if (!separated) line.clear();
    return line;
}

}  // namespace engine::GeoOutlines
