/*
 * Checks where KZJResources finds a file and which names it refuses. The fixture files hold the
 * name of their origin as text, so the content returned by found() tells which folder won. The
 * resource root and the station name are process-wide state: SetUp points the root at the
 * fixtures, each test picks a station, and TearDown undoes both.
 */
#include <gtest/gtest.h>

#include "engine/services/KZJResources.hpp"
#include "platform/foundation/Bundle.hpp"
#include "support/MainLoopTest.hpp"

using engine::KZJResources;

namespace {

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The old root has to be read before the next line replaces it, or TearDown could not
        // restore it.
        previousRoot_ = platform::Bundle::main().resourcePath();
        platform::Bundle::main().setResourcePath(testing_support::fixturePath("engine/resources"));
    }
    void TearDown() override {
        platform::Bundle::main().setResourcePath(previousRoot_);
        KZJResources::setStationBundleName({});
    }
    static std::string found(const std::string& fileName) {
        auto [name, type] = KZJResources::splitFileName(fileName);
        auto path = KZJResources::findResourcePath(name, type);
        return path ? testing_support::readFile(*path) : std::string("(none)");
    }
    std::filesystem::path previousRoot_;
};

TEST_F(ResourcesTest, LooksInTheStationFolderThenItsResourcesThenTheBundle) {
    KZJResources::setStationBundleName("QZX");
    const std::pair<const char*, const char*> cases[] = {
        {"everywhere.png", "station"},
        {"notinstation.png", "resources"},
        {"bundleonly.png", "bundle"},
        {"nowhere.png", "(none)"},
    };
    for (const auto& [name, origin] : cases) EXPECT_EQ(found(name), origin) << name;

    KZJResources::setStationBundleName({});
    EXPECT_EQ(found("everywhere.png"), "bundle");
    // A station name that climbs upwards counts like no station, so the bundle copy is found
    // again.
    KZJResources::setStationBundleName("../engine");
    EXPECT_EQ(found("everywhere.png"), "bundle");
}

TEST_F(ResourcesTest, RefusesNamesThatLeaveTheResourceFolders) {
    KZJResources::setStationBundleName("QZX");
    // A folder part rules a name out even when it stays below the root, as in QZX/everywhere.png.
    for (const char* name : {"../secret.png", "QZX/everywhere.png", "Resources/notinstation.png", "..", "/etc/passwd",
                             "..\\secret.png", ""})
        EXPECT_EQ(found(name), "(none)") << name;
}

}  // namespace
