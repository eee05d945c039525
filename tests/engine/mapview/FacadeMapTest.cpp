// The facade's map from end to end: the demo station's radar layer chosen through the facade
// loops over the base map from the demo tile service on loopback, every frame whole, with
// the layer's legend.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "../EngineServicesFixture.hpp"
#include "engine/connectivity/KZJConnectionManager.hpp"
#include "engine/context/KZJEngineContext.hpp"
#include "engine/datasources/KZJDataProvider.hpp"
#include "engine/datasources/KZJTilvex30DataProvider.hpp"
#include "engine/foundation/settings/KZJSettings.hpp"
#include "engine/foundation/util/KZJConstants.hpp"
#include "engine/mapview/CustomLegend.hpp"
#include "engine/mapview/KZJLoopingController.hpp"
#include "engine/mapview/KZJMapView.hpp"
#include "engine/mapview/KZJTileView.hpp"
#include "engine/mapview/KZJTilesOverlayView.hpp"
#include "engine/sdk/KZJLayerAdapter.hpp"
#include "engine/sdk/KZJSDK.hpp"
#include "engine/sdk/KZJSDKDelegate.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/Window.hpp"

namespace {

using namespace engine;

class LayersDelegate : public KZJSDKDelegate, public KZJSDKLayersListDelegate {
public:
    std::shared_ptr<KZJLayerAdapterList> layers;
    void mapSDKError(KZJSDK&, const platform::Error&) override {}
    void mapSDKLayersList(KZJSDK&, const std::shared_ptr<KZJLayerAdapterList>& list) override { layers = list; }
};

class FacadeMapTest : public engine_test::EngineServicesTest {
protected:
    void SetUp() override {
        EngineServicesTest::SetUp();
        context_ = makeEngineContext();
        installKZJSDKMapView(*context_);
        delegate_ = std::make_shared<LayersDelegate>();
        sdk_ = KZJSDK::create({0, 0, 375, 667}, delegate_, context_);
        map_ = std::dynamic_pointer_cast<KZJMapView>(sdk_->mapSDKView());
        window_ = std::make_shared<platform::ui::Window>(platform::ui::Rect{0, 0, 375, 667});
    }
    void TearDown() override {
        if (map_) {
            sdk_->stopLoopingForActiveLayer();
            runUntil([&] { return !map_->isLoadingTiles(); });
            if (map_->tilesOverlayView()) source_ = map_->tilesOverlayView()->dataSource();
        }
        sdk_->selectActiveLayer(nullptr);
        loop().drain();
        window_.reset();
        map_.reset();
        sdk_.reset();
        if (source_) source_->waitUntilRequestsFinished();
        context_->dataProvider().tilvex30DataProvider()->waitUntilUpdatesFinished();
        loop().reset();
        context_.reset();
        EngineServicesTest::TearDown();
    }

