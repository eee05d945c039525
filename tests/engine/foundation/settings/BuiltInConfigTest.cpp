/*
 * Exercises an engine's settings when the bundle has no configuration documents and the settings
 * delegate's built-in ones are parsed instead. The fixture builds settings objects over one shared
 * defaults store, so a test can load, change, save and load again as separate runs would. The
 * tests read the parsed layers, overlays, legends, tabs and credentials back, largely by position,
 * so the order of the built-in documents is part of what they fix. Choices of layer and overlay go
 * through two engines side by side, with a recorder noting which settings object sent each
 * announcement. The last test ties the settings to a tile cache on disk and checks which folder a
 * transparency notification empties.
 */
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/connectivity/KZJCache.hpp"
#include "engine/foundation/layers/KZJLayer.hpp"
#include "engine/foundation/layers/KZJOverlay.hpp"
#include "engine/foundation/settings/BoxLegendItemConfig.hpp"
#include "engine/foundation/settings/Config2Fixture.hpp"
#include "engine/foundation/settings/CustomLineLegendItemConfig.hpp"
#include "engine/foundation/settings/InrixSettings.hpp"
#include "engine/foundation/settings/KZJLegendsSettings.hpp"
#include "engine/foundation/settings/KZJOverlaysSettings.hpp"
#include "engine/foundation/settings/KZJSettings.hpp"
#include "engine/foundation/settings/KZJSponsorLogo.hpp"
#include "engine/foundation/settings/LegendUnits.hpp"
#include "engine/foundation/settings/SettingsDelegate.hpp"
#include "engine/foundation/settings/TilvexSettings.hpp"
#include "engine/foundation/util/KZJConstants.hpp"
#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/Date.hpp"
#include "platform/foundation/Device.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/foundation/TypedNotification.hpp"
#include "platform/foundation/UserDefaults.hpp"
#include "platform/ui/Color.hpp"
#include "support/MainLoopTest.hpp"

namespace {

using namespace engine;
using testing_support::fixturePath;

/// A fresh engine whose bundle carries no configuration documents: everything comes from
/// the built-in documents of the engine's settings delegate.
class BuiltInConfigTest : public Config2Fixture {
protected:
    // Path and delegate are set before load(), because load() is what reads the stored choices and
    // asks the delegate for documents. Without an argument each call gets a fresh
    // SettingsDelegate, so local radars added to one delegate don't reach the next settings.
    // Overrides on the main bundle and values in defaults_ must be in place before the call to
    // have an effect.
    std::unique_ptr<KZJSettings> loadedSettings(std::shared_ptr<SettingsDelegate> delegate = nullptr) {
        auto settings = std::make_unique<KZJSettings>(defaults_);
        settings->setPreferencesPath(tempDir_ / "Preferences");
        settings->setAppSettings(delegate ? delegate : std::make_shared<SettingsDelegate>());
        settings->load();
        return settings;
    }

