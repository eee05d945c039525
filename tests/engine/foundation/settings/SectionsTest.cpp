/*
 * Feeds small XML documents to a KZJSettings and checks the section objects that come out of it,
 * then reads a properties file separately. Each settings test follows the same path: parseConfig
 * takes the text, an accessor hands back the section, and the values are read from that. Several
 * tests parse a second time and look through a pointer taken earlier or fetched afterwards, which
 * pins down what a repeated load changes and what it keeps. The authentication test also goes on
 * to the user defaults, in memory and on disk.
 */
#include <string>

#include <unicode/uloc.h>

#include <gtest/gtest.h>

#include "engine/foundation/settings/AuthenticationSettings.hpp"
#include "engine/foundation/settings/DataProviderSettings.hpp"
#include "engine/foundation/settings/InrixSettings.hpp"
#include "engine/foundation/settings/KZJSettings.hpp"
#include "engine/foundation/settings/PropertiesFile.hpp"
#include "engine/foundation/settings/TilvexSettings.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/foundation/UserDefaults.hpp"
#include "support/MainLoopTest.hpp"

namespace {

using engine::DataProviderConfiguration;
using engine::KZJSettings;

// Before any document has been parsed there is no section, yet the settings still answer with
// version 2.0, so callers need not check for the section first.
TEST(TilvexSettingsTest, DefaultsUntilTheSectionAppearsAndCultureFromTheLocale) {
    KZJSettings settings;
    EXPECT_FALSE(settings.tilvexSettings());
    EXPECT_FLOAT_EQ(settings.tilvexVersion(), 2.0f);

    // The section takes the device's locale when it is made; a known one shows it does.
    const std::string previous = uloc_getDefault();
    // ICU calls do nothing when the status passed in already holds a failure, so it has to start
    // as U_ZERO_ERROR.
    UErrorCode status = U_ZERO_ERROR;
    uloc_setDefault("fr_CA", &status);
    ASSERT_TRUE(U_SUCCESS(status));
    // The outcome is kept and asserted only after the locale is put back. ASSERT_TRUE returns from
    // the test at once, and the ICU default is shared by the whole process, so an early exit here
    // would leave fr_CA set for later tests.
    const bool parsed = settings.parseConfig(std::string("<C><Tilvex><Domain>d</Domain></Tilvex></C>"), false).ok();
    uloc_setDefault(previous.c_str(), &status);
    ASSERT_TRUE(parsed);
    auto tilvex = settings.tilvexSettings();
    ASSERT_TRUE(tilvex);
    EXPECT_EQ(tilvex->culture(), "fr_CA");
    // The document names no ConcurrentTileLoads, so the count stays 0.
    EXPECT_EQ(tilvex->concurrentTileLoads(), 0);
    EXPECT_FLOAT_EQ(tilvex->version(), 2.0f);

    // A later document replaces what it names and leaves the rest.
    ASSERT_TRUE(settings.parseConfig(
        std::string("<C><Tilvex><Culture>en-GB</Culture><ConcurrentTileLoads>8</ConcurrentTileLoads></Tilvex></C>"),
        false));
    // The pointer dates from before the second parse, so these checks also show that the section
    // is updated in place and that holders of it see the new values.
    EXPECT_EQ(tilvex->culture(), "en-GB");
    EXPECT_EQ(tilvex->domain(), "d");
    EXPECT_EQ(tilvex->concurrentTileLoads(), 8);
}

TEST(DataProviderSettingsTest, DefinitionsByIdAndEachElementReplacesTheLast) {
    KZJSettings settings;
    ASSERT_TRUE(settings.parseConfig(
        std::string("<MapLayersConfiguration>"
                    "<Layer id=\"Radar\"><DataProvider type=\"TilVex30\"><Parameters>"
                    "<Parameter name=\"tilvex30PastLayerId\">0783</Parameter>"
                    "<Parameter name=\"tilvex30FutureLayerId\">0054</Parameter></Parameters></DataProvider></Layer>"
                    "<Layer id=\"Lower\"><DataProvider type=\"tilvex30\"/></Layer>"
                    "<Layer id=\"Bare\"/>"
                    "<Overlay><DataProvider type=\"INRIX\"/></Overlay>"
                    "</MapLayersConfiguration>"),
        false));
    auto providers = settings.dataProviderSettings();
    ASSERT_TRUE(providers);
    auto radar = providers->configurationById("Radar");
    ASSERT_TRUE(radar);
    // The type is matched with its case: "TilVex30" gives the tile service, while "tilvex30" on
    // the layer Lower still makes a definition, but one with no provider.
    EXPECT_EQ(radar->dataProviderType(), DataProviderConfiguration::kTileService);
    // Parameters stay text, so the leading zero of 0783 survives.
    EXPECT_EQ(radar->parameter("tilvex30PastLayerId"), "0783");
    EXPECT_EQ(radar->parameter("tilvex30FutureLayerId"), "0054");
    EXPECT_EQ(providers->configurationById("Lower")->dataProviderType(), DataProviderConfiguration::kNoProvider);
    EXPECT_FALSE(providers->configurationById("Bare"));
    // Radar and Lower make the two. Bare has no DataProvider child, and the one inside Overlay is
    // not counted, although its type is known.
    EXPECT_EQ(providers->configurations().size(), 2u);

    ASSERT_TRUE(settings.parseConfig(std::string("<MapLayersConfiguration><Layer id=\"Sat\"><DataProvider "
                                                 "type=\"INRIX\"/></Layer></MapLayersConfiguration>"),
                                     false));
    // Unlike the Tilvex section, a new MapLayersConfiguration drops the earlier definitions
    // instead of merging with them. The providers object itself remains the same.
    EXPECT_FALSE(providers->configurationById("Radar"));
    EXPECT_EQ(providers->configurationById("Sat")->dataProviderType(), DataProviderConfiguration::kTrafficService);
}

TEST(InrixSettingsTest, ValuesOnlyInsideTheSectionAndTheVendorCanBeReplaced) {
    KZJSettings settings;
    // The outer Domain comes first and has the same name as the inner one, so a parser that
    // ignored the nesting could pick up "outside".
    ASSERT_TRUE(settings.parseConfig(std::string("<C><Domain>outside</Domain><Inrix><Domain>gw</Domain>"
                                                 "<VendorID>1</VendorID></Inrix></C>"),
                                     false));
    auto inrix = settings.inrixSettings();
    ASSERT_TRUE(inrix);
    EXPECT_EQ(inrix->domain(), "gw");
    inrix->setVendorID("2");
    EXPECT_EQ(inrix->vendorID(), "2");
}

class AuthenticationSettingsTest : public testing_support::MainLoopTest {};

TEST_F(AuthenticationSettingsTest, ReadsTheServiceAndNeverStoresThePasswordInClear) {
    KZJSettings settings;
    platform::LogCapture log;
    const std::string document =
        "<C><Authentication>"
        "<AuthenticatePasswordURL method=\"POST\">https://a.test/login</AuthenticatePasswordURL>"
        "<RegisterUserURL method=\"GET\">https://a.test/reg</RegisterUserURL>"
        "<SuccessfulAuthResponseStatus>OK</SuccessfulAuthResponseStatus>"
        "<AuthKeyMapping><Parameter name=\"user\">u</Parameter></AuthKeyMapping>"
        "<RegKeyMapping><Parameter name=\"mail\">e</Parameter></RegKeyMapping>"
        "<ValidRegEmailDomains>example.test</ValidRegEmailDomains>"
        "<Surprise>x</Surprise>"
        "</Authentication></C>";
    ASSERT_TRUE(settings.parseConfig(document, false));
    // Parsed twice (a second load): the addresses are not doubled.
    ASSERT_TRUE(settings.parseConfig(document, false));
    auto auth = settings.authSettings();
    ASSERT_TRUE(auth);
    EXPECT_EQ(auth->authURL(), "https://a.test/login");
    EXPECT_EQ(auth->authMethod(), engine::AuthenticationSettings::kMethodPost);
    EXPECT_EQ(auth->regMethod(), engine::AuthenticationSettings::kMethodGet);
    EXPECT_EQ(auth->validAuthResponse(), "OK");
    EXPECT_EQ(auth->authKeyMapping().at("user"), "u");
    EXPECT_EQ(auth->regKeyMapping().at("mail"), "e");
    EXPECT_EQ(auth->validEmailDomains(), "example.test");
    EXPECT_TRUE(log.contains("invalid tag: Surprise"));

    auto& defaults = settings.defaults();
    // Plants a password under the legacy key. Loading must remove that key even though no login
    // name is stored, which is why username stays empty.
    defaults.setString(engine::AuthenticationSettings::kLegacyPasswordKey, "old secret");
    auth->loadFromDefaults(defaults);
    EXPECT_FALSE(auth->username());
    EXPECT_FALSE(defaults.hasKey(engine::AuthenticationSettings::kLegacyPasswordKey));

    auth->setUsername("viewer");
    auth->setPassword("s3cret");
    auth->saveToDefaults(defaults);
    // The search below reads the file behind the defaults, so pending values have to be written
    // out first.
    ASSERT_TRUE(defaults.synchronize());
    EXPECT_EQ(defaults.stringForKey(engine::AuthenticationSettings::kLoginNameKey), "viewer");
    EXPECT_EQ(testing_support::readFile(defaults.path()).find("s3cret"), std::string::npos);
    // The password has to come back whole from the object after saving, so keeping it out of the
    // file must not be done by dropping it.
    EXPECT_EQ(auth->password(), "s3cret");
}

TEST(PropertiesFileTest, KeyValueLinesTrimmed) {
    auto entries =
        engine::dictionary::initWithContentsOfPropertiesFile(testing_support::fixturePath("engine/station.properties"));
    ASSERT_TRUE(entries);
    // Values keep their own equals signs, as in "a=b=c", and an entry with an empty key is kept
    // rather than skipped.
    EXPECT_EQ(*entries,
              (nlohmann::json{
                  {"name", "Station One"}, {"color", "blue"}, {"", "empty key"}, {"url", "https://x.test/?a=b=c"}}));
    EXPECT_FALSE(engine::dictionary::initWithContentsOfPropertiesFile(testing_support::fixturePath("engine/none")));
}

}  // namespace
