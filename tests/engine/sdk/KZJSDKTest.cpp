#include <atomic>
#include <functional>
#include <set>
#include <thread>

#include <gtest/gtest.h>

#include "../EngineServicesFixture.hpp"
#include "engine/connectivity/KZJConnectionManager.hpp"
#include "engine/context/KZJEngineContext.hpp"
#include "engine/datasources/KZJDataProvider.hpp"
#include "engine/datasources/KZJTilvex30DataProvider.hpp"
#include "engine/foundation/layers/KZJMultiLayer.hpp"
#include "engine/foundation/layers/KZJOverlay.hpp"
#include "engine/foundation/settings/KZJSettings.hpp"
#include "engine/foundation/settings/SettingsDelegate.hpp"
#include "engine/foundation/util/KZJConstants.hpp"
#include "engine/mapview/KZJMapView.hpp"
#include "engine/sdk/KZJCategoryAdapter.hpp"
#include "engine/sdk/KZJLayerAdapter.hpp"
#include "engine/sdk/KZJOverlayAdapter.hpp"
#include "engine/sdk/KZJSDK.hpp"
#include "engine/sdk/KZJSDKDelegate.hpp"
#include "platform/foundation/MainThread.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/foundation/UserDefaults.hpp"
#include "platform/map/BaseMap.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/GestureRecognizer.hpp"
#include "platform/ui/Window.hpp"

namespace {

using namespace engine;

/// Records the facade's errors and on which thread it reports; it takes no optional report.
class ErrorRecorder : public KZJSDKDelegate {
public:
    std::vector<platform::Error> errors;
    int deliveries = 0;
    bool allOnMainThread = true;

    void mapSDKError(KZJSDK&, const platform::Error& error) override {
        note();
        errors.push_back(error);
    }

protected:
    void note() {
        ++deliveries;
        allOnMainThread = allOnMainThread && platform::isMainThread();
    }
};

/// Records what the facade reports: errors and the three lists.
class RecordingDelegate : public ErrorRecorder,
                          public KZJSDKLayersListDelegate,
                          public KZJSDKOverlaysListDelegate,
                          public KZJSDKCategoriesListDelegate {
public:
    std::shared_ptr<KZJLayerAdapterList> layers;
    std::shared_ptr<KZJOverlayAdapterList> overlays;
    std::shared_ptr<KZJCategoryAdapterList> categories;

    void mapSDKLayersList(KZJSDK&, const std::shared_ptr<KZJLayerAdapterList>& list) override {
        note();
        layers = list;
    }
    void mapSDKOverlaysList(KZJSDK&, const std::shared_ptr<KZJOverlayAdapterList>& list) override {
        note();
        overlays = list;
    }
    void mapSDKCategoriesList(KZJSDK&, const std::shared_ptr<KZJCategoryAdapterList>& list) override {
        note();
        categories = list;
    }
};

/// A facade over an engine of the test's own: what it counts (reloads, notifications, the
/// connection manager's start) is its own engine's, never that of an engine an earlier test
/// switched on.
class KZJSDKTest : public engine_test::EngineServicesTest {
protected:
    void SetUp() override {
        EngineServicesTest::SetUp();
        context_ = makeEngineContext();
        delegate_ = std::make_shared<RecordingDelegate>();
        sdk_ = KZJSDK::create({0, 0, 375, 667}, delegate_, context_);
    }
    void TearDown() override {
        sdk_.reset();
        loop().drain();
        context_->dataProvider().tilvex30DataProvider()->waitUntilUpdatesFinished();
        context_.reset();
        EngineServicesTest::TearDown();
    }

    bool runUntilDelivered(int count) {
        return runUntil([&] { return delegate_->deliveries >= count; });
    }

