#pragma once

#include <memory>
#include <string>

#include "StationPaths.hpp"
#include "cli/demo/DemoService.hpp"
#include "cli/demo/DemoTileService.hpp"
#include "cli/demo/DemoTrafficService.hpp"
#include "cli/demo/DemoWeatherDataService.hpp"
#include "engine/context/KZJEngineContext.hpp"
#include "engine/foundation/settings/KZJSettings.hpp"
#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/OperationQueue.hpp"
#include "platform/foundation/Result.hpp"
#include "support/MainLoopTest.hpp"

namespace engine_test {

/// A test on the main loop with the demo's tile service and weather-data service on
/// loopback, and the engine's service hosts pointed at them.
class EngineServicesTest : public testing_support::MainLoopTest {
protected:
    void SetUp() override {
        MainLoopTest::SetUp();
        service_ = std::make_unique<demo::DemoService>(STATION_DEMO_DIR);
        demo::DemoTileService::install(*service_);
        demo::DemoWeatherDataService::install(*service_);
        demo::DemoTrafficService::install(*service_);
        ASSERT_TRUE(service_->start());
        auto& bundle = platform::Bundle::main();
        bundle.setInfoOverride("EngineServicesURL", demo::DemoWeatherDataService::servicesURL(*service_));
        bundle.setInfoOverride("EngineTileServiceDomain", demo::DemoTileService::domain(*service_));
        bundle.setInfoOverride("EngineTrafficServiceDomain", demo::DemoTrafficService::domain(*service_));
    }
    void TearDown() override {
        // Look-ups the test started on the global queue (a settings load's default locations,
        // a provider's first reload) end first: against a stopped service they would fail in
        // a later test's time and take its network alert.
        runUntil([] { return platform::OperationQueue::global().operationCount() == 0; });
        service_->stop();
        MainLoopTest::TearDown();
    }

    /// An engine of the test's own (settings, connection manager, tile cache, providers), its
    /// folders in the test's temporary folder: nothing an earlier test's engine loaded, cached
    /// or switched on reaches it, whatever ran before in this process or beside it.
    std::shared_ptr<engine::KZJEngineContext> makeEngineContext(const std::string& name = "engine") const {
        const auto root = tempDir_ / name;
        return engine::KZJEngineContext::create({root / "tiles", root / "data", root / "preferences"});
    }

    /// Points the settings' services address at the demo's weather-data service, which the
    /// connection manager over them probes when it is enabled.
    platform::Result<void> pointAtServices(engine::KZJSettings& settings) const {
        return settings.parseConfig("<Configuration><ServicesURL>" +
                                        demo::DemoWeatherDataService::servicesURL(*service_) +
                                        "</ServicesURL></Configuration>",
                                    false);
    }

    std::unique_ptr<demo::DemoService> service_;
};

}  // namespace engine_test
