/*
 * Checks clock style by locale, date parsing and formatting across time zones, and the time zone
 * report. The fixture supplies a pinned clock, and a scope object fixes the local zone where a
 * result depends on it.
 */
#include <gtest/gtest.h>

#include "engine/foundation/util/KZJUtilTime.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/foundation/TimeZoneAbbreviations.hpp"
#include "support/MainLoopTest.hpp"
#include "support/TimeZoneScope.hpp"

using engine::KZJUtilTime;

namespace {

class UtilTimeTest : public testing_support::MainLoopTest {};

TEST_F(UtilTimeTest, TellsTheClockOfALocale) {
    // The region decides, not the language: en_US uses 12 hours and en_GB 24.
    const std::pair<const char*, bool> cases[] = {
        {"en_US", false}, {"en_US_POSIX", false}, {"de_DE", true}, {"fr_FR", true}, {"en_GB", true},
    };
    for (const auto& [locale, is24] : cases) EXPECT_EQ(KZJUtilTime::timeIs24HourFormatInLocale(locale), is24) << locale;
}

TEST_F(UtilTimeTest, ReadsAndWritesDatesInZones) {
    testing_support::TimeZoneScope zone("America/New_York");
    // 12:30 UTC is one instant shown three ways: 21:30 in Tokyo at nine hours ahead, and 07:30 in
    // New York, which is still five hours behind on 1 March.
    auto date = KZJUtilTime::stringToDateMaskTimeZoneName("2026-03-01 12:30", "yyyy-MM-dd HH:mm", "UTC");
    ASSERT_TRUE(date);
    EXPECT_EQ(platform::secondsSince1970(*date), 1772368200);
    EXPECT_EQ(KZJUtilTime::stringFromDateMaskTimeZone(*date, "HH:mm", *platform::TimeZone::named("Asia/Tokyo")),
              "21:30");
    EXPECT_EQ(KZJUtilTime::stringFromDateMask(*date, "HH:mm"), "07:30");  // the local zone

    // Text that does not fill the mask and an unknown zone name both give no date.
    EXPECT_FALSE(KZJUtilTime::stringToDateMaskTimeZoneName("12:30", "yyyy-MM-dd HH:mm", "UTC"));
    EXPECT_FALSE(KZJUtilTime::stringToDateMaskTimeZoneName("2026-03-01 12:30", "yyyy-MM-dd HH:mm", "Nowhere/City"));
    // The pinned clock stands at midnight UTC on 1 January 2026.
    EXPECT_EQ(KZJUtilTime::getTimeSince1970(), 1767225600);
}

TEST_F(UtilTimeTest, LeavesTheAbbreviationTableAloneOutsideUkraine) {
    platform::LogCapture log;
    // Held by value, so a change made to the table by the report would show up in the comparison.
    auto before = platform::timeZoneAbbreviationDictionary();
    KZJUtilTime::reportTimeZone();
    EXPECT_EQ(platform::timeZoneAbbreviationDictionary(), before);
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace
