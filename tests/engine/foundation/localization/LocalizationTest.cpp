/*
 * Checks how localized texts are looked up and formatted, and how one text is chosen among several
 * languages. The first tests call static functions of KZJLocalization against string tables under
 * a fixture path set before each lookup test. The later ones drive a KZJLocaleHandler: a
 * collection is opened, a locale is announced for a key, text is added, and a read picks one text
 * by the device's preferred languages. Tests whose result depends on those languages set them
 * before reading.
 */
#include <utility>

#include <gtest/gtest.h>

#include "engine/foundation/localization/KZJLocaleHandler.hpp"
#include "engine/foundation/localization/KZJLocalization.hpp"
#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/Device.hpp"
#include "platform/foundation/Log.hpp"
#include "support/MainLoopTest.hpp"
#include "support/TimeZoneScope.hpp"

using engine::KZJLocaleHandler;
using engine::KZJLocalization;

namespace {

class LocalizationTest : public testing_support::MainLoopTest {
protected:
    void SetUp() override {
        MainLoopTest::SetUp();
        platform::Bundle::main().setResourcePath(testing_support::fixturePath("engine/resources"));
    }
};

TEST_F(LocalizationTest, LooksUpTheAppTableThenTheEngineTable) {
    EXPECT_EQ(KZJLocalization::localizedString("wind_direction_ssw"), "South-southwest (app)");
    EXPECT_EQ(KZJLocalization::localizedString("button_quit"), "Quit");
    // A key found in neither table comes back as its own text.
    EXPECT_EQ(KZJLocalization::localizedString("missing_key"), "missing_key");
    EXPECT_EQ(KZJLocalization::localizedStringComment("page_of_pages", "ignored"), "%2$@ of %1$@");
}

TEST(LocalizationPatternTest, CorrectsPatternPlaceholders) {
    // Zero-based {n} becomes the one-based %(n+1)$@, so {1} turns into %2$@. {4} is the highest
    // index converted here; {5} passes through untouched.
    const std::pair<const char*, const char*> cases[] = {
        {"{1} of {0}", "%2$@ of %1$@"},
        {"Hello %s", "Hello %@"},
        {"{0}{1}{2}{3}{4}", "%1$@%2$@%3$@%4$@%5$@"},
        {"{5} stays", "{5} stays"},
        {"no placeholders", "no placeholders"},
    };
    for (const auto& [pattern, expected] : cases)
        EXPECT_EQ(KZJLocalization::stringWithCorrectedPatternFormat(pattern), expected) << pattern;
}

TEST_F(LocalizationTest, TranslatesCompassPointsAndSubstrings) {
    EXPECT_EQ(KZJLocalization::localizedWindDirection("SSW"), "South-southwest (app)");
    EXPECT_EQ(KZJLocalization::localizedWindDirection("N"), "North");
    EXPECT_EQ(KZJLocalization::localizedWindDirection("Calm"), "Calm");
    // "b" is the second key but there is only one value, so it has no partner and is returned
    // unchanged.
    EXPECT_EQ(KZJLocalization::localizedStringWithKeysWithValues("b", {"a", "b"}, {"button_quit"}), "b");
    // Both N's are replaced, and the N that begins each inserted "North" is not expanded again.
    EXPECT_EQ(KZJLocalization::localizedSubString("N to N, then Q", {"N", "Q"}, {"wind_direction_n", "button_quit"}),
              "North to North, then Quit");
}

TEST_F(LocalizationTest, FormatsDatesWithALocalizedPattern) {
    platform::Device::current().setPreferredLanguages({"es"});
    // 1 January 2026 00:00 UTC is still New Year's Eve in New York and already New Year's
    // Day in Tokyo: the local zone decides the day.
    {
        // The inner block ends the New York zone before the Tokyo one starts. At UTC-5 the instant
        // is 19:00 on Wednesday the 31st.
        testing_support::TimeZoneScope zone("America/New_York");
        EXPECT_EQ(KZJLocalization::localizedDateStringfromDate(platform::now(), "day_pattern"),
                  "miércoles 31 diciembre");
    }
    testing_support::TimeZoneScope zone("Asia/Tokyo");
    // At UTC+9 the same instant is 09:00 on Thursday the 1st.
    EXPECT_EQ(KZJLocalization::localizedDateStringfromDate(platform::now(), "day_pattern"), "jueves 1 enero");
}

class LocaleHandlerTest : public LocalizationTest {
protected:
    void SetUp() override {
        LocalizationTest::SetUp();
        handler_.allocLocaleStrings();
    }
    void TearDown() override {
        handler_.clearLocaleStrings();
        LocalizationTest::TearDown();
    }
    // The locale has to be announced before the text: adding text for a key never announced is
    // logged as an internal error.
    void collect(const std::string& key, const std::string& locale, const std::string& text) {
        handler_.setLocale(locale, key);
        handler_.addLocaleString(text, key);
    }