    std::shared_ptr<KZJEngineContext> context_;
    std::shared_ptr<RecordingDelegate> delegate_;
    std::shared_ptr<KZJSDK> sdk_;
};

TEST_F(KZJSDKTest, ListRequestWithoutAccountIsAnAuthenticationError) {
    sdk_->requestForLayersList();
    sdk_->setMemberID("", "0001");
    sdk_->requestForOverlaysList();
    ASSERT_TRUE(runUntilDelivered(2));
    for (const auto& error : delegate_->errors) {
        EXPECT_EQ(error.domain, "KZJSDK");
        EXPECT_EQ(error.code, KZJSDK::kErrorAuthentication);
        EXPECT_EQ(error.description,
                  "Authentication error. Make sure you call setMemberID:mapID: with valid credentials!");
    }
    EXPECT_FALSE(delegate_->layers);
    EXPECT_TRUE(delegate_->allOnMainThread);
}

TEST_F(KZJSDKTest, OverlaysAndCategoriesComeFromOneReloadOnTheMainThread) {
    sdk_->setMemberID("member", "0001");
    // The provider's own first update (when it is made) is not one of ours, nor the one it asks
    // for when the facade's connection manager, starting beside it, comes on.
    auto provider = context_->dataProvider().tilvex30DataProvider();
    // (Run on the main loop: a start-up that finds no network shows its alert there.)
    auto& connection = context_->connectionManager();
    ASSERT_TRUE(runUntil([&] { return !connection.isStartingUp(); }));
    platform::RunLoop::main().drain();
    provider->waitUntilUpdatesFinished();
    // Only this engine's provider counts: another engine of the process may reload beside it.
    std::atomic<int> updates{0};
    auto token = platform::observeNotification(platform::NotificationCenter::defaultCenter(), gDataProviderWasUpdated,
                                               provider.get(), [&] { ++updates; });
    sdk_->requestForOverlaysList();
    sdk_->requestForCategoriesList();
    ASSERT_TRUE(runUntil([&] { return delegate_->overlays && delegate_->categories; }));
    provider->waitUntilUpdatesFinished();
    EXPECT_EQ(updates.load(), 1);
    EXPECT_TRUE(delegate_->allOnMainThread);

    // The weather alerts come as categories of their container, never as an overlay.
    ASSERT_FALSE(delegate_->categories->empty());
    const int container = delegate_->categories->front()->index();
    for (const auto& category : *delegate_->categories) EXPECT_EQ(category->index(), container);
    for (const auto& overlay : *delegate_->overlays) EXPECT_FALSE(overlay->overlay()->isCategory());

    // A later request answers at once with the same list.
    auto first = delegate_->overlays;
    delegate_->overlays.reset();
    sdk_->requestForOverlaysList();
    EXPECT_EQ(delegate_->overlays, first);
}

TEST_F(KZJSDKTest, LayerSelectionAndTransparency) {
    sdk_->setMemberID("member", "0001");
    sdk_->requestForLayersList();
    ASSERT_TRUE(runUntil([&] { return delegate_->layers != nullptr; }, 60));
    ASSERT_FALSE(delegate_->layers->empty());
    // The provider's own update may still be under way on a busy machine; what it applies on
    // the main thread (the layers, their frames) must be in before the notifications are
    // counted, or its posts count as the selection's.
    context_->dataProvider().tilvex30DataProvider()->waitUntilUpdatesFinished();
    for (int turn = 0; turn < 3; ++turn) loop().drain();
    auto adapter = delegate_->layers->front();

    std::vector<std::string> posted;
    auto& center = platform::NotificationCenter::defaultCenter();
    auto tiles =
        platform::observeNotification(center, gTileWasChanged, nullptr, [&](bool) { posted.push_back("tile"); });
    auto transparency = center.addObserver(gChangeTileTransparencyNotificationName, nullptr,
                                           [&](const auto&) { posted.push_back("transparency"); });

    sdk_->selectActiveLayer(adapter);
    EXPECT_EQ(context_->settings().activeLayer(), adapter->index());
    EXPECT_TRUE(adapter->isActive());

    struct Case {
        std::uint32_t value;
        std::uint32_t expected;
        bool posts;
    } cases[] = {{40, 40, true}, {101, 40, false}, {100, 100, true}, {0, 0, true}};
    for (const auto& c : cases) {
        posted.clear();
        sdk_->setTransparencyForActiveLayer(c.value);
        EXPECT_EQ(adapter->getTransparency(), c.expected) << c.value;
        EXPECT_EQ(posted.size(), c.posts ? 1u : 0u) << c.value;
    }

    posted.clear();
    sdk_->selectActiveLayer(nullptr);
    EXPECT_EQ(context_->settings().activeLayer(), -1);
    EXPECT_FALSE(adapter->isActive());
    EXPECT_EQ(posted, std::vector<std::string>{"tile"});
}

TEST_F(KZJSDKTest, MissingDelegateMethodAndUnavailableMethodAreReported) {
    // A delegate that implements no optional report hears each report it misses as error 6.
    auto bare = std::make_shared<ErrorRecorder>();
    sdk_->setDelegate(bare);
    sdk_->setMemberID("member", "0001");
    sdk_->requestForOverlaysList();
    sdk_->onInrixRouteDataReceived(std::nullopt);
    sdk_->onInrixRouteFailure({"INRIX", 3, "No route", {}});
    sdk_->setMapHeadingDegrees(90);
    ASSERT_TRUE(runUntil([&] { return bare->errors.size() >= 4; }));
    std::set<std::string> messages;
    for (const auto& error : bare->errors) messages.insert(error.description);
    for (const char* missing : {"mapSDK:overlaysList:", "gotInrixRouteData:", "onInrixRouteFailure:"})
        EXPECT_TRUE(messages.count(std::string("Method '") + missing + "' not found on delegate!")) << missing;
    EXPECT_TRUE(messages.count("Method -[KZJSDK setMapHeadingDegrees:] is unavailable in the KZJ Full SDK!"));
    EXPECT_TRUE(bare->allOnMainThread);
    EXPECT_TRUE(delegate_->errors.empty());
}

TEST_F(KZJSDKTest, EngineMapTakesTheFacadesGesturesOnceEach) {
    installKZJSDKMapView(*context_);
    auto sdk = KZJSDK::create({0, 0, 320, 480}, delegate_, context_);
    auto map = std::dynamic_pointer_cast<KZJMapView>(sdk->mapSDKView());
    ASSERT_TRUE(map);
    EXPECT_EQ(map->frame(), (platform::ui::Rect{0, 0, 320, 480}));
    EXPECT_EQ(map->mapType(), platform::map::MapType::Hybrid);
    auto window = std::make_shared<platform::ui::Window>(platform::ui::Rect{0, 0, 320, 480});
    window->addSubview(map);
    window->makeKeyAndVisible();
    std::vector<std::string> posted;
    std::vector<platform::ObserverToken> tokens;
    for (const auto& kind : {gOneFingerTapEndedNotification, gDoubleTapZoomInEndedNotification, gPanBeganNotification,
                             gPanEndedNotification}) {
        tokens.push_back(
            platform::observeNotification(platform::NotificationCenter::defaultCenter(), kind, nullptr,
                                          [&, name = kind.name](const KZJGestureTouches&) { posted.push_back(name); }));
    }
    window->tapAt({100, 200});
    advance(1);
    EXPECT_EQ(posted, std::vector<std::string>{gOneFingerTapEndedNotification.name});
    posted.clear();
    window->swipe({100, 200}, {200, 300});
    advance(1);
    EXPECT_EQ(posted, (std::vector<std::string>{gPanBeganNotification.name, gPanEndedNotification.name}));

    // A button on the map keeps its tap: the facade's handler is the delegate of the map's
    // taps too, and refuses them touches on buttons.
    auto button = platform::ui::Button::create(platform::ui::Button::Type::Custom, {20, 20, 60, 44});
    int pressed = 0;
    button->addTarget([&](platform::ui::Control&) { ++pressed; }, platform::ui::ControlEventTouchUpInside);
    map->addSubview(button);
    posted.clear();
    window->tapAt({50, 40});
    advance(1);
    EXPECT_EQ(pressed, 1);
    EXPECT_TRUE(posted.empty()) << "the map's tap did not take the button's touch";
    for (const auto& recognizer : map->gestureRecognizers()) {
        if (std::dynamic_pointer_cast<platform::ui::TapGestureRecognizer>(recognizer)) {
            EXPECT_TRUE(recognizer->shouldReceiveTouch) << "every tap has the facade's delegate";
        }
    }
    window.reset();
    map.reset();
    sdk.reset();
    loop().drain();
}

// The engine's main-thread objects refuse a worker as the UI does: the facade, its map and
// the settings' changes.
TEST_F(KZJSDKTest, MainThreadEntryPointsAbortOffTheMainThread) {
    if (!platform::kChecksMainThread) GTEST_SKIP() << "release builds compile the check away";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto onWorker = [](const std::function<void()>& touch) { std::thread(touch).join(); };
    installKZJSDKMapView(*context_);
    auto sdk = KZJSDK::create({0, 0, 320, 480}, delegate_, context_);
    ASSERT_TRUE(sdk->mapView());
    auto& settings = context_->settings();
    sdk->refreshMapView();  // no complaint here
    settings.publishSnapshot();

    EXPECT_DEATH(onWorker([&] { sdk->refreshMapView(); }), "KZJSDK::refreshMapView called off the main thread");
    EXPECT_DEATH(onWorker([&] { sdk->mapView()->setCenterCoordinate(40, -89, false); }),
                 "KZJSDKMapViewController::setCenterCoordinate called off the main thread");
    EXPECT_DEATH(onWorker([&] { settings.publishSnapshot(); }),
                 "KZJSettings::publishSnapshot called off the main thread");
    EXPECT_DEATH(onWorker([&] { settings.save(); }), "KZJSettings::save called off the main thread");
    sdk.reset();
    loop().drain();
}

// A worker iterating the configured layers while the main thread reloads the configuration
// (as a second facade's account does) must never see a list being rebuilt. Run under the
// sanitizers, a shared list would show here as a use after free.
using KZJSettingsSnapshotTest = testing_support::MainLoopTest;

TEST_F(KZJSettingsSnapshotTest, ReloadWhileAWorkerIteratesTheLayers) {
    // A returning user, so the load does not go looking for the station's default location.
    auto defaults = std::make_shared<platform::UserDefaults>();
    defaults->setBool("isNOTVeryFirstRunKey", true);
    KZJSettings settings(defaults);
    settings.setAppSettings(std::make_shared<SettingsDelegate>());
    settings.load();
    ASSERT_FALSE(settings.snapshot()->layersArray.empty());

    std::atomic<bool> stop{false};
    std::atomic<long> visited{0};
    std::thread worker([&] {
        while (!stop) {
            const auto snapshot = settings.snapshot();
            for (const auto& layer : snapshot->layersArray)
                for (const auto& sublayer : layer->layers())
                    if (sublayer->dataProviderConfig()) visited += sublayer->dataProviderConfig()->parameters().size();
            for (const auto& overlay : snapshot->overlayArray) visited += overlay->name().size();
        }
    });
    for (int i = 0; i < 20; ++i) {
        settings.load();
        if (auto layer = settings.mapLayerAtIndex(0)) layer->setTransparency(static_cast<std::uint32_t>(i));
        settings.prepareLayerToShowBaseMap(-1);
    }
    stop = true;
    worker.join();
    EXPECT_GT(visited.load(), 0);
    // The snapshot is a copy: changing the live layer leaves it as it was.
    auto snapshot = settings.snapshot();
    settings.layersArray().front()->setName("changed");
    EXPECT_NE(snapshot->layersArray.front()->name(), "changed");
}

}  // namespace
