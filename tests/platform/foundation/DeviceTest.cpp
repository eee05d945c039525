#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include "platform/foundation/Device.hpp"
#include "platform/foundation/TimeLocale.hpp"
#include "support/MainLoopTest.hpp"

namespace {

TEST(DeviceTest, TurnsPosixLocaleNamesIntoLanguageTags) {
    const std::pair<const char*, const char*> cases[] = {
        {"es_MX.UTF-8", "es-MX"}, {"en_US", "en-US"}, {"de", "de"}, {"sr_RS@latin", "sr-RS"}, {"C", ""}, {"POSIX", ""},
        {"C.UTF-8", ""},          {"", ""},
    };
    for (const auto& [name, tag] : cases) EXPECT_EQ(platform::languageTagFromPosixLocale(name), tag) << name;
}

TEST(DeviceTest, TheTimeLocaleComesFromLcAllThenLcTimeThenLang) {
    struct Case {
        const char *all, *time, *lang, *locale;
    } cases[] = {
        {nullptr, nullptr, "de_DE.UTF-8", "de_DE"},
        {nullptr, "fr_FR.UTF-8", "de_DE.UTF-8", "fr_FR"},
        {"es_MX.UTF-8", "fr_FR.UTF-8", "de_DE.UTF-8", "es_MX"},
        {nullptr, nullptr, "sr_RS@latin", "sr_RS"},
        {nullptr, nullptr, "C.UTF-8", "en_US"},
        {nullptr, nullptr, "POSIX", "en_US"},
        {nullptr, nullptr, nullptr, "en_US"},
        {nullptr, nullptr, "de_DE;x", "en_US"},
    };
    const char* names[] = {"LC_ALL", "LC_TIME", "LANG"};
    std::optional<std::string> saved[3];
    for (int i = 0; i < 3; ++i)
        if (const char* value = std::getenv(names[i])) saved[i] = value;
    for (const auto& c : cases) {
        const char* values[] = {c.all, c.time, c.lang};
        for (int i = 0; i < 3; ++i) values[i] ? ::setenv(names[i], values[i], 1) : ::unsetenv(names[i]);
        EXPECT_EQ(platform::timeLocale(), c.locale) << (c.lang ? c.lang : "(no LANG)");
    }
    for (int i = 0; i < 3; ++i) saved[i] ? ::setenv(names[i], saved[i]->c_str(), 1) : ::unsetenv(names[i]);
    platform::setTimeLocale("de_AT");
    EXPECT_EQ(platform::timeLocale(), "de_AT");
    platform::setTimeLocale(std::nullopt);
}

TEST(DeviceTest, ReportsAModelIdNoPhoneModelTestMatches) {
    auto id = platform::Device().machineModelId();
    EXPECT_EQ(id.rfind("linux-", 0), 0u) << id;
    EXPECT_FALSE(platform::Device().systemVersion().empty());
}

class DeviceDataTest : public testing_support::MainLoopTest {};

TEST_F(DeviceDataTest, KeepsOneMachineIdInTheDataFolder) {
    const auto freshDevice = [this] {
        auto device = std::make_unique<platform::Device>();
        device->setDataDirectory(tempDir_);
        return device;
    };
    auto id = freshDevice()->machineId();
    EXPECT_EQ(id.size(), 36u);
    EXPECT_EQ(testing_support::readFile(tempDir_ / "MachineId"), id + "\n");
    EXPECT_EQ(freshDevice()->machineId(), id);  // read back by a fresh device

    std::filesystem::remove(tempDir_ / "MachineId");
    {
        std::ofstream corrupt(tempDir_ / "MachineId");
        corrupt << "../../etc/passwd";
    }
    auto replaced = freshDevice()->machineId();
    EXPECT_NE(replaced, id);
    EXPECT_EQ(replaced.size(), 36u);
}

}  // namespace
