/*
 * Checks how configuration documents become live settings and which source wins when several give
 * the same value. The tests drive KZJSettings through load(), which works through the bundle's
 * documents and a possible override file, through parseConfig() with text written in the test, or
 * through a parser fed one byte at a time. The results are then read back from the settings object
 * as document values, preferences, section objects and snapshots. Stored defaults and override
 * files must be in place before load(), because they take part in its result.
 */
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/foundation/settings/AuthenticationSettings.hpp"
#include "engine/foundation/settings/DataProviderSettings.hpp"
#include "engine/foundation/settings/InrixSettings.hpp"
#include "engine/foundation/settings/KZJSettings.hpp"
#include "engine/foundation/settings/TilvexSettings.hpp"
#include "engine/foundation/util/KZJXMLParser.hpp"
#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/Digest.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/foundation/UserDefaults.hpp"
#include "support/MainLoopTest.hpp"
#include "support/RemoveFolder.hpp"

namespace {

using engine::KZJSettings;
namespace fs = std::filesystem;

/// Loads the fixture bundle (no legends document, master, map layers, station document)
/// with the standard user defaults and the preferences folder in the test's temp dir.
class ConfigLoadTest : public testing_support::MainLoopTest {
protected:
    // Both paths must be set before a test calls load(). The preferences folder is only named
    // here, not created, so a test that installs nothing runs without an override.
    void SetUp() override {
        MainLoopTest::SetUp();
        platform::Bundle::main().setResourcePath(testing_support::fixturePath("engine/bundle"));
        settings_.setPreferencesPath(tempDir_ / "Preferences");
    }
    // Must run before load(), and once per emptied folder: copy_file without options fails when
    // the target exists, and every fixture is installed under the same name.
    void installOverride(const std::string& fixture) {
        fs::create_directories(tempDir_ / "Preferences");
        // The name the configuration's member id, shared key and the bundle version give.
        fs::copy_file(testing_support::fixturePath("engine/" + fixture),
                      tempDir_ / "Preferences" / "member7-key9-7.1.xml");
    }