    /// The engine's store, kept across the settings a test makes as a restart would.
    std::shared_ptr<platform::UserDefaults> defaults_ = std::make_shared<platform::UserDefaults>();
};

// Keeps the order of layersArray(), since a position here is the same index that setActiveLayer()
// and enableByIndex() take.
std::vector<std::string> definitionIDs(const KZJSettings& settings) {
    std::vector<std::string> ids;
    for (const auto& layer : settings.layersArray()) ids.push_back(layer->definitionID());
    return ids;
}

// The expected lists spell out the built-in documents in order. Adding, removing or moving an
// entry there shifts the indices used below and in the other tests, for instance 5 for
// MLRadarOverSatellite and 12 for TrafficFlow.
TEST_F(BuiltInConfigTest, LoadsTheLayersOverlaysAndLegendsOfTheBuiltInDocuments) {
    auto settings = loadedSettings();
    EXPECT_EQ(definitionIDs(*settings),
              (std::vector<std::string>{"Radar", "RadarConus", "Satellite", "HDSatelliteNAmerica", "HDSatelliteTropics",
                                        "MLRadarOverSatellite", "MLRadarAndSatellite", "TemperatureConus", "WindSpeed",
                                        "WaterTemperature", "SnowCoverConus", "RoadWeather", "TrafficFlow",
                                        "MLTrafficFlowAndRadar", "MLTrafficFlowAndRoadWeather"}));
    const auto& layers = settings->layersArray();
    EXPECT_EQ(layers[0]->layers()[0]->layerId(), "0783");  // leading zeros are part of the id
    EXPECT_EQ(layers[0]->transparency(), 40u);
    EXPECT_EQ(layers[12]->layers()[0]->layerId(), "INRIX");
    // Compares the layer's legend with the entry the legends settings hold under that key, so this
    // checks the link between layer and legend, not what the legend contains.
    EXPECT_EQ(layers[7]->legendConfig(), settings->legendsSettings()->legendConfigForKey("Temperature"));
    EXPECT_TRUE(layers[7]->isUnitDependent());

    const auto& trafficAndRadar = layers[13];
    EXPECT_EQ(trafficAndRadar->name(), "kzjsdk_LayerTrafficFlowAndRadarConus");
    // A multi-layer entry carries its parts as sublayers, in document order, each with its own
    // definition ID, transparency and polling. The size is asserted first because the next lines
    // index into the vector.
    ASSERT_EQ(trafficAndRadar->layers().size(), 2u);
    EXPECT_EQ(trafficAndRadar->layers()[0]->definitionID(), "TrafficFlow");
    EXPECT_EQ(trafficAndRadar->layers()[1]->definitionID(), "RadarConus");
    EXPECT_EQ(trafficAndRadar->layers()[1]->transparency(), 30u);
    EXPECT_EQ(trafficAndRadar->layers()[1]->polling(), 30);
    EXPECT_EQ(trafficAndRadar->legendConfig(), settings->legendsSettings()->legendConfigForKey("PrecipRadar"));

    std::vector<std::int32_t> types;
    for (const auto& overlay : settings->overlayArray()) types.push_back(overlay->overlayID());
    EXPECT_EQ(types, (std::vector<std::int32_t>{4, 2, 7, 27, 18, 19, 19, 20, 26, 28, 17, 10}));
    // Type 19 occurs twice, at positions 5 and 6, so a lookup by type could not tell the two
    // apart. The entry is therefore reached by position and recognised by its dataType parameter.
    EXPECT_EQ(settings->overlayArray()[6]->dataProviderConfig()->parameter("dataType"), "Offshore");
    EXPECT_EQ(settings->overlayAtType(26)->tilvexID(), "0150");
    auto storms = settings->overlayAtType(2);
    EXPECT_EQ(storms->tilvexID(), "0144");
    // An assertion rather than an expectation, since the next line dereferences the result and a
    // null would end the whole run instead of this one test.
    ASSERT_TRUE(storms->excludeOptions());
    EXPECT_EQ(storms->excludeOptions()->height(), 340);
    EXPECT_EQ(settings->overlayAtType(17)->parameters().at("longitude"), "-71.211301");
    auto alerts = settings->overlayAtType(10);
    ASSERT_TRUE(alerts->categories());
    ASSERT_EQ(alerts->categories()->size(), 6u);
    EXPECT_EQ((*alerts->categories())[5]->name(), "kzjsdk_WeatherAlertsOther");
    EXPECT_EQ((*alerts->categories())[5]->tilvexID(), "0127");

    const auto& legends = settings->legendsSettings()->legendsDict();
    EXPECT_EQ(legends.size(), 10u);
    auto traffic = settings->legendsSettings()->legendConfigForKey("RoadTraffic");
    ASSERT_EQ(traffic->legendItems().size(), 4u);
    // Legend items are a variant over item kinds. std::get throws if the entry is of another kind,
    // so this line also checks that the document's item was parsed as a box.
    auto slow = std::get<std::shared_ptr<BoxLegendItemConfig>>(traffic->legendItems()[1]);
    // Colour components run from 0 to 1, so a green of 37 out of 255 is written as the same
    // division the expected value needs, about 0.145.
    EXPECT_EQ(slow->backgroundColor(), (platform::ui::Color{1, 37 / 255.0, 0, 1}));
    EXPECT_EQ(slow->titleColor(), platform::ui::Color::white());
    auto snow = std::get<std::shared_ptr<CustomLineLegendItemConfig>>(
        settings->legendsSettings()->legendConfigForKey("SnowCover")->legendItems()[0]);
    // One sub-scale item holds a text for each unit system, and both must survive parsing: 7-15 in
    // metric and 3-6 in imperial for the same step.
    EXPECT_EQ(snow->subScaleItems()[1]->titleText(), (LegendTexts{{kLegendMetric, "7-15"}, {kLegendImperial, "3-6"}}));

    EXPECT_EQ(settings->preferences().temperatureUnit, 0);
    EXPECT_EQ(settings->configValues().loopCounts.at("WIFI"), "12");
    EXPECT_EQ(settings->tilvexSettings()->memberID(), "????");
    EXPECT_EQ(settings->inrixSettings()->mobileToken(), "7f0e2d16-4b3a-4e51-a7c2-d08f5e61b9c4");
    EXPECT_EQ(settings->activeLayer(), -1);  // nothing stored, no default layer configured
}

// Values from the host are placed into XML text and parsed back, so each must come out exactly as
// it went in. The inputs hold ampersands, angle brackets, a quote and a closing tag, which would
// break the document or cut the value short if they were inserted unescaped.
TEST_F(BuiltInConfigTest, LocalRadarsAndCredentialsComeInEscaped) {
    platform::Bundle::main().setInfoOverride("EngineTrafficMobileToken", "tok&<en>");
    auto delegate = std::make_shared<SettingsDelegate>();
    delegate->addLocalRadarLayer("0913", "North <&> Radar", 42.5, -71.25, 60, 4, 0.5f);
    // This ID contains a quote and a complete closing Parameter tag. Left raw, the tag would end
    // the element early and the ID would be read as 09"14 or the parse would fail.
    delegate->addLocalRadarLayer("09\"14</Parameter>", "South", 41, -70, 50, 3, 0.25f);
    // Capturing starts before the settings load, so that lines logged while the documents are
    // built and parsed are among those searched for the token below.
    platform::LogCapture log;
    auto settings = loadedSettings(delegate);

    const auto ids = definitionIDs(*settings);
    // Fifteen built-in layers and two local radars. The radars sit together after
    // MLRadarAndSatellite, numbered from 1 in the order they were added, and push TemperatureConus
    // from index 7 to 9.
    ASSERT_EQ(ids.size(), 17u);
    EXPECT_EQ(ids[6], "MLRadarAndSatellite");
    EXPECT_EQ(ids[7], "LocalRadar1");
    EXPECT_EQ(ids[8], "LocalRadar2");
    EXPECT_EQ(ids[9], "TemperatureConus");
    const auto& north = settings->layersArray()[7];
    EXPECT_EQ(north->name(), "North <&> Radar");
    EXPECT_EQ(north->layers()[0]->layerId(), "0913");
    EXPECT_EQ(north->layers()[0]->armPosition(), (std::pair<double, double>{42.5, -71.25}));
    EXPECT_EQ(north->layers()[0]->armLength(), 60);
    // Exact comparison of floats works here because 0.5 has an exact binary form; a value such as
    // 0.1 would need the same type on both sides.
    EXPECT_EQ(north->layers()[0]->armOpaqueness(), 0.5f);
    EXPECT_EQ(settings->layersArray()[8]->layers()[0]->layerId(), "09\"14</Parameter>");

    EXPECT_EQ(settings->inrixSettings()->mobileToken(), "tok&<en>");
    // The token must not reach the log in either form. Searching for its first four characters
    // catches the raw text and also the escaped one, since an escaped ampersand still begins with
    // an ampersand.
    for (const auto& line : log.lines()) EXPECT_EQ(line.find("tok&"), std::string::npos) << line;

    // The delegate has no station document to offer, and says so with an empty result for that
    // type.
    EXPECT_FALSE(delegate->configForType(KZJSettings::kStationConfig));
    std::optional<platform::DateFormatter> formatter;
    // 5 PM Eastern on a summer day is 21:00 UTC, whatever zone the machine is in.
    const auto date = delegate->getHurricaneDate("Aug 25, 2026 5:00 PM ET", formatter);
    ASSERT_TRUE(date);
    EXPECT_EQ(platform::secondsSince1970(*date), 1787691600);
    ASSERT_TRUE(formatter);
    EXPECT_EQ(formatter->pattern(), "MMM d, yyyy h:mm a v");
    // Cleared so that a formatter found after the next call must have been set by that call and
    // not left over from the first.
    formatter.reset();
    EXPECT_FALSE(delegate->getHurricaneDate("Tuesday afternoon", formatter));
    ASSERT_TRUE(formatter) << "the formatter is set even when the text does not match";
    EXPECT_EQ(formatter->pattern(), "MMM d, yyyy h:mm a v");
}

// Only a delegate that implements the built-in documents' interface is asked for them; any
// other leaves a document missing from the bundle reported as missing.
class HurricaneTextsOnly : public ApplicationSettingsDelegate {
public:
    std::string getHurricaneTitle() override { return "Hurricane"; }
    std::optional<platform::Date> getHurricaneDate(const std::string&,
                                                   std::optional<platform::DateFormatter>&) override {
        // Returns no date and leaves the formatter untouched, which is enough here because the
        // test that uses this class only loads a document.
        return std::nullopt;
    }
    std::string getHurricaneDirection(const std::string& text) override { return text; }
};

// Calls loadConfig() directly instead of load(), so the error for a single document can be
// inspected. The failure has to come back as a result with the kConfigMissing code as well as a
// warning in the log.
TEST_F(BuiltInConfigTest, ADelegateWithoutBuiltInDocumentsLeavesThemMissing) {
    KZJSettings settings;
    settings.setPreferencesPath(tempDir_ / "Preferences");
    settings.setAppSettings(std::make_shared<HurricaneTextsOnly>());
    platform::LogCapture log;
    const auto master = settings.loadConfig(KZJSettings::kMasterConfig);
    ASSERT_FALSE(master);
    EXPECT_EQ(master.error().code, KZJSettings::kConfigMissing);
    EXPECT_TRUE(log.contains("loadConfig WARNING: failed to find")) << "the bundle's own file name is named";

    // The same settings object succeeds once its delegate can supply the document, so an earlier
    // miss must not be remembered.
    settings.setAppSettings(std::make_shared<SettingsDelegate>());
    EXPECT_TRUE(settings.loadConfig(KZJSettings::kMasterConfig));
}

// The inner scope destroys the first settings object before the second is made. Only what save()
// wrote can link the two, through defaults_ and the preferences path they share.
TEST_F(BuiltInConfigTest, UserChoicesSurviveARestart) {
    {
        auto settings = loadedSettings();
        settings->setActiveLayer(5);
        settings->layersArray()[5]->setTransparency(70);
        settings->layersArray()[4]->setInQuickPick(true);  // a key no other entry shares
        settings->overlayAtType(4)->setIsTurnedON(KZJOverlay::kStateOn);
        // Differs from the document's value of 0, so reading 1 after the restart proves that the
        // stored choice won over the default.
        settings->preferences().temperatureUnit = 1;
        settings->preferences().radarTransparency.store(25);
        settings->save();
    }
    auto& defaults = *defaults_;
    EXPECT_TRUE(defaults.dictionaryForKey("RasterLayers").is_object());
    EXPECT_TRUE(defaults.dictionaryForKey("Overlays").contains("Overlay4"));
    EXPECT_EQ(defaults.integerForKey("TemperatureUnit"), 2);  // stored as value + 1
    // The pressure unit was never changed, yet it is saved too: its value 0 is stored as 1, which
    // keeps it distinct from 0 for nothing stored.
    EXPECT_EQ(defaults.integerForKey("PressureUnit"), 1);

    auto settings = loadedSettings();
    // The active layer is kept by definition ID, and the index 5 checked next is found again from
    // that ID among the loaded layers.
    EXPECT_EQ(settings->preferences().activeLayerID, "MLRadarOverSatellite");
    EXPECT_EQ(settings->activeLayer(), 5);
    EXPECT_EQ(settings->layersArray()[5]->transparency(), 70u);
    EXPECT_TRUE(settings->overlayAtType(4)->isActive());
    // An overlay the user never touched must stay off, which shows that states are restored for
    // each overlay separately.
    EXPECT_FALSE(settings->overlayAtType(2)->isActive());
    EXPECT_EQ(settings->preferences().temperatureUnit, 1);
    EXPECT_EQ(settings->preferences().pressureUnit, 0);
    EXPECT_EQ(settings->preferences().radarTransparency.load(), 25);
    EXPECT_FALSE(settings->preferences().isVeryFirstRun);

    // The quick-pick list follows the stored choices and does not grow on reload.
    const auto picks = settings->quickPickList().size();
    EXPECT_EQ(picks, 1u);
    // A second load on the same object, unlike the fresh one above, would double the list if
    // loading appended picks without first clearing the old ones.
    settings->load();
    EXPECT_EQ(settings->quickPickList().size(), picks);
}

/// What choosing a layer or an overlay announces, in order, each line naming the engine
/// whose settings sent it: "tileWasChanged", "RasterLayerChanged <index>",
/// "GeoObjectForceRefresh <overlay>", "updateOverlay <overlay>".
class ChoiceAnnouncements {
public:
    // Registers with a null object so that posts from either engine arrive, and sorts them by
    // sender afterwards. The callbacks capture this, so the recorder must stay where it was built:
    // a copy or a move would leave them writing to the old object.
    ChoiceAnnouncements(const KZJSettings& weather, const KZJSettings& traffic)
        : weather_(&weather), traffic_(&traffic) {
        auto& center = platform::NotificationCenter::defaultCenter();
        tokens_.push_back(platform::observeNotification(
            center, gTileWasChanged, nullptr, [this](bool, const void* sender) { heard(sender, "tileWasChanged"); }));
        tokens_.push_back(platform::observeNotification(
            center, gRasterLayerChanged, nullptr,
            [this](const std::string& index, const void* sender) { heard(sender, "RasterLayerChanged " + index); }));
        tokens_.push_back(
            platform::observeNotification(center, gGeoObjectForceRefresh, nullptr,
                                          [this](const std::shared_ptr<KZJOverlay>& overlay, const void* sender) {
                                              heard(sender, "GeoObjectForceRefresh " + overlay->name());
                                          }));
        tokens_.push_back(platform::observeNotification(
            center, gUpdateOverlay, nullptr, [this](const std::shared_ptr<KZJOverlay>& overlay, const void* sender) {
                heard(sender, "updateOverlay " + overlay->name());
            }));
    }

