/*
 * Checks the larger sections of a configuration: legends, overlays, raster layers and basemaps.
 * Most tests choose the user's languages, parse one document into fresh settings and then walk the
 * resulting objects, so expected titles depend on the language set at the top of the test. Two
 * further tests generate very large configurations, one in memory and one on disk, and measure
 * resident memory to show that the overlay limit and reading in pieces keep it bounded. Layer and
 * overlay objects are shared with the settings, so later calls on the settings show through them.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/foundation/settings/BoxLegendItemConfig.hpp"
#include "engine/foundation/settings/Config2Fixture.hpp"
#include "engine/foundation/settings/CustomLineLegendItemConfig.hpp"
#include "engine/foundation/settings/KZJLayersSettings.hpp"
#include "engine/foundation/settings/KZJLegendsSettings.hpp"
#include "engine/foundation/settings/KZJOverlaysSettings.hpp"
#include "engine/foundation/settings/KZJSettings.hpp"
#include "engine/foundation/settings/LegendUnits.hpp"
#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/Date.hpp"
#include "platform/foundation/Device.hpp"
#include "platform/foundation/Digest.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/foundation/UserDefaults.hpp"
#include "platform/ui/Color.hpp"
#include "support/MainLoopTest.hpp"
#include "support/ResidentMemory.hpp"

namespace {

using namespace engine;
using testing_support::fixturePath;
using testing_support::readFile;

/// Reads fixture documents into fresh settings, with the fixture bundle's texts and the
/// user's languages chosen per test.
class ConfigSectionsIITest : public Config2Fixture {
protected:
    // Reads the whole fixture into a string and parses it as an ordinary document, not as an
    // override. Only success is returned; what was read is found in the settings passed in.
    bool read(KZJSettings& settings, const std::string& fixture) {
        return settings.parseConfig(readFile(fixturePath("engine/config2/" + fixture)), false).ok();
    }
};

// Reduces overlays to their names in the order given, so one comparison checks count, order and
// identity, and a failure prints the whole list.
std::vector<std::string> names(const std::vector<std::shared_ptr<KZJOverlay>>& overlays) {
    std::vector<std::string> out;
    for (const auto& overlay : overlays) out.push_back(overlay->name());
    return out;
}

// Legend items are boxes or scale lines in one list, with texts resolved for the user's languages
// and, for lines, kept per unit system.
TEST_F(ConfigSectionsIITest, LegendsWithBoxesAndScaleLines) {
    // Replaces the English chosen by the fixture's set-up. Spanish comes first, which is why a
    // localized title below reads "Lento".
    platform::Device::current().setPreferredLanguages({"es", "en"});
    KZJSettings settings;
    platform::LogCapture log;
    ASSERT_TRUE(read(settings, "legends.xml"));
    auto legends = settings.legendsSettings();
    ASSERT_TRUE(legends);
    EXPECT_EQ(legends->legendsDict().size(), 2u);  // the legend without an id is skipped

    auto traffic = legends->legendConfigForKey("Traffic");
    ASSERT_TRUE(traffic);
    EXPECT_EQ(traffic->marginTop(), 2);  // "2.7" read as an integer
    EXPECT_EQ(traffic->marginLeft(), 5);
    EXPECT_EQ(traffic->legendItemsOrder(), MapLegendConfig::kHorizontalOrder);  // unknown order text
    ASSERT_EQ(traffic->legendItems().size(), 3u);
    // std::get throws when the item is of the other kind, so each of these lines also checks that
    // the entry is a box.
    auto fast = std::get<std::shared_ptr<BoxLegendItemConfig>>(traffic->legendItems()[0]);
    EXPECT_EQ(fast->titleText(), "Fast");  // a key without locale is localized
    // Colour parts run from 0 to 1. The expected value is written as the same division by 255, so
    // no rounded decimals have to be compared.
    EXPECT_EQ(fast->backgroundColor(), (platform::ui::Color{32 / 255.0, 138 / 255.0, 33 / 255.0, 1}));
    EXPECT_EQ(fast->titleColor(), platform::ui::Color::white());
    EXPECT_EQ(fast->marginX(), 2);
    EXPECT_EQ(fast->marginY(), 1);
    EXPECT_EQ(std::get<std::shared_ptr<BoxLegendItemConfig>>(traffic->legendItems()[1])->titleText(), "Lento");
    // A title for which no string is found shows a placeholder instead of failing the legend, and
    // the log names the element.
    EXPECT_EQ(std::get<std::shared_ptr<BoxLegendItemConfig>>(traffic->legendItems()[2])->titleText(), "???");
    EXPECT_TRUE(log.contains("No string found for 'Title'"));

    auto wind = legends->legendConfigForKey("Wind");
    ASSERT_TRUE(wind);
    EXPECT_EQ(wind->legendItemsOrder(), MapLegendConfig::kVerticalOrder);
    ASSERT_EQ(wind->legendItems().size(), 2u);  // boxes and lines keep document order
    auto line = std::get<std::shared_ptr<CustomLineLegendItemConfig>>(wind->legendItems()[0]);
    EXPECT_EQ(line->scaleImageName(), "wind_line.png");
    EXPECT_FLOAT_EQ(line->scaleImageMarginX(), 3.5f);
    EXPECT_EQ(line->titleType(), kLabelSpeed);
    // One text for each unit system, and the one to show is picked later from the user's units. A
    // text that does not depend on units is kept under kLegendNoUnits, as for the subtitle.
    EXPECT_EQ(line->titleText(), (LegendTexts{{kLegendMetric, "km/h"}, {kLegendImperial, "mph"}}));
    EXPECT_EQ(line->subTitleText(), (LegendTexts{{kLegendNoUnits, "gusts"}}));  // no translation: the text itself
    ASSERT_EQ(line->subScaleItems().size(), 3u);
    EXPECT_EQ(line->subScaleItems()[0]->titleType(), kLabelTemperature);
    EXPECT_EQ(line->subScaleItems()[0]->titleText(), (LegendTexts{{kLegendMetric, "-40"}, {kLegendImperial, "-40"}}));
    // Scale texts are free text, not numbers: "150+" and the range "7-15" are kept as written.
    EXPECT_EQ(line->subScaleItems()[1]->titleText(), (LegendTexts{{kLegendMetric, "150+"}, {kLegendImperial, "7-15"}}));
    EXPECT_FLOAT_EQ(line->subScaleItems()[2]->itemPosition(), 0.45f);
    EXPECT_EQ(line->subScaleItems()[2]->imageName(), "arrow.png");
    // A mark that shows an image has no title entry at all, which differs from an entry with an
    // empty text.
    EXPECT_TRUE(line->subScaleItems()[2]->titleText().empty());
}

// Follows overlays from their groups down to categories and exclude options, then checks that a
// second document replaces them.
TEST_F(ConfigSectionsIITest, OverlaysGroupsCategoriesAndExcludeOptions) {
    platform::Device::current().setPreferredLanguages({"es"});
    // The exclude dates below come out in the year 2026, so the clock is moved clear of the year's
    // start before the document is read.
    advance(24 * 3600);  // well into 2026 in every time zone
    KZJSettings settings;
    ASSERT_TRUE(read(settings, "overlays.xml"));
    auto section = settings.overlaysSettings();
    ASSERT_TRUE(section);
    // Only the named group has a title here. The group called "default" appears among the active
    // overlays but not in this list.
    EXPECT_EQ(section->overlaysGroupsTitles(), std::vector<std::string>{"Tiempo severo"});
    ASSERT_EQ(section->activeOverlays().size(), 2u);
    EXPECT_EQ(section->activeOverlays()[0].title, "Tiempo severo");
    EXPECT_EQ(section->activeOverlays()[1].title, "default");

    // Configured order, group after group.
    const auto overlays = settings.overlayArray();
    // An assertion rather than an expectation, because the overlays are reached by index
    // afterwards.
    ASSERT_EQ(names(overlays), (std::vector<std::string>{"kzjsdk_OverlayStormTracks", "Weather Alerts"}));
    auto storms = overlays[0];
    EXPECT_EQ(storms->overlayID(), 2);
    EXPECT_EQ(storms->tilvexID(), "0144");
    EXPECT_TRUE(storms->isShowLegend());     // schema boolean "true"
    EXPECT_TRUE(storms->hasDecluttering());  // truth value "yes"
    ASSERT_TRUE(storms->excludeOptions());
    const platform::DateFormatter day("yyyy-MM-dd HH:mm");
    EXPECT_EQ(day.format(*storms->excludeOptions()->beginDate()), "2026-03-16 00:00");
    EXPECT_EQ(day.format(*storms->excludeOptions()->endDate()), "2026-09-30 00:00");
    EXPECT_EQ(storms->excludeOptions()->height(), 340);

    // The container's categories, though its first child follows the tag at once.
    auto alerts = settings.overlayAtType(10);
    ASSERT_TRUE(alerts && alerts->categories());
    ASSERT_EQ(alerts->categories()->size(), 4u);
    EXPECT_EQ((*alerts->categories())[0]->name(), "A");
    EXPECT_EQ((*alerts->categories())[0]->tilvexID(), "0121");
    EXPECT_EQ(alerts->selectedCategory(), 2);  // the first category turned on by default
    EXPECT_TRUE(alerts->isActive());           // the last TurnOnByDefault keeps it on
    EXPECT_TRUE(alerts->inQuickPick());        // a category's InQuickPick also marks the overlay
    EXPECT_EQ(alerts->parameters().at("radius"), "50.0");
    EXPECT_EQ((*(*alerts->categories())[3]->colorParameters()).at("10"), "#ff0000");

    ASSERT_TRUE(settings.globalStormCellOptions());
    // An impossible day leaves the date empty without losing the rest of the options: the height
    // is still read.
    EXPECT_FALSE(settings.globalStormCellOptions()->beginDate());  // "13/45" is no day
    EXPECT_EQ(settings.globalStormCellOptions()->height(), 200);

    // The next document with Overlays replaces them all.
    settings.setShouldClearOverlays(true);
    ASSERT_TRUE(settings.parseConfig(std::string("<C><Overlays><Overlay><OverlayID>4</OverlayID>"
                                                 "<Name>Quakes</Name></Overlay></Overlays></C>"),
                                     false));
    EXPECT_EQ(names(settings.overlayArray()), std::vector<std::string>{"Quakes"});
    // The section was fetched before the second document, so the old object itself was emptied;
    // whoever holds it sees the change.
    EXPECT_TRUE(section->overlaysGroupsTitles().empty());
}

// Only the first kMaxOverlays entries are kept, and the log says so once the list is longer. All
// entries use the same OverlayID, so the limit counts entries, and equal ids are not merged.
TEST_F(ConfigSectionsIITest, AConfigurationOfAQuarterMillionOverlaysKeepsTheFirstOnesInBoundedMemory) {
    std::string document = "<C><Overlays>";
    for (int i = 0; i < 250'000; ++i)
        document += "<Overlay><OverlayID>4</OverlayID><Name>Quakes " + std::to_string(i) +
                    "</Name><Parameter name=\"radius\">50.0</Parameter></Overlay>";
    document += "</Overlays></C>";
    platform::LogCapture log;
    long long grown = 0;
    KZJSettings settings;
    {
        // The peak is measured around parsing alone. The document text was built before, so its
        // own size is not part of the growth, and the growth is read before the meter goes out of
        // scope.
        testing_support::ResidentPeak peak;
        ASSERT_TRUE(settings.parseConfig(document, false));
        grown = peak.growth();
    }
    std::printf("a quarter million overlays: resident grew %lld MB\n", grown >> 20);
    RecordProperty("resident_growth_mb_250000_overlays", std::to_string(grown >> 20));
    // Shifting by 20 converts between bytes and megabytes: 300 << 20 is 314,572,800 bytes.
    EXPECT_LT(grown, 300LL << 20);
    const auto overlays = settings.overlayArray();
    ASSERT_EQ(overlays.size(), KZJOverlaysSettings::kMaxOverlays);
    EXPECT_EQ(overlays.front()->name(), "Quakes 0");
    // Names count from 0, so the 500th overlay is "Quakes 499". This shows that the first entries
    // are kept, not the last.
    EXPECT_EQ(overlays.back()->name(), "Quakes 499");
    EXPECT_TRUE(log.contains("The configuration lists more than 500 overlays: the rest are left out"));
}

// The station's configuration file is read in pieces: a file of a hundred thousand overlays
// costs the 500 kept rather than its size, and one past the size cap is read no further, with
// what was read before kept. The streamed digest of an override document is the file's.
TEST_F(ConfigSectionsIITest, AStationConfigurationFileIsReadInPiecesInBoundedMemory) {
    // The number of overlays to write, and whether the file stays within the size cap and is
    // therefore read to its end.
    struct Case {
        int overlays;
        bool readWhole;
    };
    // An overlay takes about 109 bytes, so the two files come to roughly 10.9 and 43.9 million
    // bytes, one on each side of kMaxConfigBytes.
    for (const Case& c : {Case{100'000, true}, Case{400'000, false}}) {
        const auto folder = tempDir_ / ("station-" + std::to_string(c.overlays));
        std::filesystem::create_directories(folder);
        const auto file = folder / "app_config.xml";
        {
            // The stream lives in a block of its own, so it is flushed and closed before the size
            // is taken and the file is loaded.
            std::ofstream out(file, std::ios::binary);
            out << "<C><Overlays>";
            for (int i = 0; i < c.overlays; ++i)
                out << "<Overlay><OverlayID>4</OverlayID><Name>Quakes " << i
                    << "</Name><Parameter name=\"radius\">50.0</Parameter></Overlay>";
            out << "</Overlays></C>";
        }
        const auto size = static_cast<long long>(std::filesystem::file_size(file));
        // Checks the generated data itself: should the cap or the overlay text change so that a
        // file lands on the wrong side, the test stops here instead of misleading further down.
        ASSERT_EQ(size > static_cast<long long>(KZJSettings::kMaxConfigBytes), !c.readWhole);
        // The station document is looked up in the bundle, so each case makes its own folder the
        // bundle's resources.
        platform::Bundle::main().setResourcePath(folder);
        platform::LogCapture log;
        KZJSettings settings;
        long long grown = 0;
        platform::Result<void> loaded;
        {
            testing_support::ResidentPeak peak;
            loaded = settings.loadConfig(KZJSettings::kStationConfig);
            grown = peak.growth();
        }
        std::printf("a %lld MB configuration of %d overlays: resident grew %lld MB\n", size >> 20, c.overlays,
                    grown >> 20);
        // A file beyond the cap is reported as an error, yet its first 500 overlays are in the
        // settings all the same, as the checks below show for both cases.
        EXPECT_EQ(loaded.ok(), c.readWhole) << c.overlays;
        if (!loaded) {
            EXPECT_EQ(loaded.error().code, KZJSettings::kConfigTooLarge) << c.overlays;
        }
        // Read whole, the smaller file's text alone is 10 MB and its tree several times that;
        // read in pieces either file holds about 3 MB at its peak.
        EXPECT_LT(grown, 16LL << 20) << c.overlays;
        const auto overlays = settings.overlayArray();
        ASSERT_EQ(overlays.size(), KZJOverlaysSettings::kMaxOverlays) << c.overlays;
        EXPECT_EQ(overlays.front()->name(), "Quakes 0");
        EXPECT_EQ(overlays.back()->name(), "Quakes 499");
        EXPECT_EQ(log.contains("configuration document is larger than"), !c.readWhole) << c.overlays;
        if (c.readWhole) {
            // Parsed again as an override, which is what fills in the digest. It must equal the
            // digest of the whole file, so the bytes after the 500th overlay have to be counted
            // too.
            ASSERT_TRUE(settings.parseConfigFile(file, true));
            EXPECT_EQ(settings.configValues().overrideConfigXMLMD5Digest,
                      platform::md5Hex(testing_support::readFile(file)));
        }
    }
}

// Every entry of the layers array is a multi-layer, so stand-alone and combined layers are handled
// alike, and basemaps are kept apart until one is placed under an entry.
TEST_F(ConfigSectionsIITest, RasterLayersMultiLayersAndBasemaps) {
    platform::Device::current().setPreferredLanguages({"es"});
    KZJSettings settings;
    platform::LogCapture log;
    ASSERT_TRUE(read(settings, "layers.xml"));
    const auto& layers = settings.layersArray();
    // The later checks index up to layers[2], so the test stops here if the count differs.
    ASSERT_EQ(layers.size(), 3u);

    // A stand-alone layer is wrapped in a multi-layer of its own.
    const auto& radar = layers[0];
    ASSERT_EQ(radar->layers().size(), 1u);
    EXPECT_EQ(radar->name(), "kzjsdk_LayerRadar");
    EXPECT_EQ(radar->definitionID(), "Radar");
    EXPECT_EQ(radar->transparency(), 40u);  // through its sublayer
    EXPECT_TRUE(radar->isShowLoop());
    EXPECT_FALSE(radar->isShowLegend());  // "true" is no TRUE flag
    auto sweep = radar->layers()[0];
    EXPECT_EQ(sweep->layerId(), "0783");
    EXPECT_TRUE(sweep->armNeedDrawArm());
    EXPECT_EQ(sweep->armPosition(), (std::pair<double, double>{42.5, -71.25}));
    EXPECT_EQ(sweep->armOpaqueness(), 1.0f);  // clamped
    EXPECT_EQ(sweep->warningTitle(), "Heads up");
    ASSERT_TRUE(sweep->additionalOverlays());
    auto coastal = (*sweep->additionalOverlays())[0];
    EXPECT_EQ(coastal->name(), "Some Additional Overlay 1");
    EXPECT_TRUE(coastal->isAdditional());
    EXPECT_EQ(coastal->overlayID(), 8);
    EXPECT_EQ(coastal->polling(), 60);
    EXPECT_EQ(sweep->polling(), 0);  // the overlay's polling is not the layer's
    // The key is built from the overlay's id: 8 gives "Overlay8".
    EXPECT_EQ(coastal->overlayKey(), "Overlay8");

    // A multi-layer: its sublayers in order, the first on top; the last warning wins.
    const auto& both = layers[1];
    EXPECT_EQ(both->definitionID(), "MLRadarOverSatellite");
    EXPECT_EQ(both->name(), "Radar sobre satélite");
    EXPECT_EQ(both->logoName(), "both.png");
    ASSERT_EQ(both->layers().size(), 2u);
    EXPECT_EQ(both->layers()[0]->definitionID(), "Radar");
    EXPECT_EQ(both->layers()[0]->warningMessage(), "first");
    EXPECT_EQ(both->layers()[1]->definitionID(), "Satellite");
    EXPECT_EQ(both->warningTitle(), "Careful");
    EXPECT_EQ(both->warningMessage(), "last");
    EXPECT_EQ((*both->layers()[1]->additionalOverlays())[0]->name(), "Some Additional Overlay 2");

    // An unknown multi-layer id is logged and left out; the entry stays.
    EXPECT_TRUE(log.contains("invalid MultiLayer LayerDefinitionId: Radar"));
    EXPECT_EQ(layers[2]->definitionID(), "Satellite");
    EXPECT_EQ(layers[2]->layers()[0]->transparency(), 100u);         // "150" kept within a percentage
    EXPECT_EQ(settings.configValues().defaultLayerID, "Satellite");  // ShowAfterInstall

    // Additional overlays join the overlays section's additional group.
    const auto& groups = settings.overlaysSettings()->activeOverlays();
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[1].title, KZJOverlaysSettings::kAdditionalGroup);
    // One of them comes from the Radar layer and one from the Satellite layer.
    EXPECT_EQ(groups[1].overlays.size(), 2u);

    ASSERT_EQ(settings.basemapLayers().size(), 1u);
    EXPECT_TRUE(settings.basemapLayers()[0]->isBasemap());
    EXPECT_FALSE(settings.basemapLayers()[0]->legendConfig());
    EXPECT_TRUE(settings.isBasemapLayerID(900));

    // Basemaps go under the active entry, once.
    settings.setActiveLayer(1);
    // The second call must not add the basemap again: two sublayers and one basemap make three.
    settings.prepareLayerToShowBaseMap(0);
    settings.prepareLayerToShowBaseMap(0);
    ASSERT_EQ(both->layers().size(), 3u);
    EXPECT_TRUE(both->layers()[2]->isBasemap());
    // The key joins the ids of the entry's own layers. The basemap is the third sublayer at this
    // point but is left out, so changing it does not change the key.
    EXPECT_EQ(KZJSettings::userDefaultsKeyForLayer(*both), "0783-0784");
    // Index -1 stands for no basemap and takes the earlier one away, which brings the entry back
    // to two sublayers.
    settings.prepareLayerToShowBaseMap(-1);
    EXPECT_EQ(both->layers().size(), 2u);

    // Layer index -1 means no raster layer. With a basemap chosen, the result is an entry holding
    // just that, and its key is empty because basemaps do not count; without one there is nothing
    // to show and the result is null.
    settings.preferences().activeBasemapIndex = 0;
    auto basemapOnly = settings.mapLayerAtIndex(-1);
    ASSERT_TRUE(basemapOnly);
    EXPECT_EQ(KZJSettings::userDefaultsKeyForLayer(*basemapOnly), "");
    settings.preferences().activeBasemapIndex = -1;
    EXPECT_FALSE(settings.mapLayerAtIndex(-1));
}

}  // namespace