    KZJLocaleHandler handler_;
};

TEST_F(LocaleHandlerTest, ChoosesTheTextForThePreferredLanguages) {
    struct Case {
        std::vector<std::string> languages;
        const char* expected;
    };
    const Case cases[] = {
        {{"es", "en"}, "Radar (es)"}, {{"en", "es"}, "Radar (en)"}, {{"fr"}, "Radar (en)"},
        {{}, "Radar (en)"},           {{"de", "es"}, "Radar (es)"},
    };
    // Spanish goes in first, so the English answers for {"fr"} and for the empty list cannot come
    // from collection order. With {"de", "es"}, the second preference is tried before English.
    collect("Name", "es", "Radar (es)");
    collect("Name", "en", "Radar (en)");
    for (const auto& c : cases) {
        platform::Device::current().setPreferredLanguages(c.languages);
        EXPECT_EQ(handler_.getLocaleStringForKey("Name", false), c.expected);
    }
    EXPECT_TRUE(handler_.isStringLocalizedForKey("Name"));
}

TEST_F(LocaleHandlerTest, FallsBackToTextWithoutLocaleThenToTheFirst) {
    platform::Device::current().setPreferredLanguages({"fr"});
    collect("Plain", "", "Plain text");
    EXPECT_EQ(handler_.getLocaleStringForKey("Plain", false), "Plain text");
    EXPECT_FALSE(handler_.isStringLocalizedForKey("Plain"));

    collect("Mixed", "de", "Deutsch");
    // The text without a locale is collected second and still wins over the German one; order
    // decides only when no such text exists, as for "Odd".
    collect("Mixed", "", "Neutral");
    EXPECT_EQ(handler_.getLocaleStringForKey("Mixed", false), "Neutral");

    collect("Odd", "de", "Deutsch");
    collect("Odd", "it", "Italiano");
    EXPECT_EQ(handler_.getLocaleStringForKey("Odd", false), "Deutsch");
}

TEST_F(LocaleHandlerTest, CollectsPiecesAndReportsMisuse) {
    handler_.setLocale("en", "Name");
    handler_.addLocaleString("Storm ", "Name");
    handler_.addLocaleString("Tracks", "Name");
    {
        platform::LogCapture log;
        handler_.setLocale("en", "Name");  // a second English element: its text is appended
        handler_.addLocaleString("!", "Name");
        EXPECT_TRUE(log.contains(
            "Localization Error:: More than one entry found for key='Name' (e.g. Storm Tracks) using locale 'en'"));
    }
    EXPECT_EQ(handler_.getLocaleStringForKey("Name", true), "Storm Tracks!");

    platform::LogCapture log;
    EXPECT_EQ(handler_.getLocaleStringForKey("Missing", true), std::nullopt);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(handler_.getLocaleStringForKey("Missing", false), "???");
    EXPECT_TRUE(log.contains("Localization Error:: No string found for 'Missing'"));

    handler_.addLocaleString("orphan", "Unannounced");
    EXPECT_TRUE(log.contains("Localization Error:: Internal error while processing 'Unannounced'"));

    handler_.allocLocaleStrings();  // already open: keeps the open collection
    EXPECT_TRUE(log.contains("Localization Error:: Internal error while processing"));
    EXPECT_EQ(handler_.getLocaleStringForKey("Name", true), "Storm Tracks!");

    handler_.removeLocaleStringsForKey("Name", false);
    EXPECT_EQ(handler_.getLocaleStringForKey("Name", true), std::nullopt);
}

TEST_F(LocaleHandlerTest, AnswersNothingWithoutAnOpenCollection) {
    handler_.clearLocaleStrings();
    platform::LogCapture log;
    EXPECT_EQ(handler_.getLocaleStringForKey("Name", false), std::nullopt);
    EXPECT_TRUE(log.contains("Localization Error:: Internal error while processing 'Name'"));
    // Reopens the collection so that TearDown has one to clear.
    handler_.allocLocaleStrings();
}

}  // namespace