    /// What was heard since the last call.
    std::vector<std::string> take() { return std::exchange(lines_, {}); }

private:
    void heard(const void* sender, const std::string& what) {
        // Engines are told apart by address, because two settings loaded from the same documents
        // hold equal content. A sender that is neither gets "other: ", so a stray post fails the
        // comparison instead of passing unnoticed.
        lines_.push_back((sender == weather_ ? "weather: " : sender == traffic_ ? "traffic: " : "other: ") + what);
    }

    const void* weather_;
    const void* traffic_;
    std::vector<std::string> lines_;
    // Declared last, so the tokens are destroyed first, while the lines_ their callbacks append to
    // still exists.
    std::vector<platform::ObserverToken> tokens_;
};

// Follows the active index and the announcements together. A choice must change just the engine it
// was given and be announced once, with the tile notice before the layer notice.
TEST_F(BuiltInConfigTest, ALayerIsChosenAndAnnouncedInTheEngineItIsGiven) {
    // Two engines loaded from the same documents: a choice made through one stays its own.
    auto weather = loadedSettings();
    auto traffic = loadedSettings();
    ChoiceAnnouncements announced(*weather, *traffic);
    using Lines = std::vector<std::string>;

    // An index below 1, or the active one, changes nothing and announces nothing.
    for (int index : {0, -1, -7}) {
        // No take() follows this loop. Anything announced for 0, -1 or -7 would appear ahead of
        // the two lines expected after index 5 is enabled.
        KZJLayer::enableByIndex(*weather, index);
        EXPECT_EQ(weather->activeLayer(), -1) << index;
    }
    KZJLayer::enableByIndex(*weather, 5);
    EXPECT_EQ(weather->activeLayer(), 5);
    EXPECT_EQ(announced.take(), (Lines{"weather: tileWasChanged", "weather: RasterLayerChanged 5"}));
    KZJLayer::enableByIndex(*weather, 5);
    EXPECT_EQ(announced.take(), Lines{});

    // A layer finds its own entry, the first one included.
    const auto radar = weather->layersArray()[0]->layers()[0];
    // Index 0 can't be chosen through enableByIndex(), which ignores values below 1, but a layer
    // that enables itself does reach it. The sublayer is passed the settings to search, and ends
    // up activating entry 0.
    radar->enable(*weather);
    EXPECT_EQ(weather->activeLayer(), 0);
    EXPECT_EQ(announced.take(), (Lines{"weather: tileWasChanged", "weather: RasterLayerChanged 0"}));
    radar->enable(*weather);
    EXPECT_EQ(announced.take(), Lines{});
    EXPECT_TRUE(radar->isEnabled(*weather));
    EXPECT_FALSE(radar->isEnabled(*traffic));

    KZJLayer::enableByIndex(*traffic, 12);
    EXPECT_EQ(traffic->activeLayer(), 12);
    EXPECT_EQ(weather->activeLayer(), 0);
    EXPECT_EQ(announced.take(), (Lines{"traffic: tileWasChanged", "traffic: RasterLayerChanged 12"}));
}

// Runs one category container through its states: unknown ID, off to on, the same category again,
// and a change of category while on. Each leads to a different announcement or to none.
TEST_F(BuiltInConfigTest, AnOverlayIsEnabledForACategoryInTheEngineItIsGiven) {
    auto weather = loadedSettings();
    auto traffic = loadedSettings();
    ChoiceAnnouncements announced(*weather, *traffic);
    using Lines = std::vector<std::string>;
    auto alerts = weather->overlayAtType(KZJOverlay::kCategoryContainerType);
    ASSERT_FALSE(alerts->isActive());

    {
        platform::LogCapture log;
        // An unknown ID must leave everything as it was: one error line, no category selected
        // (-1), and no announcement.
        alerts->enableForTilvexID(*weather, "9999");
        EXPECT_EQ(log.lines(), Lines{"ERROR in enableForTilvexID: didn't find sub-category with tilvexID='9999'"});
    }
    EXPECT_EQ(alerts->selectedCategory(), -1);
    EXPECT_EQ(announced.take(), Lines{});

    // Off: the category is selected, the container switched on and the overlay updated.
    alerts->enableForTilvexID(*weather, "0127");
    EXPECT_EQ(alerts->selectedCategory(), 5);
    EXPECT_TRUE(alerts->isActive());
    EXPECT_EQ(announced.take(), Lines{"weather: updateOverlay Weather Alerts"});
    // Repeating the selected category is silent, so callers may ask for it again without causing
    // another fetch or update.
    alerts->enableForTilvexID(*weather, "0127");
    EXPECT_EQ(announced.take(), Lines{});

    // On: another category is selected and its data fetched; the overlay stays on.
    alerts->enableForTilvexID(*weather, "0121");
    EXPECT_EQ(alerts->selectedCategory(), 0);
    EXPECT_TRUE(alerts->isActive());
    EXPECT_EQ(announced.take(), Lines{"weather: GeoObjectForceRefresh Weather Alerts"});
    EXPECT_FALSE(traffic->overlayAtType(KZJOverlay::kCategoryContainerType)->isActive());

    // A plain overlay is only switched on.
    auto earthquakes = weather->overlayAtType(4);
    ASSERT_FALSE(earthquakes->isCategory());
    ASSERT_FALSE(earthquakes->isActive());
    // For an overlay without categories the ID isn't matched against anything, so any text will
    // do. The second call checks that enabling is not a toggle: the overlay stays on.
    earthquakes->enableForTilvexID(*weather, "any");
    EXPECT_TRUE(earthquakes->isActive());
    earthquakes->enableForTilvexID(*weather, "any");
    EXPECT_TRUE(earthquakes->isActive());
    EXPECT_EQ(announced.take(), Lines{});
}

// A failed lookup returns an error with a code and a description. NoSuchOverlay is expected to
// give kOverlayWithoutTilvexID and SIGMETs kOverlayNotFound, so callers that branch on the code
// must keep the two apart.
TEST_F(BuiltInConfigTest, AnOverlaysTileServiceIdIsFoundByItsDefinitionId) {
    auto settings = loadedSettings();
    EXPECT_EQ(KZJOverlay::getTilvexIDForDefinitionID(*settings, "RadarSites", true).valueOr(""), "0150");

    struct Case {
        const char* definitionID;
        long code;
        const char* line;
    } cases[] = {
        {"NoSuchOverlay", kOverlayWithoutTilvexID,
         "ERROR: couldn't find tilvexID for definitionID (name) 'NoSuchOverlay'"},
        {"SIGMETs", kOverlayNotFound, "ERROR: couldn't find overlay with definitionID (name)='SIGMETs'"},
    };
    for (const auto& c : cases) {
        for (bool logErrors : {true, false}) {
            platform::LogCapture log;
            const auto missing = KZJOverlay::getTilvexIDForDefinitionID(*settings, c.definitionID, logErrors);
            ASSERT_FALSE(missing) << c.definitionID;
            EXPECT_EQ(missing.error().code, c.code) << c.definitionID;
            EXPECT_EQ(missing.error().description, c.line);
            // The flag governs only the logging. With it the description is logged as a single
            // line, without it the log stays empty, and the returned error is the same both times.
            EXPECT_EQ(log.lines(), logErrors ? std::vector<std::string>{c.line} : std::vector<std::string>{})
                << c.definitionID;
        }
    }
}

// The offset lets a stored 0 mean that the user made no choice. Stored 0 falls back to the
// document's 0, stored 1 is an explicit 0, and stored 2 gives 1.
TEST_F(BuiltInConfigTest, StoredUnitsAreValuePlusOne) {
    struct Case {
        std::int64_t stored;
        int expected;
    };
    // The master document says Fahrenheit (0); a stored 0 means nothing stored.
    for (const auto& [stored, expected] : {Case{0, 0}, Case{1, 0}, Case{2, 1}}) {
        defaults_->setInteger("TemperatureUnit", stored);
        EXPECT_EQ(loadedSettings()->preferences().temperatureUnit, expected) << "stored " << stored;
    }
}

TEST_F(BuiltInConfigTest, TabsWithNamesAdsAndParameters) {
    // Set before parsing so that Spanish is preferred when tab 1 offers a name in each language.
    // The English name comes first in the document, so picking the first one would be noticed.
    platform::Device::current().setPreferredLanguages({"es", "en"});
    auto settings = loadedSettings();
    ASSERT_TRUE(settings->parseConfig(
        std::string("<Configuration><ClientAdvertisingID>client-ad</ClientAdvertisingID>"
                    "<Tabs launchTabID=\"2\">"
                    "<Tab><TabID>1</TabID><Name locale=\"en\">Maps</Name><Name locale=\"es\">Mapas</Name></Tab>"
                    "<Tab><TabID>2</TabID><Name>Hourly</Name><Parameter name=\"url\" type=\"link\">a&amp;b</Parameter>"
                    "<Ad><Type>Sponsor</Type><ID>x</ID><Parameters><Parameter name=\"size\">big</Parameter>"
                    "</Parameters></Ad></Tab>"
                    "<Tab></Tab>"
                    "<Tab><TabID>16</TabID><Name>Survey</Name></Tab>"
                    "</Tabs><KZJAdvertisingID>engine-ad</KZJAdvertisingID></Configuration>"),
        false));
    ASSERT_EQ(settings->tabArray().size(), 3u);  // the tab without any text adds nothing
    EXPECT_EQ(settings->launchTabID(), 2);
    auto maps = settings->tabOfType(1);
    EXPECT_EQ(maps->name(), "Mapas");
    EXPECT_EQ(maps->adType(), 1);
    // The element holding this ID follows the Tabs element, yet tab 1 still gets it. Ad IDs
    // therefore can't be settled from what has been read by the time a tab ends.
    EXPECT_EQ(maps->adId(), "engine-ad");
    auto hourly = settings->tabOfType(2);
    EXPECT_EQ(hourly->adType(), 6);           // the Ad element overrides the client default...
    EXPECT_EQ(hourly->adId(), "client-adx");  // ...and appends to its id
    EXPECT_EQ(hourly->parameters().at("url"), "a&b");
    EXPECT_EQ(hourly->parameterTypes().at("url"), "link");
    EXPECT_EQ(hourly->adParameters().at("size"), "big");
    EXPECT_EQ(KZJSettings::adOfType("Sponsor"), 6);

    settings->checkTabArray();  // no survey endpoints: the survey tab goes
    EXPECT_FALSE(settings->hasTabOfType(16));
    // Positions count from 0: with the survey tab gone, tabs 1 and 2 remain, and tab 2 is at
    // position 1.
    EXPECT_EQ(settings->tabOfTypePosition(2), 1);
}

// The host's sponsor logo addresses reach the built-in document, XML-escaped, for the
// device's screen class.
TEST_F(BuiltInConfigTest, SponsorLogoAddressesFromTheAppSettings) {
    // Without the host's addresses there is no logo object at all, so callers must check for null
    // before reading its URLs.
    EXPECT_FALSE(loadedSettings()->sponsorLogo());
    auto& bundle = platform::Bundle::main();
    bundle.setInfoOverride("EngineSponsorLogoURL", "http://127.0.0.1:9/sponsor/logo.png?a=1&b=2");
    bundle.setInfoOverride("EngineSponsorLogoLandscapeURL", "http://127.0.0.1:9/sponsor/wide.png");
    // Loaded anew because the addresses are taken in when the built-in document is read; the
    // settings made for the check above were temporary.
    auto settings = loadedSettings();
    ASSERT_TRUE(settings->sponsorLogo());
    EXPECT_EQ(settings->sponsorLogo()->sponsorLogoURLPortrait(), "http://127.0.0.1:9/sponsor/logo.png?a=1&b=2");
    EXPECT_EQ(settings->sponsorLogo()->sponsorLogoURLLandscape(), "http://127.0.0.1:9/sponsor/wide.png");
}

}  // namespace

