#include <fstream>

#include <gtest/gtest.h>

#include "platform/foundation/Device.hpp"
#include "platform/foundation/UserDefaults.hpp"
#include "support/MainLoopTest.hpp"

namespace {

TEST(DeviceTest, TurnsPosixLocaleNamesIntoLanguageTags) {
    const std::pair<const char*, const char*> cases[] = {
        {"es_MX.UTF-8", "es-MX"}, {"en_US", "en-US"}, {"de", "de"}, {"sr_RS@latin", "sr-RS"}, {"C", ""}, {"POSIX", ""},
        {"C.UTF-8", ""},          {"", ""},
    };
    for (const auto& [name, tag] : cases) EXPECT_EQ(platform::languageTagFromPosixLocale(name), tag) << name;
}

TEST(DeviceTest, ReportsAModelIdNoPhoneModelTestMatches) {
    auto id = platform::Device().machineModelId();
    EXPECT_EQ(id.rfind("linux-", 0), 0u) << id;
    EXPECT_FALSE(platform::Device().systemVersion().empty());
}

class DeviceDataTest : public testing_support::MainLoopTest {};

TEST_F(DeviceDataTest, KeepsOneMachineIdInTheDataFolder) {
    platform::Device device;
    auto id = device.machineId();
    EXPECT_EQ(id.size(), 36u);
    EXPECT_EQ(testing_support::readFile(tempDir_ / "MachineId"), id + "\n");
    EXPECT_EQ(platform::Device().machineId(), id);  // read back by a fresh device

    std::filesystem::remove(tempDir_ / "MachineId");
    {
        std::ofstream corrupt(tempDir_ / "MachineId");
        corrupt << "../../etc/passwd";
    }
    auto replaced = platform::Device().machineId();
    EXPECT_NE(replaced, id);
    EXPECT_EQ(replaced.size(), 36u);
}

}  // namespace
