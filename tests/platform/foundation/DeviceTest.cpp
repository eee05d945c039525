#include <pwd.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/Device.hpp"
#include "platform/foundation/OperationQueue.hpp"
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
    const platform::Device device;
    for (const auto& c : cases) {
        const char* values[] = {c.all, c.time, c.lang};
        for (int i = 0; i < 3; ++i) values[i] ? ::setenv(names[i], values[i], 1) : ::unsetenv(names[i]);
        EXPECT_EQ(device.timeLocale(), c.locale) << (c.lang ? c.lang : "(no LANG)");
    }
    for (int i = 0; i < 3; ++i) saved[i] ? ::setenv(names[i], saved[i]->c_str(), 1) : ::unsetenv(names[i]);
    platform::Device::current().setTimeLocale("de_AT");
    EXPECT_EQ(platform::timeLocale(), "de_AT");
}

// Sets environment variables (null: unset) for its life, then puts the old values back.
class ScopedEnvironment {
public:
    explicit ScopedEnvironment(std::vector<std::pair<const char*, const char*>> values) {
        for (const auto& [name, value] : values) {
            const char* old = std::getenv(name);
            saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
            value ? ::setenv(name, value, 1) : ::unsetenv(name);
        }
    }
    ~ScopedEnvironment() {
        for (const auto& [name, value] : saved_) value ? ::setenv(name, value->c_str(), 1) : ::unsetenv(name);
    }

private:
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

// A service started without HOME, or with an empty or relative one, gets the home the
// password database names: the data and caches folders are never relative to wherever the
// process stands. XDG folders count only when absolute.
TEST(DeviceTest, TheHomeAndDefaultFoldersAreAbsoluteWhateverTheEnvironmentSays) {
    const passwd* user = ::getpwuid(::getuid());
    ASSERT_TRUE(user && user->pw_dir && user->pw_dir[0] == '/');
    const std::filesystem::path database = user->pw_dir;
    struct Case {
        const char *home, *xdgData, *xdgCache;
        std::filesystem::path expectedHome, data, caches;
    } cases[] = {
        {nullptr, nullptr, nullptr, database, database / ".local/share/station-news", database / ".cache/station-news"},
        {"", nullptr, nullptr, database, database / ".local/share/station-news", database / ".cache/station-news"},
        {"relative/home", "data", "cache", database, database / ".local/share/station-news",
         database / ".cache/station-news"},
        {"/home/viewer", nullptr, nullptr, "/home/viewer", "/home/viewer/.local/share/station-news",
         "/home/viewer/.cache/station-news"},
        {"", "/srv/data", "/srv/cache", database, "/srv/data/station-news", "/srv/cache/station-news"},
    };
    for (const auto& c : cases) {
        const ScopedEnvironment environment(
            {{"HOME", c.home}, {"XDG_DATA_HOME", c.xdgData}, {"XDG_CACHE_HOME", c.xdgCache}});
        const std::string label = c.home ? "HOME=\"" + std::string(c.home) + "\"" : "no HOME";
        auto home = platform::Device::homeFolder();
        ASSERT_TRUE(home) << label;
        EXPECT_EQ(*home, c.expectedHome) << label;
        auto data = platform::Device::defaultDataDirectory();
        ASSERT_TRUE(data) << label;
        EXPECT_EQ(*data, c.data) << label;
        const platform::Device device;
        EXPECT_EQ(device.dataDirectory(), c.data) << label;
        EXPECT_EQ(device.cachesDirectory(), c.caches) << label;
    }
}

// What a device has once, as a facility holds it: counts its own ends.
struct Counter {
    int count = 0;
    std::shared_ptr<int> ends;
    ~Counter() {
        if (ends) ++*ends;
    }
};

TEST(DeviceTest, AnInstalledDeviceHasItsOwnFacilitiesAndBundleUntilItEnds) {
    auto& outer = platform::Device::current();
    outer.bundle().setInfoOverride("DeviceTestKey", "outer");
    outer.facility<Counter>().count = 7;
    auto ends = std::make_shared<int>(0);
    {
        platform::Device::Installed inner;
        EXPECT_EQ(&platform::Device::current(), &inner.device());
        EXPECT_TRUE(platform::Bundle::main().objectForInfoDictionaryKey("DeviceTestKey").is_null());
        EXPECT_EQ(platform::Device::current().facility<Counter>().count, 0);
        platform::Device::current().facility<Counter>().ends = ends;
        platform::Bundle::main().setInfoOverride("DeviceTestKey", "inner");
        EXPECT_EQ(&platform::Device::current().facility<Counter>(), &inner.device().facility<Counter>());
    }
    EXPECT_EQ(*ends, 1);
    EXPECT_EQ(&platform::Device::current(), &outer);
    EXPECT_EQ(platform::Bundle::main().infoString("DeviceTestKey"), "outer");
    EXPECT_EQ(outer.facility<Counter>().count, 7);
}

// Every test runs on a device of its own (the tests' `main`): what one test leaves on its
// device, no other sees, whichever runs first.
class FreshDeviceTest : public testing::TestWithParam<int> {};

TEST_P(FreshDeviceTest, StartsWithNothingAnotherTestLeft) {
    auto& device = platform::Device::current();
    EXPECT_EQ(device.facility<Counter>().count, 0);
    EXPECT_TRUE(platform::Bundle::main().objectForInfoDictionaryKey("FreshDeviceKey").is_null());
    EXPECT_EQ(platform::timeLocale(), "en_US");
    device.facility<Counter>().count = GetParam();
    platform::Bundle::main().setInfoOverride("FreshDeviceKey", "left behind");
    device.setTimeLocale("de_AT");
}

INSTANTIATE_TEST_SUITE_P(TwoTests, FreshDeviceTest, testing::Values(1, 2));

// A facility that, as it ends, reaches the device's other facilities through their accessors
// (a window leaving the application's key window): each reach finds a live one.
struct Reaching {
    std::shared_ptr<std::vector<std::string>> seen;
    ~Reaching() {
        seen->push_back("reaching ends");
        if (platform::Device::current().facility<Counter>().count == 0) seen->push_back("a fresh counter");
    }
};

TEST(DeviceTest, FacilitiesEndLastMadeFirstAndOneMadeWhileEndingEndsToo) {
    auto seen = std::make_shared<std::vector<std::string>>();
    auto ends = std::make_shared<int>(0);
    {
        platform::Device::Installed installed;
        installed.device().facility<Reaching>().seen = seen;
        installed.device().facility<Counter>().ends = ends;
    }
    // The counter went first; the one the ending reached was made then and ended after it.
    EXPECT_EQ(*seen, (std::vector<std::string>{"reaching ends", "a fresh counter"}));
    EXPECT_EQ(*ends, 1);
}

// What a device has once and background work writes to (the intents a download shows its
// activity on), telling what it held when it ended.
struct Tally {
    int count = 0;
    std::shared_ptr<int> countAtEnd;
    ~Tally() {
        if (countAtEnd) *countAtEnd = count;
    }
};

// Work of the program's on a worker, which counts on the tally once its owner ends it; the
// owner ends it as every owner of background work does, in its destructor (cancel, then
// wait). The worker holds the tally across its wait, so it is sure to write to it as the
// device ends, where a real download only may.
class CountingWork {
public:
    explicit CountingWork(Tally& tally) {
        queue_.addOperation([this, &tally] {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return ending_; });
            ++tally.count;
        });
    }
    ~CountingWork() {
        {
            std::lock_guard lock(mutex_);
            ending_ = true;
        }
        changed_.notify_all();
        queue_.waitUntilAllOperationsAreFinished();
    }
    CountingWork(const CountingWork&) = delete;
    CountingWork& operator=(const CountingWork&) = delete;

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool ending_ = false;
    platform::OperationQueue queue_{"counting", 1};
};

// A facility holding what the program handed it, as the application holds the app.
struct Keeper {
    std::shared_ptr<CountingWork> work;
    void deviceWillEnd() { work.reset(); }
};

TEST(DeviceTest, WhatTheProgramHandedAFacilityGoesBeforeAnyFacilityEnds) {
    auto countAtEnd = std::make_shared<int>(-1);
    {
        platform::Device::Installed installed;
        // Made first, as the application is at an app's start: last made first, it ends last.
        auto& keeper = installed.device().facility<Keeper>();
        auto& tally = installed.device().facility<Tally>();
        tally.countAtEnd = countAtEnd;
        keeper.work = std::make_shared<CountingWork>(tally);
    }
    EXPECT_EQ(*countAtEnd, 1) << "the work wrote to the tally before it ended";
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
