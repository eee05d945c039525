/*
 * Gives each app test its own surroundings: service addresses rewritten on the main bundle, a demo
 * server for the engine, and an app context over a new engine. SetUp points the listed hosts at a
 * dead port, starts the demo server and builds the context last, so the addresses are in place
 * when the engine is created. TearDown lets go of the context before it stops that server, while
 * restartStore swaps the context and leaves server and engine running.
 */
#include "AppTest.hpp"
#include "StationPaths.hpp"

#include "cli/demo/DemoTileService.hpp"
#include "cli/demo/DemoTrafficService.hpp"
#include "cli/demo/DemoWeatherDataService.hpp"
#include "engine/context/KZJEngineContext.hpp"
#include "platform/ads/BannerCreative.hpp"
#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/UserDefaults.hpp"
#include "platform/push/PushCenter.hpp"
#include "platform/ui/Application.hpp"
#include "support/LoopbackServer.hpp"

namespace app_test {

namespace {
const char* const kHostKeys[] = {app::info::kNewsServiceProductionURL,  app::info::kNewsServiceReviewURL,
                                 app::info::kNewsServiceDevelopmentURL, app::info::kAppStoreLookupURL,
                                 platform::ads::kAdServerInfoKey,       "VideoAdServerURL"};
}  // namespace

void AppTest::SetUp() {
    MainLoopTest::SetUp();
    auto nowhere = "http://127.0.0.1:" + std::to_string(testing_support::unusedLoopbackPort());
    for (const char* key : kHostKeys) platform::Bundle::main().setInfoOverride(key, nowhere);
    engineServices_ = std::make_unique<demo::DemoService>(STATION_DEMO_DIR);
    demo::DemoTileService::install(*engineServices_);
    demo::DemoWeatherDataService::install(*engineServices_);
    demo::DemoTrafficService::install(*engineServices_);
    // The demo addresses below are taken from the service once it has started. A failure here
    // returns from SetUp with context_ still null.
    ASSERT_TRUE(engineServices_->start());
    platform::Bundle::main().setInfoOverride("EngineServicesURL",
                                             demo::DemoWeatherDataService::servicesURL(*engineServices_));
    platform::Bundle::main().setInfoOverride("EngineTileServiceDomain",
                                             demo::DemoTileService::domain(*engineServices_));
    platform::Bundle::main().setInfoOverride("EngineTrafficServiceDomain",
                                             demo::DemoTrafficService::domain(*engineServices_));
    platform::ui::Application::shared().setRemoteNotificationService(&platform::push::PushCenter::shared());
    // The test's maps are made over an engine of their own (settings, tile cache, provider
    // lists), so nothing one test's engines loaded reaches the next test.
    context_ = app::AppContext::create(
        userDefaultsFile(),
        engine::KZJEngineContext::create(
            {tempDir_ / "engine" / "tiles", tempDir_ / "engine" / "data", tempDir_ / "engine" / "preferences"}));
}

void AppTest::TearDown() {
    context_.reset();
    engineServices_->stop();
    MainLoopTest::TearDown();
}

void AppTest::restartStore() {
    // Written out first, because the new context reads the same file and would miss a change still
    // held in memory.
    context_->defaults().synchronize();
    // Keeps the engine alive while no context holds it, so the new context gets this same engine.
    auto engine = context_->engine();
    context_.reset();
    context_ = app::AppContext::create(userDefaultsFile(), std::move(engine));
}

}  // namespace app_test