namespace {

using namespace engine;

// The cache empties the active entry's folder on a transparency change only when the entry
// is a multi-layer, whose cached tiles are composites of its sublayers.
TEST_F(BuiltInConfigTest, TransparencyChangeEmptiesTheActiveMultiLayerFolder) {
    auto settings = loadedSettings();
    KZJCache cache(tempDir_ / "cachedTiles", tempDir_ / "cachedData");
    // Hands the cache a query bound to these settings instead of a fixed layer, so the cache can
    // follow the setActiveLayer() calls made later in the test.
    cache.setActiveLayerQuery(*settings, KZJCache::activeLayerQueryFor(*settings));
    const auto& multi = settings->layersArray()[5];  // radar over satellite
    const auto& single = settings->layersArray()[0];
    ASSERT_EQ(multi->layers().size(), 2u);
    for (const auto& layer : {multi, single}) {
        // The folder has to exist before the tile is written, because std::ofstream creates no
        // directories and fails silently. The multi-layer folder would then be empty from the
        // start and the final check would prove nothing.
        cache.createFolderForLayer(layer->cacheName());
        std::ofstream(tempDir_ / "cachedTiles" / layer->cacheName() / "Z1-X1-Y1-V1.png") << "tile";
    }
    settings->setActiveLayer(0);
    // Posted with the settings as sender while the single layer is active. Its tile must survive,
    // since it isn't a composite of several layers.
    platform::NotificationCenter::defaultCenter().post(gChangeTileTransparencyNotificationName, settings.get());
    EXPECT_FALSE(std::filesystem::is_empty(tempDir_ / "cachedTiles" / single->cacheName()));

    settings->setActiveLayer(5);
    platform::NotificationCenter::defaultCenter().post(gChangeTileTransparencyNotificationName, settings.get());
    // Just the contents are to go. The folder itself must remain, and std::filesystem::is_empty on
    // the next line would throw if the path did not exist.
    EXPECT_TRUE(std::filesystem::is_directory(tempDir_ / "cachedTiles" / multi->cacheName()));
    EXPECT_TRUE(std::filesystem::is_empty(tempDir_ / "cachedTiles" / multi->cacheName()));
}

}  // namespace
