#include "AppTest.hpp"
#include "StationPaths.hpp"

#include "cli/demo/DemoTileService.hpp"
#include "cli/demo/DemoTrafficService.hpp"
#include "cli/demo/DemoWeatherDataService.hpp"
#include "engine/datasources/KZJEngineContext.hpp"
#include "platform/ads/BannerCreative.hpp"
#include "platform/ads/NativeAdsService.hpp"
#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/Device.hpp"
#include "platform/foundation/TimeLocale.hpp"
#include "platform/foundation/UserDefaults.hpp"
#include "platform/net/Reachability.hpp"
#include "platform/push/PushCenter.hpp"
#include "platform/ui/AlertView.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/SystemIntents.hpp"
#include "support/LoopbackServer.hpp"

namespace app_test {

namespace {
const char* const kHostKeys[] = {app::info::kNewsServiceProductionURL,  app::info::kNewsServiceReviewURL,
                                 app::info::kNewsServiceDevelopmentURL, app::info::kAppStoreLookupURL,
                                 platform::ads::kAdServerInfoKey,       "VideoAdServerURL"};
const char* const kEngineHostKeys[] = {"EngineServicesURL", "EngineTileServiceDomain", "EngineTrafficServiceDomain"};
}  // namespace

void AppTest::resetProcessState() {
    for (auto& alert : platform::ui::AlertView::visibleAlerts())
        alert->dismissWithClickedButtonIndex(alert->cancelButtonIndex(), false);
    platform::ui::Application::shared().reset();
    platform::push::PushCenter::shared().reset();
    platform::ui::Application::shared().setRemoteNotificationService(&platform::push::PushCenter::shared());
    platform::ui::Screen::main().reset();
    platform::ui::SystemIntents::shared().reset();
    // The station load starts the native-ads service.
    platform::ads::NativeAdsService::shared().reset();
    platform::Device::current().setInternetStatusOverride(std::nullopt);
    // Dates in screens and goldens read the same whatever the machine's LANG.
    platform::setTimeLocale("en_US");
}

void AppTest::SetUp() {
    MainLoopTest::SetUp();
    auto nowhere = "http://127.0.0.1:" + std::to_string(testing_support::unusedLoopbackPort());
    for (const char* key : kHostKeys) platform::Bundle::main().setInfoOverride(key, nowhere);
    engineServices_ = std::make_unique<demo::DemoService>(STATION_DEMO_DIR);
    demo::DemoTileService::install(*engineServices_, [this] {
        const auto pinned = engineServicesNow_.load();
        return pinned ? std::chrono::system_clock::time_point(std::chrono::seconds(pinned))
                      : std::chrono::system_clock::now();
    });
    demo::DemoWeatherDataService::install(*engineServices_);
    demo::DemoTrafficService::install(*engineServices_);
    ASSERT_TRUE(engineServices_->start());
    platform::Bundle::main().setInfoOverride(kEngineHostKeys[0],
                                             demo::DemoWeatherDataService::servicesURL(*engineServices_));
    platform::Bundle::main().setInfoOverride(kEngineHostKeys[1], demo::DemoTileService::domain(*engineServices_));
    platform::Bundle::main().setInfoOverride(kEngineHostKeys[2], demo::DemoTrafficService::domain(*engineServices_));
    resetProcessState();
    // The test's maps are made over an engine of their own (settings, tile cache, provider
    // lists), so nothing one test's engines loaded reaches the next test.
    context_ = app::AppContext::create(
        userDefaultsFile(),
        engine::KZJEngineContext::create(
            {tempDir_ / "engine" / "tiles", tempDir_ / "engine" / "data", tempDir_ / "engine" / "preferences"}));
}

void AppTest::TearDown() {
    context_.reset();
    resetProcessState();
    for (const char* key : kHostKeys) platform::Bundle::main().setInfoOverride(key, nullptr);
    for (const char* key : kEngineHostKeys) platform::Bundle::main().setInfoOverride(key, nullptr);
    engineServices_->stop();
    MainLoopTest::TearDown();
}

void AppTest::restartStore() {
    context_->defaults().synchronize();
    auto engine = context_->engine();
    context_.reset();
    context_ = app::AppContext::create(userDefaultsFile(), std::move(engine));
}

}  // namespace app_test
