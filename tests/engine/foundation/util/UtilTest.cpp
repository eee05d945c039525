/*
 * Covers the general utilities: map arithmetic, service addresses, panel sizes, device names,
 * digests, location names, build stamps and time conversion. Most tests run a table of inputs
 * through one static function and attach the input to the failure message. Where a function reads
 * the device, the test first sets the shared device object, and that state carries over from one
 * call to the next. Time conversion uses the main loop fixture because its results depend on the
 * pinned date.
 */
#include <string>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/foundation/util/KZJConstants.hpp"
#include "engine/foundation/util/KZJUtil.hpp"
#include "engine/foundation/util/KZJUtilUI.hpp"
#include "platform/foundation/Device.hpp"
#include "platform/foundation/Log.hpp"
#include "support/MainLoopTest.hpp"

using engine::KZJConstants;
using engine::KZJServiceAddresses;
using engine::KZJUtil;

namespace {

TEST(UtilTest, Pow2ComesFromItsTableAndSaturates) {
    // The largest exact power that fits 32 bits is 2147483648, at 31. From 32 on the result stays
    // at 4294967295 instead of wrapping to 0.
    const std::pair<unsigned, std::uint32_t> cases[] = {
        {0, 1u}, {1, 2u}, {10, 1024u}, {31, 2147483648u}, {32, 4294967295u}, {40, 4294967295u},
    };
    for (const auto& [n, expected] : cases) EXPECT_EQ(KZJUtil::pow2(n), expected) << n;
}

TEST(UtilTest, MapScaleArithmetic) {
    EXPECT_FLOAT_EQ(KZJUtil::kmPerPixel(40030.23f), 1.0f);
    // At zoom 0 the full circle of 40030.23 km covers one 256-pixel width, and each zoom level
    // doubles that.
    EXPECT_EQ(KZJUtil::kmDistToPixel(40030.23f, 0), 256);
    // The pixel count is truncated: 100 km at zoom 5 is 819200 / 40030.23, about 20.46, so 20.
    EXPECT_EQ(KZJUtil::kmDistToPixel(100, 5), static_cast<int>(100 * 256.0f * 32 / 40030.23f));
    EXPECT_FLOAT_EQ(KZJUtil::geoDistToKm(360), 40030.23f);
    // 256 pages to the megabyte means pages of 4 KB.
    EXPECT_FLOAT_EQ(KZJUtil::pagesToMB(256), 1.0f);
    EXPECT_DOUBLE_EQ(KZJUtil::lineInterpolationForPointOne(10, -10, 20, 10), 15);
}

TEST(UtilTest, BuildsServiceAddresses) {
    // The fields are, in order, the tile base, the default service, an optional location service
    // and an id. An empty location service makes servicesURL fall back to the default one, and an
    // empty id leaves the address ending in a slash.
    KZJServiceAddresses withId{"https://tiles.example", "https://svc.example", "", "77"};
    KZJServiceAddresses withoutId{"https://tiles.example", "https://svc.example", "", ""};
    KZJServiceAddresses withLocation{"https://tiles.example", "https://svc.example", "https://loc.example", "77"};

    struct Case {
        const char* name;
        std::string actual;
        const char* expected;
    };
    // The addresses build on one another: the location, airport, marine and weather ones append a
    // path to servicesURL and so follow the location service when it is set. defaultServicesURL
    // and the storm cell address stay on the default host even then, as the withLocation rows
    // show.
    const Case cases[] = {
        {"baseURL", KZJConstants::baseURL(withId), "https://tiles.example/en-us/"},
        {"defaultServicesURL", KZJConstants::defaultServicesURL(withLocation), "https://svc.example"},
        {"servicesURL", KZJConstants::servicesURL(withId), "https://svc.example/200904-01/77"},
        {"servicesURL without id", KZJConstants::servicesURL(withoutId), "https://svc.example/200904-01/"},
        {"servicesURL location", KZJConstants::servicesURL(withLocation), "https://loc.example/200904-01/77"},
        {"locationServiceURL", KZJConstants::locationServiceURL(withId),
         "https://svc.example/200904-01/77/Locations/Cities/"},
        {"airportLocationServiceURL", KZJConstants::airportLocationServiceURL(withId),
         "https://svc.example/200904-01/77/Locations/Cities/Airport/"},
        {"marineServiceURL", KZJConstants::marineServiceURL(withId),
         "https://svc.example/200904-01/77/Marine/Forecast/"},
        {"weatherServiceURL", KZJConstants::weatherServiceURL(withLocation),
         "https://loc.example/200904-01/77/Weather/Report/"},
        {"stormCellsServiceURL", KZJConstants::stormCellsServiceURL(withLocation),
         "https://svc.example/201303/en-us/77"},
        {"stormCellsServiceURL without id", KZJConstants::stormCellsServiceURL(withoutId),
         "https://svc.example/201303/en-us/"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;
}

TEST(UtilTest, PanelMetricsFollowTheOrientation) {
    // Orientations 1 and 2 are portrait, 3 and 4 landscape. In landscape the second argument of
    // horizontalSeparator decides between 0 and 70.
    for (int portrait : {1, 2}) {
        EXPECT_EQ(KZJConstants::currentConditionHeight(portrait), 255);
        EXPECT_EQ(KZJConstants::currentConditionSeparatorHeight(portrait), 3);
        EXPECT_EQ(KZJConstants::horizontalSeparator(portrait, true), 8);
    }
    for (int landscape : {3, 4}) {
        EXPECT_EQ(KZJConstants::currentConditionHeight(landscape), 129);
        EXPECT_EQ(KZJConstants::currentConditionSeparatorHeight(landscape), 102);
        EXPECT_EQ(KZJConstants::horizontalSeparator(landscape, true), 0);
        EXPECT_EQ(KZJConstants::horizontalSeparator(landscape, false), 70);
        EXPECT_EQ(KZJConstants::currentHeaderImageName(landscape), "Forecast_Header.png");
    }
}

TEST(UtilTest, NamesDeviceModels) {
    // A listed model gets its own name, as iPad2,4 does. An unlisted minor number falls back to
    // the name for its major number, so iPhone3,9 is still iPhone4, and a higher major number
    // gives a "Newer" name. Identifiers outside the three families, and the empty one, come back
    // unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"i386", "Simulator"},
        {"iPhone3,2", "iPhone4"},
        {"iPod5,1", "iPod5thGeb"},
        {"iPad2,4", "iPad2A"},
        {"iPad3,6", "iPad4thGen"},
        {"iPhone6,1", "Newer iPhone"},
        {"iPhone4,2", "iPhone4s"},
        {"iPhone3,9", "iPhone4"},
        {"iPod4,2", "iPod4thGen"},
        {"iPod7,1", "Newer iPod"},
        {"iPad1,3", "iPad3G"},
        {"iPad2,9", "iPad2"},
        {"iPad6,1", "Newer iPad"},
        {"AppleTV2,1", "AppleTV2,1"},
        {"linux-x86_64", "linux-x86_64"},
        {"", ""},
    };
    for (const auto& [id, expected] : cases) EXPECT_EQ(KZJUtil::deviceNameForModelID(id), expected) << id;

    platform::Device::current().setMachineModelId("iPhone5,1");
    // With true, the raw identifier follows the friendly name in parentheses.
    EXPECT_EQ(KZJUtil::deviceNameWithDeviceModel(true), "iPhone5 (iPhone5,1)");
    EXPECT_EQ(KZJUtil::deviceNameWithDeviceModel(false), "iPhone5");
}

TEST(UtilTest, DigestsOfKnownInputs) {
    // Empty input still has a digest. Results are lower-case hexadecimal, 32 digits for MD5 and 40
    // for SHA-1.
    EXPECT_EQ(KZJUtil::md5FromData(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(KZJUtil::md5FromData("The quick brown fox jumps over the lazy dog"), "9e107d9d372bb6826bd81d3542a419d6");
    EXPECT_EQ(KZJUtil::sha1HashForString(""), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    EXPECT_EQ(KZJUtil::sha1HashForString("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
}

TEST(UtilTest, CorrectsPatternsAndGivesThePreferredLanguage) {
    // Braced indexes count from 0 and positional placeholders from 1, so {1} turns into %2$@. The
    // output is in the syntax that KZJUtilString::stringWithFormat fills in.
    EXPECT_EQ(KZJUtil::stringWithCorrectedPatternFormat("{1} of {0}"), "%2$@ of %1$@");
    EXPECT_EQ(KZJUtil::stringWithCorrectedPatternFormat("%s at {4}"), "%@ at %5$@");

    platform::Device::current().setPreferredLanguages({});
    // An empty language list falls back to en; otherwise the first entry is returned with its
    // region.
    EXPECT_EQ(KZJUtil::preferredLanguage(), "en");
    platform::Device::current().setPreferredLanguages({"es-MX", "en-US"});
    EXPECT_EQ(KZJUtil::preferredLanguage(), "es-MX");
}

TEST(UtilTest, NamesLocations) {
    const nlohmann::json springfield{{"Name", "Springfield"}, {"StateAbbr", "IL"}, {"CountryName", "United States"}};
    // A separate copy, so the alias added next does not reach springfield, which is checked
    // without one below.
    auto aliased = springfield;
    aliased["Alias"] = "Home";
    const nlohmann::json paris{{"Name", "Paris"}, {"StateAbbr", "75"}, {"CountryName", "France"}};

    // A United States place is followed by its state, others by their country: Paris gets France,
    // not 75. An alias replaces the whole text unless the caller turns it off, and a bare name or
    // a null value gives the name alone or empty text.
    EXPECT_EQ(KZJUtil::locationNameFromDictionary(springfield), "Springfield, IL");
    EXPECT_EQ(KZJUtil::locationNameFromDictionary(aliased), "Home");
    EXPECT_EQ(KZJUtil::locationNameFromDictionaryUseAlias(aliased, false), "Springfield, IL");
    EXPECT_EQ(KZJUtil::locationNameFromDictionary(paris), "Paris, France");
    EXPECT_EQ(KZJUtil::locationNameFromDictionary({{"Name", "Nowhere"}}), "Nowhere");
    EXPECT_EQ(KZJUtil::locationNameFromDictionary(nullptr), "");
}

TEST(UtilTest, BuildStampFromCompilerDate) {
    // The compiler pads a one-digit day with a space, hence the two blanks. The stamp is two
    // digits each of year, month, day, hour and minute: 26 01 02 13 45. Seconds are dropped, not
    // rounded, so 23:59:59 gives 2359.
    EXPECT_EQ(KZJUtil::buildStamp("Jan  2 2026", "13:45:10"), "2601021345");
    EXPECT_EQ(KZJUtil::buildStamp("Dec 31 2025", "23:59:59"), "2512312359");
    // The rest of the text depends on when the program was compiled, so the check stops at the
    // prefix.
    EXPECT_EQ(KZJUtil::buildInfo().rfind("Version 1.0.", 0), 0u) << KZJUtil::buildInfo();
}

TEST(UtilTest, LogsJsonErrorsWithTheData) {
    platform::LogCapture log;
    KZJUtil::logJsonError({"json", 1, "unexpected end"}, "{\"a\":", "settings");
    EXPECT_TRUE(log.contains("JSON parsing error (settings): unexpected end"));
    EXPECT_TRUE(log.contains("  errorString='{\"a\":'"));
}

class TimeConversionTest : public testing_support::MainLoopTest {};

TEST_F(TimeConversionTest, ShiftsAGmtTimeOfDayIntoAZone) {
    auto newYork = *platform::TimeZone::named("America/New_York");  // UTC-5 on the pinned January date
    auto calcutta = *platform::TimeZone::named("Asia/Calcutta");
    EXPECT_EQ(KZJUtil::convertGMTToTimeZoneGMTStrWithDateFormat(newYork, "14:30", "HH:mm"), "09:30");
    // 20:00 plus five and a half hours passes midnight, and the result wraps to 01:30 with no sign
    // of the new day.
    EXPECT_EQ(KZJUtil::convertGMTToTimeZoneGMTStrWithDateFormat(calcutta, "20:00", "HH:mm"), "01:30");
    // A missing time and one that cannot be read give the same placeholder.
    EXPECT_EQ(KZJUtil::convertGMTToTimeZoneGMTStrWithDateFormat(newYork, std::nullopt, "HH:mm"), "--:--");
    EXPECT_EQ(KZJUtil::convertGMTToTimeZoneGMTStrWithDateFormat(newYork, "late", "HH:mm"), "--:--");
    // A format that names the zone (the callouts' "h:mm a zzz") names the zone the time is in.
    EXPECT_EQ(KZJUtil::convertGMTToTimeZoneGMTStrWithDateFormat(newYork, "14:30", "h:mm a zzz"), "9:30 AM EST");
    EXPECT_EQ(
        KZJUtil::convertGMTToTimeZoneGMTStrWithDateFormat(*platform::TimeZone::named("UTC"), "14:30", "h:mm a zzz"),
        "2:30 PM UTC");
}

}  // namespace

namespace {

TEST(UtilUITest, ScreenFactsAndBadgeTexts) {
    auto& device = platform::Device::current();
    const struct {
        platform::UserInterfaceIdiom idiom;
        double height;
        bool is4Inch;
        bool isIPhone5;
    } cases[] = {
        {platform::UserInterfaceIdiom::Phone, 568, true, true},
        {platform::UserInterfaceIdiom::Phone, 480, false, false},
        {platform::UserInterfaceIdiom::Pad, 1024, false, false},
    };
    // Both predicates need a phone that is 568 points high; a Pad's greater height does not count.
    for (const auto& c : cases) {
        device.setUserInterfaceIdiom(c.idiom);
        device.setScreen(320, c.height, 2);
        EXPECT_EQ(engine::KZJUtilUI::is4InchScreen(), c.is4Inch) << c.height;
        EXPECT_EQ(KZJUtil::amIAnIPhone5(), c.isIPhone5) << c.height;
    }
    // The last table row left the shared device a 1024-point Pad, so phone and screen are set
    // again before the next check.
    device.setUserInterfaceIdiom(platform::UserInterfaceIdiom::Phone);
    device.setScreen(320, 568, 2);
    EXPECT_TRUE(KZJUtil::isRetina4Inch());

    EXPECT_EQ(engine::KZJUtilUI::getLabelTextForCount(9), "9");
    EXPECT_EQ(engine::KZJUtilUI::getLabelTextForCount(10), "!");
}

}  // namespace
