// The demo station tells one story: the demo tile service's temperature and wind layers read,
// on the engine's own legends, what the demo's weather reply says at the station, and the
// reply's today agrees with its now.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <variant>

#include "StationPaths.hpp"
#include "cli/demo/DemoTileService.hpp"
#include "engine/foundation/settings/CustomLineLegendItemConfig.hpp"
#include "engine/foundation/settings/KZJLegendsSettings.hpp"
#include "engine/foundation/settings/KZJSettings.hpp"
#include "engine/foundation/settings/LegendUnits.hpp"
#include "engine/foundation/settings/MapLegendConfig.hpp"
#include "engine/foundation/settings/MasterConfig.hpp"
#include "engine/foundation/settings/SubScaleItemConfig.hpp"
#include "platform/foundation/Json.hpp"
#include "platform/ui/Image.hpp"
#include "support/MainLoopTest.hpp"

namespace {

using namespace engine;

constexpr double kStationLatitude = 39.799, kStationLongitude = -89.644;
constexpr int kZoom = 7;

std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

/// The station's place in the tiles of `kZoom`: the tile (x, y counted from the south) and
/// the pixel inside it.
struct TilePixel {
    int x, y, px, py;
};

TilePixel stationPixel() {
    const double side = 256.0 * (1 << kZoom);
    const double sine = std::sin(kStationLatitude * M_PI / 180);
    const double wx = (kStationLongitude + 180) / 360 * side;
    const double wy = (0.5 - std::log((1 + sine) / (1 - sine)) / (4 * M_PI)) * side;
    const int column = static_cast<int>(wx / 256), row = static_cast<int>(wy / 256);
    return {column, (1 << kZoom) - 1 - row, static_cast<int>(wx) - column * 256, static_cast<int>(wy) - row * 256};
}

class DemoLayersTest : public testing_support::MainLoopTest {
protected:
    void SetUp() override {
        MainLoopTest::SetUp();
        ASSERT_TRUE(settings_.parseConfig(MasterConfig::getLegendsConfigString(), false));
        const auto parsed = platform::json::parse(
            readFile(std::string(STATION_DEMO_DIR) + "/ws/v2/weather/all/coordinates/39.799000/-89.643997.json"));
        ASSERT_TRUE(parsed);
        reply_ = *parsed;
    }

    /// The legend's scale line: its image and its imperial labels along it.
    std::shared_ptr<CustomLineLegendItemConfig> scale(const std::string& legend) {
        auto config = settings_.legendsSettings()->legendConfigForKey(legend);
        if (!config || config->legendItems().empty()) return nullptr;
        auto* line = std::get_if<std::shared_ptr<CustomLineLegendItemConfig>>(&config->legendItems()[0]);
        return line ? *line : nullptr;
    }

    /// The colour the legend shows for `value`: its scale image at the place its labels give.
    platform::ui::Color legendColour(const std::string& legend, double value) {
        auto line = scale(legend);
        if (!line) return {};
        std::vector<std::pair<double, double>> marks;
        for (const auto& item : line->subScaleItems())
            marks.emplace_back(std::stod(item->titleText().at(kLegendImperial)), item->itemPosition());
        double place = marks.back().second;
        for (std::size_t i = 1; i < marks.size(); ++i) {
            if (value <= marks[i].first) {
                place = marks[i - 1].second + (marks[i].second - marks[i - 1].second) * (value - marks[i - 1].first) /
                                                  (marks[i].first - marks[i - 1].first);
                break;
            }
        }
        auto image =
            platform::ui::Image::fromFile(std::string(STATION_RESOURCE_DIR) + "/images/" + line->scaleImageName());
        if (!image) return {};
        const auto& picture = **image;
        return picture.pixel(static_cast<int>(std::lround(place * (picture.pixelWidth() - 1))),
                             picture.pixelHeight() / 2);
    }

    /// The colour of a demo layer's tile at the station, in every frame.
    platform::ui::Color tileColour(const std::string& layer, const std::string& frame) {
        const auto at = stationPixel();
        auto image = platform::ui::Image::fromData(demo::DemoTileService::renderTile(layer, kZoom, at.x, at.y, frame));
        if (!image) return {};
        return (*image)->pixel(at.px, at.py);
    }

