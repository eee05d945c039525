#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/foundation/Date.hpp"
#include "platform/foundation/Log.hpp"
#include "support/MainLoopTest.hpp"
#include "support/TimeZoneScope.hpp"

namespace {

using platform::TimeZone;

// Puts TZ and TZDIR back as they were, and the zone read from them, whatever the test set.
class ZoneEnvironmentScope {
public:
    ZoneEnvironmentScope() : tz_(current("TZ")), tzdir_(current("TZDIR")) {}
    ~ZoneEnvironmentScope() {
        restore("TZ", tz_);
        restore("TZDIR", tzdir_);
        TimeZone::readLocal();
    }
    ZoneEnvironmentScope(const ZoneEnvironmentScope&) = delete;
    ZoneEnvironmentScope& operator=(const ZoneEnvironmentScope&) = delete;

private:
    static std::optional<std::string> current(const char* name) {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    }
    static void restore(const char* name, const std::optional<std::string>& value) {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    std::optional<std::string> tz_;
    std::optional<std::string> tzdir_;
};

// The offset from UTC the C library gives now.
long cLibraryOffset() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_gmtoff;
}

// 1 July 2026, 12:00 UTC: daylight time in New York (-4 h), none in Kolkata (+5:30).
const platform::Date kSummer = platform::dateFromSecondsSince1970(1'782'907'200);

// The zone is read once: the environment changing afterwards changes nothing until the zone
// is read (or set) again. Each article date once read the zone's file anew.
TEST(TimeZoneTest, TheLocalZoneIsReadOnceUntilItIsReadOrSetAgain) {
    testing_support::TimeZoneScope kolkata("Asia/Kolkata");
    EXPECT_EQ(TimeZone::local().id(), "Asia/Kolkata");

    ZoneEnvironmentScope environment;
    setenv("TZ", "America/New_York", 1);
    EXPECT_EQ(TimeZone::local().id(), "Asia/Kolkata");
    EXPECT_EQ(platform::Calendar().components(kSummer).hour, 17) << "12:00 UTC is 17:30 in Kolkata";

    EXPECT_TRUE(TimeZone::readLocal());
    EXPECT_EQ(TimeZone::local().id(), "America/New_York");
    EXPECT_EQ(platform::Calendar().components(kSummer).hour, 8);

    EXPECT_TRUE(TimeZone::setLocal("Asia/Tokyo"));
    EXPECT_EQ(TimeZone::local().id(), "Asia/Tokyo");
    EXPECT_EQ(std::string(std::getenv("TZ")), "Asia/Tokyo") << "the programs the process starts inherit it";
    EXPECT_EQ(cLibraryOffset(), 9 * 3600) << "the C library reads the same zone";

    EXPECT_FALSE(TimeZone::setLocal("Not/AZone"));
    EXPECT_EQ(TimeZone::local().id(), "Asia/Tokyo");
}

// A zone file that is not a regular file is never opened (a FIFO's open would wait for a
// writer for ever): the process runs on UTC and says so. A regular file is read as before.
TEST(TimeZoneTest, AZoneFileThatIsNotARegularFileIsRefusedForUTC) {
    const auto folder = testing_support::makeTempDir("station-zones");
    const auto zones = folder / "zones";
    std::filesystem::create_directories(zones / "America");
    std::filesystem::copy_file("/usr/share/zoneinfo/America/New_York", zones / "America" / "New_York");
    ASSERT_EQ(::mkfifo((zones / "America" / "Chicago").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
    std::filesystem::create_directories(zones / "Asia" / "Tokyo");
    // A folder whose UTC is a FIFO too: the C library must find no UTC file there either.
    const auto bad = folder / "bad";
    std::filesystem::create_directories(bad / "America");
    ASSERT_EQ(::mkfifo((bad / "America" / "Chicago").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((bad / "UTC").c_str(), 0600), 0);

    struct Case {
        const char* why;
        std::string tz;
        std::string tzdir;  // empty: unset
        std::optional<std::string> refused;
        const char* zone;
    };
    const Case cases[] = {
        {"a regular file under TZDIR is read", "America/New_York", zones.string(), std::nullopt, "America/New_York"},
        {"TZ naming a FIFO", (folder / "fifo").string(), "", (folder / "fifo").string(), "UTC"},
        {"TZ naming a FIFO after a colon", ":" + (folder / "fifo").string(), "", (folder / "fifo").string(), "UTC"},
        {"a FIFO as the zone's file under TZDIR", "America/Chicago", zones.string(),
         (zones / "America" / "Chicago").string(), "UTC"},
        {"a folder as the zone's file under TZDIR", "Asia/Tokyo", zones.string(), (zones / "Asia" / "Tokyo").string(),
         "UTC"},
        {"a FIFO as the zone's and UTC's file under TZDIR", "America/Chicago", bad.string(),
         (bad / "America" / "Chicago").string(), "UTC"},
    };
    for (const auto& c : cases) {
        ZoneEnvironmentScope environment;
        setenv("TZ", c.tz.c_str(), 1);
        if (c.tzdir.empty())
            unsetenv("TZDIR");
        else
            setenv("TZDIR", c.tzdir.c_str(), 1);
        platform::LogCapture log;
        EXPECT_EQ(TimeZone::readLocal(), !c.refused) << c.why;
        EXPECT_EQ(TimeZone::local().id(), c.zone) << c.why;
        if (c.refused) {
            EXPECT_TRUE(log.contains("The time zone file " + *c.refused +
                                     " is not a regular file; the device's time zone is UTC"))
                << c.why;
            EXPECT_EQ(std::string(std::getenv("TZ")), "UTC") << c.why;
            EXPECT_EQ(cLibraryOffset(), 0) << c.why;
        } else {
            EXPECT_TRUE(log.lines().empty()) << c.why;
            EXPECT_EQ(cLibraryOffset(), TimeZone::local().secondsFromGMT(platform::dateFromSecondsSince1970(
                                            static_cast<double>(std::time(nullptr)))))
                << c.why;
        }
    }

    // --zone's road: a zone ICU knows whose file under TZDIR is a FIFO.
    {
        ZoneEnvironmentScope environment;
        setenv("TZDIR", zones.c_str(), 1);
        platform::LogCapture log;
        EXPECT_TRUE(TimeZone::setLocal("America/Chicago"));
        EXPECT_EQ(TimeZone::local().id(), "UTC");
        EXPECT_TRUE(log.contains("is not a regular file; the device's time zone is UTC"));
    }
    testing_support::removeFolder(folder);
}

}  // namespace