    std::shared_ptr<KZJEngineContext> context_;
    std::shared_ptr<LayersDelegate> delegate_;
    std::shared_ptr<KZJSDK> sdk_;
    std::shared_ptr<KZJMapView> map_;
    std::shared_ptr<platform::ui::Window> window_;
    std::shared_ptr<KZJTilesDataSource> source_;
};

TEST_F(FacadeMapTest, DemoRadarLoopsOverTheBaseMapWithItsLegend) {
    ASSERT_TRUE(map_);
    window_->addSubview(map_);
    window_->makeKeyAndVisible();
    sdk_->setRegion({39.8, -89.6, 6, 6}, false);
    sdk_->setMemberID("member", "0001");
    sdk_->requestForLayersList();
    ASSERT_TRUE(runUntil([&] { return delegate_->layers != nullptr; }));
    const auto radar = std::find_if(delegate_->layers->begin(), delegate_->layers->end(),
                                    [](const auto& adapter) { return adapter->getName() == "kzjsdk_LayerRadar"; });
    ASSERT_NE(radar, delegate_->layers->end()) << [&] {
        std::string names;
        for (const auto& adapter : *delegate_->layers) names += adapter->getName().value_or("-") + " ";
        return names;
    }();
    // The engine's own start-up (its connection manager coming on, the provider's reload that
    // follows) ends first: a reload in the middle of the loop would change its frames at a
    // moment only the machine's speed decides.
    auto& connection = context_->connectionManager();
    ASSERT_TRUE(runUntil([&] { return !connection.isStartingUp(); }));
    loop().drain();
    context_->dataProvider().tilvex30DataProvider()->waitUntilUpdatesFinished();
    loop().drain();
    sdk_->selectActiveLayer(*radar);
    loop().drain();
    auto overlayView = map_->tilesOverlayView();
    ASSERT_TRUE(overlayView);
    // The frames arrive with the provider's capability document.
    ASSERT_TRUE(runUntil([&] { return overlayView->dataSource()->loopsCount() > 1; }));
    const auto frames = overlayView->dataSource()->loopsCount();

    std::vector<std::uint32_t> shown;
    auto token = platform::observeNotification(platform::NotificationCenter::defaultCenter(), gUpdateTimesOnUI, nullptr,
                                               [&](const KZJLoopTimes& times) { shown.push_back(times.loopIndex); });
    sdk_->startLoopingForActiveLayer();
    auto looping = overlayView->loopingController();
    ASSERT_TRUE(looping);
    ASSERT_GT(looping->tileViewCount(), 0u);
    // One step of the virtual clock, then the tiles it asked for, however long they take.
    std::size_t blank = 0;
    auto step = [&] {
        advance(0.05);
        if (!runUntil([&] { return looping->notLoadedTilesCount() == 0; })) return false;
        const auto& views = looping->tileViews();
        blank += std::any_of(views.begin(), views.end(), [](const auto& view) { return !view->image(); }) &&
                 looping->state() == KZJLoopingController::kPlaying;
        return true;
    };
    // The first pass downloads every frame's tiles as the loop reaches it.
    std::set<std::uint32_t> seen;
    for (int i = 0; i < 2000 && seen.size() < frames; ++i) {
        ASSERT_TRUE(step());
        seen.insert(shown.begin(), shown.end());
    }
    EXPECT_EQ(seen.size(), frames);
    // Then it plays from the cache, on the virtual clock alone: each frame follows the one
    // before it, and the newest is followed by the oldest.
    shown.clear();
    const double cycle = 2 * gLoopingDelayTime + frames * KZJLoopingController::kRetinaFrameDelay;
    for (double played = 0; played < cycle; played += 0.05) ASSERT_TRUE(step());
    ASSERT_GT(shown.size(), frames);
    for (std::size_t i = 1; i < shown.size(); ++i) {
        if (shown[i] == shown[i - 1]) continue;
        EXPECT_EQ(shown[i], (shown[i - 1] + 1) % frames) << i;
    }
    EXPECT_EQ(std::set<std::uint32_t>(shown.begin(), shown.end()).size(), frames);
    EXPECT_EQ(blank, 0u);

    // Stopped on an older frame, the map goes back to the newest observation and says so:
    // a paused radar page otherwise showed other weather than the traffic screen's radar.
    const auto newest = static_cast<std::uint32_t>(frames - 1);
    for (int i = 0; i < 2000 && (shown.empty() || shown.back() == newest); ++i) ASSERT_TRUE(step());
    ASSERT_NE(shown.back(), newest);
    std::vector<KZJLoopTimes> times;
    auto timesToken = platform::observeNotification(platform::NotificationCenter::defaultCenter(), gUpdateTimesOnUI,
                                                    nullptr, [&](const KZJLoopTimes& t) { times.push_back(t); });
    sdk_->stopLoopingForActiveLayer();
    loop().drain();
    EXPECT_EQ(overlayView->currentLoopIndex(), static_cast<int>(newest));
    ASSERT_FALSE(times.empty());
    EXPECT_EQ(times.back().loopIndex, newest);
    EXPECT_EQ(times.back().currentTime, times.back().stopTime);

    auto legend = std::dynamic_pointer_cast<CustomLegend>(sdk_->getLegendViewForLayer(*radar));
    ASSERT_TRUE(legend);
    EXPECT_TRUE(legend->backgroundImage());  // the bundled legend images are there
    EXPECT_FALSE(legend->subviews().empty());
    window_->addSubview(legend);
    EXPECT_TRUE(window_->renderImage());
}

}  // namespace