    static void expectClose(const platform::ui::Color& tile, const platform::ui::Color& legend, const char* what) {
        EXPECT_NEAR(tile.r, legend.r, 0.06) << what;
        EXPECT_NEAR(tile.g, legend.g, 0.06) << what;
        EXPECT_NEAR(tile.b, legend.b, 0.06) << what;
    }

    KZJSettings settings_;
    nlohmann::json reply_;
};

TEST_F(DemoLayersTest, TheLayersReadTheStationsWeatherOnTheirLegends) {
    const auto& now = reply_["current_conditions"];
    const double temperature = now["temperature"].get<double>();
    const double wind = now["wind_speed"].get<double>();
    for (const char* frame : {"20261214120000", "20261214180000"}) {
        expectClose(tileColour("temperature", frame), legendColour("Temperature", temperature), "temperature");
        expectClose(tileColour("wind", frame), legendColour("WindSpeed", wind), "wind");
    }
    // Not the legend's strongest wind anywhere near the station (the layer was one purple).
    const auto at = stationPixel();
    auto tile = platform::ui::Image::fromData(demo::DemoTileService::renderTile("wind", kZoom, at.x, at.y, "f"));
    ASSERT_TRUE(tile);
    const auto strongest = legendColour("WindSpeed", 95);
    int stormy = 0;
    for (int y = 0; y < (*tile)->pixelHeight(); y += 8)
        for (int x = 0; x < (*tile)->pixelWidth(); x += 8) {
            const auto c = (*tile)->pixel(x, y);
            if (c.a > 0 && std::fabs(c.r - strongest.r) < 0.1 && std::fabs(c.b - strongest.b) < 0.1) ++stormy;
        }
    EXPECT_EQ(stormy, 0);
}

// The radar's weather moves on east-north-east from frame to frame, as the demo's westerlies
// carry it: an hour later the station's tile shows the earlier cells displaced that way.
TEST_F(DemoLayersTest, TheRadarsCellsDriftEastNorthEast) {
    const auto at = stationPixel();
    auto earlier =
        platform::ui::Image::fromData(demo::DemoTileService::renderTile("radar", kZoom, at.x, at.y, "20261216060000"));
    auto later =
        platform::ui::Image::fromData(demo::DemoTileService::renderTile("radar", kZoom, at.x, at.y, "20261216070000"));
    ASSERT_TRUE(earlier && later);
    // The displacement (dx east, dy south, in pixels) under which the later frame best
    // repeats the earlier one.
    constexpr int kStep = 4, kReach = 64;
    auto mismatch = [&](int dx, int dy) {
        double sum = 0;
        for (int y = kReach; y < 256 - kReach; y += kStep)
            for (int x = kReach; x < 256 - kReach; x += kStep)
                sum += std::abs((*earlier)->pixel(x, y).a - (*later)->pixel(x + dx, y + dy).a);
        return sum;
    };
    int bestX = 0, bestY = 0;
    double best = mismatch(0, 0);
    for (int dy = -kReach; dy <= kReach; dy += kStep) {
        for (int dx = -kReach; dx <= kReach; dx += kStep) {
            const double m = mismatch(dx, dy);
            if (m < best) best = m, bestX = dx, bestY = dy;
        }
    }
    // About 45 km in an hour at zoom 7 (some 1.2 km a pixel here): east and a little north.
    EXPECT_GT(bestX, 24) << bestY;
    EXPECT_LT(bestY, 0) << bestX;
    EXPECT_GT(bestX, -bestY) << bestY;
}

TEST_F(DemoLayersTest, TodayAgreesWithNow) {
    const double temperature = reply_["current_conditions"]["temperature"].get<double>();
    const auto& today = reply_["forecast"][0];
    EXPECT_GE(today["max_temp"].get<double>(), temperature);
    EXPECT_LE(today["min_temp"].get<double>(), temperature);
    EXPECT_GE(today["max_wind_speed"].get<double>(), reply_["current_conditions"]["wind_speed"].get<double>());
    for (std::size_t h = 0; h < 24; ++h) {
        const double hour = reply_["hourly_forecast"][h]["temp"].get<double>();
        EXPECT_LE(hour, today["max_temp"].get<double>()) << h;
        EXPECT_GE(hour, today["min_temp"].get<double>()) << h;
        EXPECT_FALSE(reply_["hourly_forecast"][h].value("icon_description", "").empty()) << h;
    }
}

}  // namespace
