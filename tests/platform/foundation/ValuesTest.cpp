// Dates, JSON helpers, digests, base64 and the bundle.
#include <algorithm>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/foundation/Base64.hpp"
#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/Date.hpp"
#include "platform/foundation/Digest.hpp"
#include "platform/foundation/Json.hpp"
#include "platform/foundation/JsonLimits.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/foundation/TimeLocale.hpp"
#include "platform/foundation/TimeZones.hpp"
#include "support/MainLoopTest.hpp"
#include "support/RemoveFolder.hpp"

using namespace platform;

TEST(DateFormatterTest, FormatsAndParsesPatternsInZones) {
    auto date = dateFromSecondsSince1970(1'704'112'496);  // 2024-01-01T12:34:56Z
    // One instant is written in several zones: 12:34:56 UTC is 07:34:56 in New York, five hours
    // behind in January, and 6:34 in Chicago, six behind. A single h gives no leading zero.
    struct Case {
        const char* pattern;
        const char* zone;
        const char* text;
    } cases[] = {
        {"yyyy-MM-dd'T'HH:mm:ss'Z'", "UTC", "2024-01-01T12:34:56Z"},
        {"yyyy-MM-dd HH:mm:ss", "America/New_York", "2024-01-01 07:34:56"},
        {"EEE, MMM d, h:mm a", "America/Chicago", "Mon, Jan 1, 6:34 AM"},
        {"EEEE", "UTC", "Monday"},
    };
    for (const auto& c : cases) {
        DateFormatter f(c.pattern, "en_US_POSIX", *TimeZone::named(c.zone));
        EXPECT_EQ(f.format(date), c.text) << c.pattern;
    }
    DateFormatter iso("yyyy-MM-dd'T'HH:mm:ss'Z'", "en_US_POSIX", TimeZone::utc());
    ASSERT_TRUE(iso.parse("2024-01-01T12:34:56Z"));
    EXPECT_EQ(*iso.parse("2024-01-01T12:34:56Z"), date);
    // The text must fill the whole pattern, so a date without its time is refused, and fields out
    // of range, such as month 13, are refused rather than carried over into the next year.
    EXPECT_FALSE(iso.parse("2024-01-01"));
    EXPECT_FALSE(iso.parse("garbage"));
    EXPECT_FALSE(iso.parse("2024-13-45T99:99:99Z"));
}

TEST(DateFormatterTest, ZoneAbbreviationsAndCalendar) {
    auto winter = dateFromSecondsSince1970(1'704'112'496);
    auto summer = dateFromSecondsSince1970(1'719'835'200);  // 2024-07-01T12:00:00Z
    auto ny = *TimeZone::named("America/New_York");
    EXPECT_EQ(ny.abbreviation(winter), "EST");
    EXPECT_EQ(ny.abbreviation(summer), "EDT");
    // Offsets are signed, negative to the west, and depend on the moment asked about: -14400
    // seconds in July, while the same zone is at -18000 in winter.
    EXPECT_EQ(ny.secondsFromGMT(summer), -4 * 3600);
    EXPECT_FALSE(TimeZone::named("Not/AZone"));

    const auto ids = [](std::chrono::seconds offset) {
        std::vector<std::string> found;
        for (const auto& zone : zonesWithStandardOffset(offset)) found.push_back(zone.id());
        return found;
    };
    EXPECT_NE(std::ranges::count(ids(std::chrono::hours(-5)), "America/New_York"), 0);
    EXPECT_EQ(std::ranges::count(ids(std::chrono::hours(-4)), "America/New_York"), 0) << "summer's is no standard";
    // 330 minutes is 5 hours 30, or 19800 seconds, so offsets that are not whole hours must be
    // found too.
    const auto india = zonesWithStandardOffset(std::chrono::minutes(330));
    EXPECT_FALSE(india.empty());
    for (const auto& zone : india) EXPECT_EQ(zone.secondsFromGMT(winter), 19800) << zone.id();
    EXPECT_TRUE(ids(std::chrono::hours(30)).empty());
    // One second past -5 hours (-18000) matches no zone: the offset is compared exactly, not
    // rounded to the nearest hour.
    EXPECT_TRUE(ids(std::chrono::seconds(-18001)).empty());

    Calendar cal(ny);
    auto c = cal.components(winter);
    EXPECT_EQ(c.year, 2024);
    EXPECT_EQ(c.month, 1);
    EXPECT_EQ(c.day, 1);
    EXPECT_EQ(c.hour, 7);
    // Weekdays count from Sunday as 1.
    EXPECT_EQ(c.weekday, 2);  // Monday
    // The day starts at midnight in the calendar's zone, 05:00 UTC here. Midnight UTC would read
    // as hour 19 of the day before.
    EXPECT_EQ(cal.components(cal.startOfDay(winter)).hour, 0);
}

TEST(JsonTest, FragmentsNullsAndNumericText) {
    EXPECT_EQ(*json::parse("12"), Json(12));
    EXPECT_EQ(*json::parse("\"text\""), Json("text"));
    // A parsed null is a success that holds a null value, unlike the failures below, which hold no
    // value at all.
    EXPECT_TRUE(json::parse("null")->is_null());
    EXPECT_FALSE(json::parse("{\"a\": [1, 2"));
    EXPECT_FALSE(json::parse(""));
    EXPECT_FALSE(json::parse("<html></html>"));
    auto truncated = json::parse("{\"a\": [1, 2");
    ASSERT_FALSE(truncated);
    EXPECT_EQ(truncated.error().domain, json::kErrorDomain);
    EXPECT_FALSE(truncated.error().description.empty());
    EXPECT_TRUE(truncated.error().userInfo.contains("byte"));

    Json o = {{"n", nullptr}, {"i", "42"}, {"f", 3.9}, {"s", "x1"}};
    // The member "n" is present but null: has() asks only for the key, while hasValue() also wants
    // something other than null.
    EXPECT_TRUE(json::has(o, "n"));
    EXPECT_FALSE(json::hasValue(o, "n"));
    EXPECT_FALSE(json::has(o, "absent"));
    // Text made of digits is read as a number, and a fraction is dropped, not rounded: 3.9 gives
    // 3. Text such as "x1" and null give no integer, so callers can tell them from a real 0.
    EXPECT_EQ(json::integer(o["i"]), 42);
    EXPECT_EQ(json::integer(o["f"]), 3);
    EXPECT_FALSE(json::integer(o["s"]));
    EXPECT_FALSE(json::integer(o["n"]));
    EXPECT_EQ(json::integerOr(o, "absent", -1), -1);
    // A value that is not an object has no members, so the lookup falls back to the default.
    EXPECT_EQ(json::stringOr(Json(5), "x", "d"), "d");
}

TEST(JsonTest, NumbersPastSixtyFourBitsAreNeverWrapped) {
    struct Case {
        const char* document;
        std::optional<std::int64_t> integer;
        std::optional<std::string> text;
    };
    // The cases sit on the edges: INT64_MAX fits, one more does not, yet its text stays exact up
    // to 18446744073709551615, the largest unsigned 64-bit value. INT64_MIN is the lowest that
    // fits.
    const Case cases[] = {
        {"9223372036854775807", INT64_MAX, "9223372036854775807"},
        {"9223372036854775808", std::nullopt, "9223372036854775808"},
        {"12345678901234567890", std::nullopt, "12345678901234567890"},
        {"18446744073709551615", std::nullopt, "18446744073709551615"},
        {"123456789012345678901234", std::nullopt, std::nullopt},  // read as a double, digits lost
        {"-9223372036854775808", INT64_MIN, "-9223372036854775808"},
        {"2.5", 2, "2.5"},
    };
    for (const auto& c : cases) {
        auto value = json::parse(c.document);
        ASSERT_TRUE(value) << c.document;
        EXPECT_EQ(json::integer(*value), c.integer) << c.document;
        EXPECT_EQ(json::string(*value), c.text) << c.document;
    }
}

TEST(JsonTest, DocumentsReadAsTheLibraryReadsThem) {
    // The expected value is the library's own reading, so our parser must agree with it on a
    // repeated key, an empty key, escapes, exponents and surrounding spaces.
    for (const char* text : {"{\"a\": 1, \"a\": 2}", "[1, {\"b\": [true, null, 1.5e3, -7]}, \"\\u00e9\"]", "{}",
                             "[[], {\"\": {}}]", "  18446744073709551615  "}) {
        auto read = json::parse(text);
        ASSERT_TRUE(read) << text;
        EXPECT_EQ(*read, Json::parse(text)) << text;
    }
    // Each text breaks one rule: a second document after the first, a trailing comma, a missing
    // colon, an extra brace, an unknown escape.
    for (const char* text : {"1 2", "[1,]", "{\"a\" 1}", "{\"a\": 1}}", "[\"\\x\"]"}) {
        auto read = json::parse(text);
        ASSERT_FALSE(read) << text;
        EXPECT_EQ(read.error().domain, json::kErrorDomain) << text;
        EXPECT_TRUE(read.error().userInfo.contains("byte")) << text;
    }
}

// The library reads a NUL byte as the document's end, so "{}" and anything after a NUL read
// as "{}": a push payload with garbage behind a NUL was taken. No JSON text holds one.
TEST(JsonTest, ANulByteAnywhereIsMalformed) {
    using namespace std::string_literals;
    // The s suffix keeps the bytes behind each NUL; built from a plain literal, the string would
    // end at the first one.
    for (const std::string& text : {"{}\0garbage"s, "{\"data\": {}}\0\xff\xfe{"s, "\0"s, "[1, 2]\0"s, "\"a\0b\""s}) {
        // All three entry points must refuse the text. The bound of 10 is more than any of these
        // documents holds, so the NUL is the only reason left.
        for (const auto& read : {json::parse(text), json::parseBounded(text, 10), json::parseCounted(text, 10)}) {
            ASSERT_FALSE(read) << text.size();
            EXPECT_EQ(read.error().domain, json::kErrorDomain);
            EXPECT_EQ(read.error().code, json::kErrorNulByte);
            EXPECT_TRUE(read.error().userInfo.contains("byte"));
        }
    }
}

// A document's values are counted in all, at every depth, members' values among them.
TEST(JsonTest, ADocumentOfTooManyValuesIsRefusedWhole) {
    // The containers count as well as what they hold, but keys do not. In the fourth case the
    // outer object, the list, 1, 2, the inner object and null make 6. Brackets and commas inside a
    // string add nothing, so the last case is 2.
    struct Case {
        const char* document;
        std::size_t values;
    } cases[] = {
        {"1", 1}, {"[]", 1}, {"[[], {}, 1]", 4}, {R"({"a": [1, 2], "b": {"c": null}})", 6}, {R"(["[1,2,3]"])", 2},
    };
    LogCapture logs;
    for (const auto& c : cases) {
        // The exact count passes and one less is refused, which pins the limit as inclusive.
        EXPECT_TRUE(json::parseCounted(c.document, c.values)) << c.document;
        const auto refused = json::parseCounted(c.document, c.values - 1);
        ASSERT_FALSE(refused) << c.document;
        EXPECT_EQ(refused.error().code, json::kErrorTooManyValues) << c.document;
    }
    ASSERT_FALSE(logs.lines().empty());
    EXPECT_NE(logs.lines().front().find("values"), std::string::npos);
}

TEST(JsonTest, DocumentsNestedTooDeeplyAreRefusedWhole) {
    // Puts the number 1 inside depth copies of the opening text, each matched by its closing text.
    auto nested = [](std::size_t depth, const char* open, const char* close) {
        std::string text;
        for (std::size_t i = 0; i < depth; ++i) text += open;
        text += "1";
        for (std::size_t i = 0; i < depth; ++i) text += close;
        return text;
    };
    EXPECT_TRUE(json::parse(nested(json::kMaxDepth, "[", "]")));
    EXPECT_TRUE(json::parse(nested(json::kMaxDepth - 1, "{\"a\":", "}")));

    LogCapture logs;
    // The first depth is just past the limit; the second is deep enough that a reader making one
    // call per level would risk its stack.
    for (std::size_t depth : {json::kMaxDepth + 1, std::size_t{100'000}}) {
        EXPECT_FALSE(json::parse(nested(depth, "[", "]"))) << depth;
        EXPECT_FALSE(json::parse(nested(depth, "{\"a\":", "}"))) << depth;
        // Each round here opens a list and an object, so it nests two levels. The valid member
        // "ok" beside it must not save any part of the document.
        EXPECT_FALSE(json::parse("{\"ok\": 1, \"deep\": " + nested(depth, "[{\"b\":", "}]") + "}")) << depth;
    }
    ASSERT_FALSE(logs.lines().empty());
    EXPECT_NE(logs.lines().front().find("nested"), std::string::npos);
}

// A download is ended by the value that takes a list past the bound, whatever pieces the
// document arrives in; the watch refuses what the bounded parse refuses for its length, and
// strings, members and nesting past the parse's depth count as the parse counts them.
TEST(JsonTest, AListWatchRefusesALongListAsItArrives) {
    constexpr std::size_t kBound = 3;
    std::string deep;
    // The loop runs to kMaxDepth inclusive, so it opens one list more than the parser allows.
    for (std::size_t i = 0; i <= json::kMaxDepth; ++i) deep += "[";
    // With a bound of 3, only a list's own elements count, never an object's members. A fourth
    // element is enough once it has begun, even in an unfinished document, but a comma with
    // nothing after it is not one. The too deep case and the one with a NUL hold four elements as
    // well, yet the parser stops at the depth or the NUL first, so neither counts as too long.
    struct Case {
        std::string document;
        bool tooLong;
    } cases[] = {
        {"[1, 2, 3]", false},
        {"[1, 2, 3, 4]", true},
        {"[ ]", false},
        {"[[], [], []]", false},
        {"[[1, 2, 3, 4]]", true},
        {R"({"a": 1, "b": 2, "c": 3, "d": 4})", false},
        {R"(["a,b,c,d", "[1,2,3,4]", "\"],[,"])", false},
        {R"(["a\\", "b", "c", "d"])", true},
        {R"({"layers": [{"v": [1, 2]}, {"v": []}, {"v": [1, 2, 3]}]})", false},
        {R"({"layers": [{"v": [1, 2]}, {"v": []}, {"v": [1, 2, 3]}, {}]})", true},
        {R"({"uri": "x", "layers": [{"n": "a"}, {"n": "b"}, {"n": "c"}, {"n": "d")", true},
        {"[1, 2, 3,]", false},
        {deep + "1, 2, 3, 4]", false},
        {std::string("[1]\0[1, 2, 3, 4]", 16), false},
    };
    LogCapture logs;
    for (const auto& c : cases) {
        const auto parsed = json::parseBounded(c.document, kBound);
        // Malformed, too deep and NUL texts are refused as well; only the element error may count
        // as too long.
        const bool parseTooLong = !parsed && parsed.error().code == json::kErrorTooManyElements;
        EXPECT_EQ(parseTooLong, c.tooLong) << c.document;
        // One-byte pieces part a backslash from the character it escapes, so the watch must carry
        // its state from one piece to the next.
        for (std::size_t pieceSize : {std::size_t{1}, std::size_t{2}, std::size_t{7}, c.document.size()}) {
            json::ListLengthWatch watch(kBound);
            std::size_t accepted = 0;
            // The loop stops at the first piece the watch refuses, which is not added to accepted.
            // A short last piece still adds the full pieceSize: 9 characters in pieces of 7 give
            // 14, hence the comparison with >= below.
            for (std::size_t at = 0; at < c.document.size() && watch.accept(c.document.substr(at, pieceSize));
                 at += pieceSize)
                accepted += pieceSize;
            EXPECT_EQ(watch.tooLong(), c.tooLong) << c.document << " in pieces of " << pieceSize;
            EXPECT_EQ(accepted >= c.document.size(), !c.tooLong) << c.document << " in pieces of " << pieceSize;
        }
    }
}

TEST(DateTest, DatesBeyondWhatADateHoldsAreUnsetNeverWrapped) {
    EXPECT_EQ(representableDate(1'704'112'496), dateFromSecondsSince1970(1'704'112'496));
    EXPECT_TRUE(representableDate(-1e9));
    // The limit falls between 9e9 and 9.3e9 seconds either side of 1970, which fits a signed
    // 64-bit count of nanoseconds, about 9.22e9 seconds. NaN needs its own care, since it compares
    // false with both bounds.
    for (double seconds : {9.3e9, -9.3e9, 1e300, -1e300, std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_FALSE(representableDate(seconds)) << seconds;
    }
    // Trusted values are pinned rather than wrapped.
    EXPECT_GT(dateFromSecondsSince1970(1e300), dateFromSecondsSince1970(9e9));
    EXPECT_LT(dateFromSecondsSince1970(-1e300), dateFromSecondsSince1970(-9e9));

    DateFormatter formatter("yyyy-MM-dd HH:mm:ss", "en_US_POSIX", TimeZone::utc());
    // Early 2262 still fits and 2263 does not; before 1970 the range ends within 1677, so its
    // first day is already outside.
    EXPECT_TRUE(formatter.parse("2262-01-01 00:00:00"));
    for (const char* text : {"2263-01-01 00:00:00", "1677-01-01 00:00:00", "9999-12-31 23:59:59"}) {
        EXPECT_FALSE(formatter.parse(text)) << text;
    }
    Calendar calendar(TimeZone::utc());
    DateComponents far;
    far.year = 3000;
    far.month = 1;
    far.day = 1;
    // Building a date from components obeys the same range as parsing: the year 3000 gives no
    // date, not a wrapped one.
    EXPECT_FALSE(calendar.date(far));
}

TEST(DigestTest, KnownValues) {
    EXPECT_EQ(md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(md5Hex("The quick brown fox jumps over the lazy dog"), "9e107d9d372bb6826bd81d3542a419d6");
    EXPECT_EQ(sha1Hex("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
    // Three bytes fill four characters exactly; two bytes leave one "=" of padding.
    EXPECT_EQ(base64Encode("Man"), "TWFu");
    EXPECT_EQ(base64Encode("Ma"), "TWE=");
    EXPECT_EQ(base64Decode("TWE="), "Ma");
    // "#" is outside the base64 alphabet, so the whole text is refused rather than decoded without
    // it.
    EXPECT_FALSE(base64Decode("T#E="));

    // Given in pieces, the digest is the whole text's; once read, it is given only once.
    Md5Stream pieces;
    // The empty piece in the middle must leave the digest unchanged.
    for (const char* piece : {"The quick brown ", "", "fox jumps over the lazy dog"}) pieces.update(piece);
    EXPECT_EQ(pieces.hex(), "9e107d9d372bb6826bd81d3542a419d6");
    EXPECT_EQ(pieces.hex(), "");
    // A stream that was given nothing returns the digest of the empty text, not the empty string a
    // stream already read returns.
    EXPECT_EQ(Md5Stream().hex(), md5Hex(""));
}

TEST(BundleTest, InfoOverridesResourcesAndLocalization) {
    auto dir = testing_support::makeTempDir("bundle");
    std::ofstream(dir / "Info.json") << R"({"QueryProviderName": "QZX", "PushListID": "7"})";
    std::filesystem::create_directories(dir / "localization/en");
    std::ofstream(dir / "localization/en/Localizable.json") << R"({"title_weather": "Weather"})";
    std::filesystem::create_directories(dir / "images");
    std::ofstream(dir / "images/logo.png") << "png";

    Bundle b(dir);
    EXPECT_EQ(b.infoString("QueryProviderName"), "QZX");
    // The override wins over the value in Info.json, and keys without one still come from the
    // file.
    b.setInfoOverride("QueryProviderName", "QAB");
    EXPECT_EQ(b.infoString("QueryProviderName"), "QAB");
    EXPECT_EQ(b.infoDictionary()["PushListID"], "7");
    EXPECT_TRUE(b.objectForInfoDictionaryKey("Missing").is_null());

    EXPECT_TRUE(b.pathForResource("logo", "png", "images"));
    EXPECT_FALSE(b.pathForResource("../Info", "json"));
    // This path leads out of the bundle and back in to an Info.json that does exist, so only
    // refusing ".." in the folder name makes the lookup fail.
    EXPECT_FALSE(b.pathForResource("Info", "json", "../" + dir.filename().string()));
    EXPECT_FALSE(b.pathForResource("absent", "png", "images"));

    EXPECT_EQ(b.localizedString("title_weather"), "Weather");
    // A key with no translation comes back as it is, so the caller still has text to show.
    EXPECT_EQ(b.localizedString("title_missing"), "title_missing");
    testing_support::removeFolder(dir);
}
