/*
 * Checks where resource files are looked up: in the station's folder, then its resources, then the
 * bundle itself. Each fixture file contains the name of its origin, so reading the file found
 * tells which folder won. The station name is a preference and may change between lookups.
 */
#include <gtest/gtest.h>

#include "engine/foundation/settings/KZJSettings.hpp"
#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/Device.hpp"
#include "platform/ui/Screen.hpp"
#include "support/MainLoopTest.hpp"

using engine::KZJSettings;

namespace {

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Bundle::main().setResourcePath(testing_support::fixturePath("engine/resources"));
    }
    // Splits at the last dot, since the lookup takes name and type separately; without a dot the
    // type is empty. Returns the file's content, or "(none)" when no path is found.
    std::string found(const std::string& fileName) const {
        auto dot = fileName.rfind('.');
        auto name = dot == std::string::npos ? fileName : fileName.substr(0, dot);
        auto type = dot == std::string::npos ? std::string() : fileName.substr(dot + 1);
        auto path = settings_.doFindResourcePathForFileName(name, type);
        return path ? testing_support::readFile(*path) : std::string("(none)");
    }
    KZJSettings settings_;
};

TEST_F(ResourcesTest, LooksInTheStationFolderThenItsResourcesThenTheBundle) {
    settings_.preferences().stationBundleName = "QZX";
    const std::pair<const char*, const char*> cases[] = {
        {"everywhere.png", "station"},
        {"notinstation.png", "resources"},
        {"bundleonly.png", "bundle"},
        {"nowhere.png", "(none)"},
    };
    for (const auto& [name, origin] : cases) EXPECT_EQ(found(name), origin) << name;

    settings_.preferences().stationBundleName = std::nullopt;
    EXPECT_EQ(found("everywhere.png"), "bundle");
    // A station name that leaves the folder is ignored, and the lookup goes on in the bundle.
    settings_.preferences().stationBundleName = "../engine";
    EXPECT_EQ(found("everywhere.png"), "bundle");
}

TEST_F(ResourcesTest, TabletSplashFallsBackToThePictureOfTheOrientation) {
    settings_.preferences().stationBundleName = "QZX";
    auto& device = platform::Device::current();
    auto& screen = platform::ui::Screen::main();
    // Looks the path up anew on each call, so changes to device and screen take effect.
    auto splash = [&] {
        auto path = settings_.stationSplashImagePath();
        return path ? testing_support::readFile(*path) : std::string("(none)");
    };
    device.setUserInterfaceIdiom(platform::UserInterfaceIdiom::Phone);
    EXPECT_EQ(splash(), "(none)");  // the station has no "Default.png"
    device.setUserInterfaceIdiom(platform::UserInterfaceIdiom::Pad);
    // Taller than wide counts as portrait; the swapped size below gives landscape.
    screen.setBounds({0, 0, 768, 1024});
    EXPECT_EQ(splash(), "portrait");
    screen.setBounds({0, 0, 1024, 768});
    EXPECT_EQ(splash(), "landscape");
}

// Names that reach an existing file through a subfolder are refused too, not just those that climb
// out.
TEST_F(ResourcesTest, RefusesNamesThatLeaveTheResourceFolders) {
    settings_.preferences().stationBundleName = "QZX";
    for (const char* name : {"../secret.png", "QZX/everywhere.png", "Resources/notinstation.png", "..", "/etc/passwd",
                             "..\\secret.png", ""})
        EXPECT_EQ(found(name), "(none)") << name;
}

}  // namespace
