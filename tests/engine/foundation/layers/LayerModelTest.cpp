/*
 * Checks how a layer derives its id and cache name from its provider's parameters, and how a
 * multi-layer combines, forwards and stores values for the sublayers it holds. Two helpers build
 * the input: one makes a layer with a tile provider, the other wraps layers into a multi-layer.
 * Data goes upwards when a multi-layer is asked for ids, transparency or polling, and downwards
 * when its setters or stored settings change the sublayers. Lookups search a list of such
 * multi-layers and return either a value or an error.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/foundation/layers/DataProviderConfiguration.hpp"
#include "engine/foundation/layers/KZJMultiLayer.hpp"
#include "platform/foundation/Log.hpp"

namespace {

using engine::DataProviderConfiguration;
using engine::KZJLayer;
using engine::KZJMultiLayer;

// An empty id leaves its parameter out altogether, which is how a layer without a past or a future
// part is made.
std::shared_ptr<KZJLayer> tileLayer(std::string past, std::string future = {}, std::uint32_t transparency = 0,
                                    double polling = 0) {
    auto config = std::make_shared<DataProviderConfiguration>();
    config->setDataProviderType(DataProviderConfiguration::kTileService);
    if (!past.empty()) config->parameters()["tilvex30PastLayerId"] = past;
    if (!future.empty()) config->parameters()["tilvex30FutureLayerId"] = future;
    auto layer = std::make_shared<KZJLayer>();
    layer->setDataProviderConfig(config);
    layer->setTransparency(transparency);
    layer->setPolling(polling);
    return layer;
}

// The multi-layer shares the layers it is given, so a test can change a sublayer through its own
// pointer and see the effect.
std::shared_ptr<KZJMultiLayer> stack(std::initializer_list<std::shared_ptr<KZJLayer>> layers) {
    auto multi = std::make_shared<KZJMultiLayer>();
    for (const auto& layer : layers) multi->layers().push_back(layer);
    return multi;
}

TEST(LayerModel, ProviderIdsFollowThePastFutureChoice) {
    auto both = tileLayer("0783", "0054");
    EXPECT_EQ(both->layerId(), "0783");
    // The flag picks which of the two ids is the layer's id. The cache name follows it, so past
    // and forecast tiles do not share a name.
    both->setIsFutureActivated(true);
    EXPECT_EQ(both->layerId(), "0054");
    EXPECT_EQ(both->cacheName(), "0054");

    auto pastOnly = tileLayer("0044");
    EXPECT_TRUE(pastOnly->hasPast());
    EXPECT_FALSE(pastOnly->hasFuture());
    auto multi = stack({pastOnly});
    multi->setIsFutureActivated(true);  // refused: no forecast frames
    EXPECT_FALSE(multi->isFutureActivated());
    // The refusal must not reach the sublayer either, which keeps its past id.
    EXPECT_EQ(pastOnly->layerId(), "0044");

    auto traffic = std::make_shared<KZJLayer>();
    traffic->setDataProviderConfig(std::make_shared<DataProviderConfiguration>());
    traffic->dataProviderConfig()->setDataProviderType(DataProviderConfiguration::kTrafficService);
    // This provider type takes its id from a parameter of its own and reports no past.
    traffic->dataProviderConfig()->parameters()["inrixLayerId"] = "INRIX";
    EXPECT_EQ(traffic->layerId(), "INRIX");
    EXPECT_FALSE(traffic->hasPast());
    // Without a provider configuration there is no id, so the result is empty.
    EXPECT_FALSE(KZJLayer().layerId());
}

TEST(LayerModel, MultiLayerAggregatesItsWorkingSublayers) {
    auto a = tileLayer("a", "", 40, 30);
    auto b = tileLayer("b", "", 5, 50);
    auto multi = stack({a, b});
    EXPECT_EQ(multi->transparency(), 5u);  // the last working sublayer decides...
    a->setTransparency(90);
    EXPECT_EQ(multi->transparency(), 5u);  // ...once, then it is the multi-layer's own
    multi->setTransparency(70);
    EXPECT_EQ(a->transparency(), 70u);
    EXPECT_EQ(b->transparency(), 70u);
    // The shorter of the two intervals, 30 and 50, serves the whole stack.
    EXPECT_DOUBLE_EQ(multi->pollingTime(), 30);

    auto empty = std::make_shared<KZJMultiLayer>();
    // With no sublayers to ask, the value set on the multi-layer itself is returned.
    empty->setPolling(600);
    EXPECT_DOUBLE_EQ(empty->pollingTime(), 600);
    EXPECT_EQ(empty->cacheName(), "");

    auto basemap = tileLayer("base");
    // The basemap has a past id and its loop flag is set, yet a stack of nothing else reports
    // neither: basemaps do not count towards these answers.
    basemap->setIsBasemap(true);
    basemap->setIsShowLoop(true);
    auto onlyBasemap = stack({basemap});
    EXPECT_TRUE(onlyBasemap->isBasemap());
    EXPECT_FALSE(onlyBasemap->hasPast());
    EXPECT_FALSE(onlyBasemap->hasFuture());
    EXPECT_FALSE(onlyBasemap->isShowLoop());

    a->setDefinitionID("Radar");
    b->setDefinitionID("Satellite");
    auto withBasemap = stack({a, b, basemap});
    // Definition IDs are joined directly, cache names with a hyphen. The basemap has no definition
    // ID to add here, but it does take part in the cache name.
    EXPECT_EQ(withBasemap->definitionID(), "RadarSatellite");
    EXPECT_EQ(withBasemap->cacheName(), "a-b-base");
}

TEST(LayerModel, CacheNamesAreSafeFolderNames) {
    // A sublayer without an id leaves its place empty, so two hyphens meet and the name differs
    // from that of a and c alone.
    EXPECT_EQ(stack({tileLayer("a"), tileLayer(""), tileLayer("c")})->cacheName(), "a--c");
    // One unsafe character, or a name made of dots, is enough to refuse the id: a slash or two
    // dots could lead out of the cache folder.
    for (const char* hostile : {"..", "../tiles", "a/b", ".", "x y"}) {
        SCOPED_TRACE(hostile);
        EXPECT_EQ(tileLayer(hostile)->cacheName(), "");
        // cacheName shows the refusal just as an empty string; cacheFolder is the call that tells
        // it apart as an error.
        const auto folder = tileLayer(hostile)->cacheFolder();
        ASSERT_FALSE(folder) << "refused, not mistaken for a layer without an id";
        EXPECT_EQ(folder.error().code, engine::kLayerUnsafeId);
    }
    // An error would show up as "?", so this proves that a layer without an id succeeds with an
    // empty name.
    EXPECT_EQ(tileLayer("")->cacheFolder().valueOr("?"), "");
    // In a stack the unsafe id is dropped but its separator stays.
    EXPECT_EQ(stack({tileLayer("a"), tileLayer("../../x")})->cacheName(), "a-");
}

TEST(LayerModel, StoredChoicesRoundTripAndOutOfRangeValuesAreIgnored) {
    auto source = stack({tileLayer("a", "", 40), tileLayer("b", "", 5)});
    // Differs from the sublayers' own 40 and 5, so a 30 found after loading can come from the
    // stored settings alone.
    source->setTransparency(30);
    source->setShowWarningMessage(false);
    source->setInQuickPick(true);
    const auto stored = source->settingsToSave();
    EXPECT_EQ(stored, (nlohmann::json{{"ShowWarningMessage", false}, {"Transparency", 30}, {"InQuickPick", true}}));

    auto restored = stack({tileLayer("a", "", 40), tileLayer("b", "", 5)});
    restored->loadSettingsFrom(stored);
    EXPECT_EQ(restored->transparency(), 30u);
    // Loading passes the transparency on to the sublayers, as setTransparency does: this one
    // started at 40.
    EXPECT_EQ(restored->layers()[0]->transparency(), 30u);
    EXPECT_FALSE(restored->showWarningMessage());
    EXPECT_TRUE(restored->inQuickPick());

    // One stored number is given to a layer and to a multi-layer that both start at 20; the other
    // two fields are what they should hold afterwards.
    struct Case {
        int stored;
        std::uint32_t layer;
        std::uint32_t multi;
    };
    // 150 is out of range and leaves both at 20. 0 is taken by a plain layer but ignored by a
    // multi-layer. 100 is still in range for both.
    for (const Case c : {Case{150, 20, 20}, Case{0, 0, 20}, Case{100, 100, 100}}) {
        SCOPED_TRACE(c.stored);
        auto layer = tileLayer("x", "", 20);
        auto multi = stack({tileLayer("y", "", 20)});
        layer->loadSettingsFrom({{"Transparency", c.stored}});
        multi->loadSettingsFrom({{"Transparency", c.stored}});
        EXPECT_EQ(layer->transparency(), c.layer);
        EXPECT_EQ(multi->transparency(), c.multi);
    }
    auto untouched = tileLayer("z");
    // nullptr becomes a JSON null, which is accepted as having no stored settings and leaves the
    // default in place.
    untouched->loadSettingsFrom(nullptr);
    EXPECT_TRUE(untouched->showWarningMessage());
}

TEST(LayerModel, LookupsConsiderOnlySingleLayerEntries) {
    auto radar = tileLayer("0783");
    radar->setDefinitionID("Radar");
    auto noId = std::make_shared<KZJLayer>();
    noId->setDefinitionID("Empty");
    // Entry 1 holds two sublayers and is passed over, which is why 0784 counts as missing below
    // although a layer has that id. Entry 3 has a definition ID but no tilvex id, which is a
    // different error from not being found.
    const KZJLayer::LayerList layers = {stack({tileLayer("0001")}), stack({tileLayer("0777"), tileLayer("0784")}),
                                        stack({radar}), stack({noId})};
    EXPECT_EQ(KZJLayer::getLayerIndexForTilvexID(layers, "0783").valueOr(-1), 2);
    // The sublayer itself is returned, not the multi-layer around it.
    EXPECT_EQ(KZJLayer::getLayerForTilvexID(layers, "0783").valueOr(nullptr), radar);
    EXPECT_EQ(KZJLayer::getTilvexIDForDefinitionID(layers, "Radar").valueOr(""), "0783");
    // A miss is told to the caller, who decides whether to log it.
    struct Miss {
        // Copied out of the temporary result, so it stays valid after the lookup's return value is
        // gone.
        platform::Error error;
        long code;
        const char* text;
    } misses[] = {
        {KZJLayer::getLayerIndexForTilvexID(layers, "0784").error(), engine::kLayerNotFound,
         "ERROR: couldn't find layer with tilvexID (name)='0784'"},
        {KZJLayer::getLayerForTilvexID(layers, "0784").error(), engine::kLayerNotFound,
         "ERROR: couldn't find layer with tilvexID (name)='0784'"},
        {KZJLayer::getTilvexIDForDefinitionID(layers, "Empty").error(), engine::kLayerWithoutTilvexID,
         "ERROR: couldn't find tilvexID for definitionID (name) 'Empty'"},
        {KZJLayer::getTilvexIDForDefinitionID(layers, "Nothing").error(), engine::kLayerNotFound,
         "ERROR: couldn't find layer with definitionID (name)='Nothing'"},
    };
    for (const auto& miss : misses) {
        EXPECT_EQ(miss.error.domain, engine::kLayerLookupErrorDomain);
        EXPECT_EQ(miss.error.code, miss.code) << miss.text;
        EXPECT_EQ(miss.error.description, miss.text);
    }
}

}  // namespace
