/*
 * Checks where images are found by name, how they are measured, and which colours and tab icons
 * the engine hands out. The lookup cases point the main bundle at a fixture folder whose pictures
 * differ in colour, so one pixel tells which folder won. Station names travel as arguments, which
 * lets two engines share a process and still find different pictures. The panel and icon cases
 * pass an empty station and get the engine's own art. Screen scale and the cache of named images
 * are shared state, so the panel case has to change them in order.
 */
#include <gtest/gtest.h>

#include "engine/foundation/images/KZJImage.hpp"
#include "engine/foundation/images/KZJImageInfo.hpp"
#include "engine/foundation/images/KZJImageTracker.hpp"
#include "engine/foundation/settings/KZJSettings.hpp"
#include "engine/foundation/settings/KZJTab.hpp"
#include "engine/foundation/util/KZJConstants.hpp"
#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Screen.hpp"
#include "support/MainLoopTest.hpp"

using engine::KZJConstants;
using engine::KZJImage;
using platform::ui::Color;
using platform::ui::Image;

namespace {

class ImageTest : public testing_support::MainLoopTest {
protected:
    /// The fixture bundle, with the resources of an engine of its station "QZX".
    engine::KZJStationResources useFixtureBundle() {
        // The main bundle is shared by the whole process; the returned value carries just the
        // station's name.
        platform::Bundle::main().setResourcePath(testing_support::fixturePath("engine/images"));
        return {"QZX"};
    }
    /// Where the image came from, told by its colour.
    static std::string origin(const std::shared_ptr<Image>& image) {
        // A null image is handled first because it has no pixel to read.
        if (!image) return "(none)";
        const auto c = image->pixel(0, 0);
        if (c == Color::red()) return "app";
        if (c == Color::green()) return "station";
        if (c == Color::blue()) return "resources";
        if (c == Color::yellow()) return "other station";
        return "?";
    }
};

TEST_F(ImageTest, AppImagesFirstThenTheStationFolderThenItsResources) {
    const auto station = useFixtureBundle();
    const std::pair<const char*, const char*> cases[] = {
        {"shared.png", "app"},       // the app's image hides the station's
        {"outside.png", "app"},      // bundle root
        {"station.png", "station"},  // the station folder hides its Resources
        {"deep.png", "resources"},  {"nowhere.png", "(none)"},
        {"broken.png", "(none)"},  // a truncated file is no image
    };
    for (const auto& [name, expected] : cases) EXPECT_EQ(origin(KZJImage::imageNamed(name, station)), expected) << name;
}

TEST_F(ImageTest, TwoEnginesFindTheImagesOfTheirOwnStations) {
    // The returned station is not needed here: the names come from the settings objects, and the
    // third one stays without a name.
    useFixtureBundle();
    engine::KZJSettings qzx, wqx, none;
    qzx.preferences().stationBundleName = "QZX";
    wqx.preferences().stationBundleName = "WQX";
    EXPECT_EQ(origin(KZJImage::imageNamed("station.png", qzx.stationResources())), "station");
    // The same file name gives another colour, so the first engine's result was not reused for the
    // second.
    EXPECT_EQ(origin(KZJImage::imageNamed("station.png", wqx.stationResources())), "other station");
    // deep.png lies in the Resources of QZX, and the WQX engine does not fall back to another
    // station's folder.
    EXPECT_EQ(origin(KZJImage::imageNamed("deep.png", wqx.stationResources())), "(none)");
    EXPECT_EQ(origin(KZJImage::imageNamed("station.png", none.stationResources())), "(none)");
    // App images do not depend on a station.
    EXPECT_EQ(origin(KZJImage::imageNamed("outside.png", none.stationResources())), "app");
}

TEST_F(ImageTest, NamesWithPathsFindNothingAndWarn) {
    const auto station = useFixtureBundle();
    // A name has to be a bare file name: one with a separator of either kind, one of dots alone or
    // an empty one gets the same error as a file that does not exist.
    for (const char* name : {"QZX/station.png", "Resources/deep.png", "images/shared.png", "../images/outside.png",
                             "..", "..png", "QZX\\station.png", "/etc/hostname", ""}) {
        const auto loaded = KZJImage::load(name, station);
        // error() is read next, so a name that did load has to end the test here.
        ASSERT_FALSE(loaded) << name;
        EXPECT_EQ(loaded.error().code, KZJImage::kImageNotFound) << name;
        // Started after load, so the warning it catches comes from imageNamed, which returns null
        // and logs where load hands back an error.
        platform::LogCapture log;
        EXPECT_EQ(KZJImage::imageNamed(name, station), nullptr) << name;
        EXPECT_TRUE(log.contains("WARNING! Cannot load image")) << name;
    }
}

TEST_F(ImageTest, PanelImagesAreTheEngineOwnArt) {
    platform::ui::Screen::main().setScale(1);
    // Orientations 1 and 2 share one layout, 3 and 4 another: the separator lies flat at 140 by 3
    // in the first and stands upright at 3 by 102 in the second.
    const struct {
        int orientation;
        platform::ui::Size separator;
        platform::ui::Size header;
    } cases[] = {
        {1, {140, 3}, {148, 24}},
        {2, {140, 3}, {148, 24}},
        {3, {3, 102}, {408, 24}},
        {4, {3, 102}, {408, 24}},
    };
    for (const auto& c : cases) {
        auto separator = KZJConstants::currentSeparatorImage(c.orientation, {});
        auto header = KZJConstants::currentHeaderImage(c.orientation, {});
        ASSERT_TRUE(separator && header) << c.orientation;
        EXPECT_EQ(separator->size(), c.separator) << c.orientation;
        EXPECT_EQ(header->size(), c.header) << c.orientation;
    }
    platform::ui::Screen::main().setScale(2);
    // Images loaded by name at scale 1 may still be cached; without this the header could come
    // back at the old scale.
    Image::clearNamedCache();
    auto sharp = KZJConstants::currentHeaderImage(1, {});
    ASSERT_TRUE(sharp);
    EXPECT_EQ(sharp->scale(), 2);
    // The size is in points and stays 148 by 24 at scale 2, which is 296 by 48 pixels.
    EXPECT_EQ(sharp->size(), (platform::ui::Size{148, 24}));
}

TEST_F(ImageTest, ImageInfoCountsRowBytesTimesPointHeight) {
    // A pixel takes 4 bytes; the row is counted in pixels but the height in points. For 10x5 at
    // scale 2 that is 10 * 2 * 4 = 80 bytes a row, times 5 = 400, although the picture has 10
    // pixel rows. KB and MB divide by 1024: 400 / 1024 = 0.39.
    const struct {
        platform::ui::Size points;
        double scale;
        std::uint32_t bytes;
        const char* description;
    } cases[] = {
        {{4, 2}, 1, 32, "(4x2) 32 bytes (0.03KB) (0.00MB)"},
        {{10, 5}, 2, 400, "(10x5) 400 bytes (0.39KB) (0.00MB)"},  // 80 row bytes, 5 points high
        {{512, 512}, 1, 1048576, "(512x512) 1048576 bytes (1024.00KB) (1.00MB)"},
    };
    for (const auto& c : cases) {
        engine::KZJImageInfo info(Image::fromColor(Color::red(), c.points, c.scale));
        EXPECT_EQ(info.bytesUsed(), c.bytes);
        EXPECT_EQ(info.description(), c.description);
    }
    // A null image is accepted and counts as size 0 with 0 bytes.
    EXPECT_EQ(engine::KZJImageInfo(nullptr).description(), "(0x0) 0 bytes (0.00KB) (0.00MB)");
    // The engine keeps no registry: reports go nowhere and loading works without one.
    EXPECT_EQ(engine::KZJImageTracker::sharedImageTracker(), nullptr);
}

TEST(ConstantsColorTest, ColoursInWholeSteps) {
    const struct {
        Color color;
        int r, g, b, a;
    } cases[] = {
        {KZJConstants::greenStormCellColor(), 132, 238, 132, 255},
        {KZJConstants::blueStormCellColor(), 46, 46, 180, 255},
        {KZJConstants::yellowStormCellColor(), 255, 255, 0, 255},
        {KZJConstants::redStormCellColor(), 156, 0, 13, 255},
        {KZJConstants::flightWaypointsColor(), 0, 0, 255, 255},
        {KZJConstants::vfrMETARsColor(), 0, 230, 237, 255},
        {KZJConstants::mvfrMETARsColor(), 0, 247, 0, 255},
        {KZJConstants::ifrMETARsColor(), 247, 247, 0, 255},
        {KZJConstants::lifrMETARsColor(), 255, 21, 21, 255},
        {KZJConstants::cat1METARsColor(), 152, 0, 223, 255},
        {KZJConstants::unkMETARsColor(), 255, 255, 255, 128},
        {KZJConstants::fillTFRsColor(), 153, 0, 0, 119},
        {KZJConstants::strokeTFRsColor(), 153, 0, 0, 255},
        {KZJConstants::noTurbTAPSColor(), 204, 204, 204, 255},
        {KZJConstants::smoothTAPSColor(), 0, 0, 255, 255},
        {KZJConstants::rideQualityTAPSColor(), 0, 128, 0, 255},
        {KZJConstants::lightTAPSColor(), 0, 255, 0, 255},
        {KZJConstants::moderateTAPSColor(), 255, 255, 0, 255},
        {KZJConstants::severeTAPSColor(), 255, 0, 0, 255},
    };
    // Channels are kept as fractions of 1. Rounding to the nearest step keeps small floating-point
    // errors from failing the comparison. lround takes halves away from zero, so an alpha of 0.5
    // gives 127.5 and then 128.
    auto step = [](double v) { return static_cast<int>(std::lround(v * 255)); };
    for (const auto& [color, r, g, b, a] : cases) {
        EXPECT_EQ(step(color.r), r);
        EXPECT_EQ(step(color.g), g);
        EXPECT_EQ(step(color.b), b);
        // The message carries r, g and b because the rows have no name to tell which colour
        // failed.
        EXPECT_EQ(step(color.a), a) << r << "," << g << "," << b;
    }
}

TEST_F(ImageTest, TabIconsAreTheBundledImagesOfTheirType) {
    // A sample of the types that have an icon, with both ends of the range: 0 and 17 work, while
    // -1 and 18 below give none.
    for (int type : {0, 1, 7, 11, 16, 17}) {
        auto icon = engine::KZJTab::iconForType(type, {});
        ASSERT_TRUE(icon) << "type " << type;
        EXPECT_EQ(icon->size().width, 30) << "type " << type;
    }
    // Comparing the encoded pictures shows that types 1 and 2 have different art, while type 12
    // shares the art of type 0.
    EXPECT_NE(engine::KZJTab::iconForType(1, {})->pngData(), engine::KZJTab::iconForType(2, {})->pngData());
    EXPECT_EQ(engine::KZJTab::iconForType(12, {})->pngData(), engine::KZJTab::iconForType(0, {})->pngData());
    for (int type : {18, 99, -1}) EXPECT_FALSE(engine::KZJTab::iconForType(type, {})) << "type " << type;
}

}  // namespace