    KZJSettings settings_;
};

// All documents are read into the same settings, and a later one replaces just the elements it
// contains. The Inrix section shows this: the vendor id is the station's "222", while the token is
// still the one from the master document.
TEST_F(ConfigLoadTest, LaterDocumentsOverwriteEarlierOnesSectionByElement) {
    // Capturing starts before load(), so the messages written while loading are there for the
    // checks at the end.
    platform::LogCapture log;
    settings_.load();

    // Master document: own values, sections recognised wherever they are.
    EXPECT_EQ(settings_.configValues().serviceID, "100200300");
    EXPECT_EQ(settings_.configValues().memberID, "member7");  // not the tile-service section's "????"
    EXPECT_FALSE(settings_.configValues().isEnterprise);
    EXPECT_TRUE(settings_.configValues().useShortPhrase);
    EXPECT_EQ(settings_.configValues().loopCounts.at("WIFI"), "12");
    EXPECT_EQ(settings_.configValues().messageToUser, "Welcome <b>back</b>");
    EXPECT_EQ(settings_.preferences().windUnit, 0);
    EXPECT_EQ(settings_.preferences().pressureUnit, 0);
    ASSERT_TRUE(settings_.tilvexSettings());
    EXPECT_FLOAT_EQ(settings_.tilvexVersion(), 3.0f);
    EXPECT_EQ(settings_.tilvexSettings()->memberID(), "????");
    EXPECT_EQ(settings_.tilvexSettings()->releaseVersion(), "201109");
    ASSERT_TRUE(settings_.authSettings());
    EXPECT_EQ(settings_.authSettings()->authMethod(), engine::AuthenticationSettings::kMethodPost);
    EXPECT_EQ(settings_.authSettings()->authKeyMapping().at("user"), "login_name");

    // Station document overwrites: a lower-case "c", an entity inside a URL, section values.
    EXPECT_EQ(settings_.preferences().temperatureUnit, 1);
    EXPECT_EQ(settings_.configValues().servicesURL, "https://station.example.test/wx?a=1&b=2");
    EXPECT_EQ(settings_.inrixSettings()->vendorID(), "222");
    EXPECT_EQ(settings_.inrixSettings()->mobileToken(), "token-from-master");
    EXPECT_EQ(settings_.tilvexSettings()->culture(), "es-US");
    EXPECT_EQ(settings_.tilvexSettings()->domain(), "https://tiles.example.test");

    // The missing legends document is reported; no override file, so no override load.
    EXPECT_TRUE(log.contains("failed to find legends_config.xml in app bundle!"));
    // The two checks are independent: the name follows from the ids alone and is known even though
    // no such file is installed.
    EXPECT_FALSE(settings_.hasOverrideConfigXML());
    // The result wraps an optional. valueOr() turns an error into "no name", so this one
    // comparison fails both for a refused name and for an absent one.
    EXPECT_EQ(settings_.overrideConfigXMLFileName().valueOr(std::nullopt), "member7-key9-7.1.xml");
    EXPECT_EQ(settings_.preferences().activeLayerID, KZJSettings::kNoneLayer);
    // No log line carries a credential.
    for (const auto& line : log.lines()) {
        // The prefix matches the token of the master document as well as the one in the override
        // fixture. The shared key is also part of the override file's name, so a line that printed
        // that name would fail the next check.
        EXPECT_EQ(line.find("token-from"), std::string::npos) << line;
        EXPECT_EQ(line.find("key9"), std::string::npos) << line;
    }
}

// Each fixture is loaded into fresh settings on top of the same bundle. For the valid one the
// override's URL and release win. For the truncated one these two return to the station's values,
// while the wind unit and token read before the fault remain.
TEST_F(ConfigLoadTest, OverrideDocumentWinsAndAMalformedOneFallsBackToTheStationDocument) {
    // One fixture with the values expected after load(); reportsMalformed tells whether the log
    // must mention the fault.
    struct Case {
        const char* fixture;
        const char* servicesURL;
        const char* release;
        int windUnit;
        const char* mobileToken;
        bool reportsMalformed;
    };
    const Case cases[] = {
        {"override_valid.xml", "https://override.example.test", "203001", 0, "token-from-master", false},
        // Read before the fault and not in the station document: kept. The station document is
        // parsed again, and the section the fault interrupted does not swallow its elements.
        {"override_truncated.xml", "https://station.example.test/wx?a=1&b=2", "201109", 1, "token-from-override", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        // Both cases install their file under the same name, so the previous copy has to go before
        // the next one can be made.
        testing_support::removeFolder(tempDir_ / "Preferences");
        installOverride(c.fixture);
        // A new object for each case: with a shared one, a token or unit left by one fixture could
        // pass for the result of the next.
        KZJSettings settings;
        settings.setPreferencesPath(tempDir_ / "Preferences");
        platform::LogCapture log;
        settings.load();
        // True for the truncated file as well: the flag says that an override file was found, not
        // that it could be parsed to its end.
        EXPECT_TRUE(settings.hasOverrideConfigXML());
        EXPECT_EQ(settings.configValues().servicesURL, c.servicesURL);
        EXPECT_EQ(settings.tilvexSettings()->releaseVersion(), c.release);
        EXPECT_EQ(settings.preferences().windUnit, c.windUnit);
        EXPECT_EQ(settings.inrixSettings()->mobileToken(), c.mobileToken);
        // This and the culture are the same in both cases and equal to what the bundle gives
        // without an override, so an override adds to the documents before it instead of starting
        // from nothing.
        EXPECT_EQ(settings.preferences().temperatureUnit, 1);
        EXPECT_EQ(settings.tilvexSettings()->culture(), "es-US");
        EXPECT_EQ(log.contains("not well-formed"), c.reportsMalformed);
        // The digest covers the file's full bytes even when parsing stopped at a fault, so it must
        // not be taken from the parsed part alone.
        EXPECT_EQ(settings.configValues().overrideConfigXMLMD5Digest,
                  platform::md5Hex(testing_support::readFile(testing_support::fixturePath("engine/") / c.fixture)));
    }
}

// A failed parse is not rolled back. Callers get an error with a domain and code, and the elements
// completed before the fault stay in the settings.
TEST_F(ConfigLoadTest, MalformedDocumentIsAFailureAndKeepsWhatWasRead) {
    platform::LogCapture log;
    // The fault is the end tag of C arriving while MemberID is still open. SiteCode was closed
    // before that, so "S1" has already been stored.
    const auto malformed = settings_.parseConfig(std::string("<C><SiteCode>S1</SiteCode><MemberID>m</C>"), false);
    ASSERT_FALSE(malformed);
    EXPECT_EQ(malformed.error().domain, KZJSettings::kConfigErrorDomain);
    EXPECT_EQ(malformed.error().code, KZJSettings::kConfigMalformed);
    EXPECT_NE(malformed.error().description.find("line 1, column"), std::string::npos) << malformed.error().description;
    EXPECT_EQ(settings_.configValues().siteCode, "S1");
    EXPECT_TRUE(log.contains("not well-formed"));
    // An absent document has a code of its own, so a caller can tell it from one that is present
    // but broken.
    const auto none = settings_.parseConfig(std::nullopt, false);
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error().code, KZJSettings::kConfigMissing);
    // The same settings object takes a good document after a failed one: nothing of the broken
    // parse lingers, and "S2" replaces "S1".
    EXPECT_TRUE(settings_.parseConfig(std::string("<C><SiteCode>S2</SiteCode></C>"), false));
    EXPECT_EQ(settings_.configValues().siteCode, "S2");
}

// A snapshot is a copy of the document values at the time of publishing. Holders keep reading
// their copy while the live settings move on, and two settings objects share none of these values.
TEST_F(ConfigLoadTest, TheDocumentsValuesAreAValueEachSettingsAndSnapshotKeepApart) {
    settings_.load();
    KZJSettings other;
    ASSERT_TRUE(other.parseConfig(std::string("<C><ServicesURL>https://other.example.test</ServicesURL>"
                                              "<MemberID>other-member</MemberID><WIFI>3</WIFI></C>"),
                                  false));
    // After load() the test reads a snapshot without publishing one itself; after a direct
    // parseConfig() it publishes by hand.
    other.publishSnapshot();

    const auto before = settings_.snapshot();
    const auto otherSnapshot = other.snapshot();
    EXPECT_EQ(before->config.memberID, "member7");
    EXPECT_EQ(otherSnapshot->config.memberID, "other-member");
    EXPECT_EQ(otherSnapshot->config.loopCounts.at("WIFI"), "3");

    // A later document changes the live values and the next snapshot, not the one a worker
    // already holds, and not the other settings.
    ASSERT_TRUE(settings_.parseConfig(std::string("<C><ServicesURL>https://later.example.test</ServicesURL>"
                                                  "<WIFI>40</WIFI></C>"),
                                      false));
    settings_.publishSnapshot();
    EXPECT_EQ(settings_.configValues().servicesURL, "https://later.example.test");
    EXPECT_EQ(settings_.snapshot()->config.servicesURL, "https://later.example.test");
    EXPECT_EQ(settings_.snapshot()->config.loopCounts.at("WIFI"), "40");
    // The loop counts are a map inside the snapshot. If it were shared with the live settings
    // instead of copied, this would read "40" like the line above.
    EXPECT_EQ(before->config.loopCounts.at("WIFI"), "12");
    EXPECT_NE(before->config.servicesURL, "https://later.example.test");
    EXPECT_EQ(other.configValues().servicesURL, "https://other.example.test");

    // The stored choices and the run-time flags are parts of their own, outside the snapshot's
    // document values.
    settings_.runtimeState().isLoopingPlay = true;
    settings_.preferences().windUnit = 2;
    EXPECT_TRUE(settings_.runtimeState().isLoopingPlay);
    EXPECT_EQ(settings_.preferences().windUnit, 2);
    EXPECT_FALSE(other.runtimeState().isLoopingPlay);
    EXPECT_EQ(other.preferences().windUnit, 0);
}

// Integers are stored as unit + 1, which leaves 0 free to mean "nothing stored". So 1 becomes unit
// 0 and 3 becomes unit 2, while 0 leaves the configuration's unit in force.
TEST_F(ConfigLoadTest, StoredUnitsAndActiveLayerWinOverTheConfiguration) {
    // The defaults are filled before load(), which is where they are laid over the configuration.
    auto& defaults = settings_.defaults();
    defaults.setInteger("TemperatureUnit", 1);  // stored as unit + 1: Fahrenheit
    defaults.setInteger("WindUnit", 3);         // knots
    defaults.setInteger("PressureUnit", 0);     // nothing stored: the configuration's
    defaults.setString("ActiveLayerID", "Satellite");
    settings_.load();
    EXPECT_EQ(settings_.preferences().temperatureUnit, 0);
    EXPECT_EQ(settings_.preferences().windUnit, 2);
    EXPECT_EQ(settings_.preferences().pressureUnit, 0);
    EXPECT_EQ(settings_.preferences().activeLayerID, "Satellite");
    // The stored id is kept as it is even though it matches no layer; only the index lookup
    // reports that with -1.
    EXPECT_EQ(settings_.activeLayer(), -1);  // no layer has that id

    // Saving adds the offset again: wind unit 2 goes back as 3, so a load followed by a save
    // leaves the stored choice unchanged.
    settings_.saveToDefaults(defaults);
    EXPECT_EQ(defaults.integerForKey("WindUnit"), 3);
}

TEST(ConfigTextChunks, TextSplitAcrossReaderEventsIsReadWhole) {
    const std::string document =
        "<Configuration><SharedKey>abc&amp;def</SharedKey>"
        "<Tilvex><Domain>https://tiles.example.test/a</Domain><Version>3.5</Version></Tilvex>"
        "<Inrix><MobileToken>0123456789abcdef</MobileToken></Inrix>"
        "<MapLayersConfiguration><Layer id=\"Radar\"><DataProvider type=\"TilVex30\">"
        "<Parameter name=\"tilvex30PastLayerId\">0783</Parameter></DataProvider></Layer></MapLayersConfiguration>"
        "<Authentication><AuthenticatePasswordURL method=\"GET\">https://a.test/login</AuthenticatePasswordURL>"
        "</Authentication></Configuration>";
    // One byte per reader call: every text arrives in many pieces.
    KZJSettings settings;
    // The parser is given the address of the settings, so the settings are declared first and
    // outlive it.
    engine::KZJXMLParser parser(&settings);
    // The second argument marks the end of the document and is true for the last byte alone. Every
    // call before it has to succeed although the document is still incomplete.
    for (std::size_t i = 0; i < document.size(); ++i)
        ASSERT_TRUE(parser.feed(std::string_view(document).substr(i, 1), i + 1 == document.size()));
    // The parser is driven by hand here, so the test also takes the closing step, after the last
    // byte has been fed.
    settings.finishDocument(parser);

    // The entity takes five calls to arrive and must still come out as one ampersand between the
    // two halves of the key.
    EXPECT_EQ(settings.configValues().sharedKey, "abc&def");
    EXPECT_EQ(settings.tilvexSettings()->domain(), "https://tiles.example.test/a");
    EXPECT_FLOAT_EQ(settings.tilvexVersion(), 3.5f);
    EXPECT_EQ(settings.inrixSettings()->mobileToken(), "0123456789abcdef");
    EXPECT_EQ(settings.dataProviderSettings()->configurationById("Radar")->parameter("tilvex30PastLayerId"), "0783");
    EXPECT_EQ(settings.authSettings()->authURL(), "https://a.test/login");
}

// Flags compare the exact text: "true" and " TRUE" with a leading blank both count as false. Units
// ignore case, but only known spellings count: "f" gives 0, while "Fahrenheit" gives 1, the same
// as "C". A missing WindUnit leaves 0.
TEST(ConfigFlags, BooleansAreTheTextTRUEAndUnitsAreCaseInsensitive) {
    struct Case {
        const char* xml;
        bool enterprise;
        int temperature;
        int wind;
    };
    const Case cases[] = {
        {"<C><Enterprise>TRUE</Enterprise><TemperatureUnit>f</TemperatureUnit><WindUnit>mph</WindUnit></C>", true, 0,
         0},
        {"<C><Enterprise>true</Enterprise><TemperatureUnit>C</TemperatureUnit><WindUnit>KNOTS</WindUnit></C>", false, 1,
         1},
        {"<C><Enterprise> TRUE</Enterprise><TemperatureUnit>Fahrenheit</TemperatureUnit></C>", false, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml);
        KZJSettings settings;
        ASSERT_TRUE(settings.parseConfig(std::string(c.xml), false));
        EXPECT_EQ(settings.configValues().isEnterprise, c.enterprise);
        EXPECT_EQ(settings.preferences().temperatureUnit, c.temperature);
        EXPECT_EQ(settings.preferences().windUnit, c.wind);
    }
}

// There are three outcomes: a name when both ids are present and plain, an empty optional when the
// shared key is missing, and an error when an id contains a path separator.
TEST(ConfigOverrideName, OnlyPlainFileNamesAndOnlyWithBothIds) {
    struct Case {
        const char* xml;
        std::optional<std::string> name;
        bool refused;
    };
    // Taken from the bundle instead of being written out, because this test sets no bundle of its
    // own.
    const std::string version = platform::Bundle::main().infoString("CFBundleVersion");
    const Case cases[] = {
        {"<C><MemberID>m1</MemberID></C>", std::nullopt, false},
        {"<C><MemberID>m1</MemberID><SharedKey>k</SharedKey></C>", "m1-k-" + version + ".xml", false},
        {"<C><MemberID>../../etc</MemberID><SharedKey>k</SharedKey></C>", std::nullopt, true},
        {"<C><MemberID>m1</MemberID><SharedKey>a/b</SharedKey></C>", std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml);
        KZJSettings settings;
        ASSERT_TRUE(settings.parseConfig(std::string(c.xml), false));
        const auto name = settings.overrideConfigXMLFileName();
        // A missing id is still an ok result, holding no name; only a refused name makes the
        // result an error.
        ASSERT_EQ(name.ok(), !c.refused);
        if (c.refused) {
            // A name that is not plain is an error the loader tells, never mistaken for "no override".
            EXPECT_EQ(name.error().code, KZJSettings::kConfigUnsafeName);
            // This matters for the last case, whose shared key is "a/b": the error may say that
            // the name was refused but must not quote the key.
            EXPECT_EQ(name.error().description.find("a/b"), std::string::npos) << "the shared key stays out";
            EXPECT_FALSE(settings.hasOverrideConfigXML());
        } else {
            EXPECT_EQ(*name, c.name);
        }
    }
}

}  // namespace
