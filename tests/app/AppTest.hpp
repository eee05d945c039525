#pragma once

#include <memory>

#include "app/util/SettingsManager.hpp"
#include "cli/demo/DemoService.hpp"
#include "support/MainLoopTest.hpp"

namespace app_test {

/// A main-loop test with a fresh settings store over the test's own user defaults.
class AppTest : public testing_support::MainLoopTest {
protected:
    /// Every service host points at a loopback port where nothing listens, so no test can
    /// reach beyond this machine; tests that serve replies point the hosts at their server.
    /// The weather-map engines' hosts point at the demo's tile and weather-data services.
    void SetUp() override;
    void TearDown() override;
    app::SettingsManager& store() { return app::SettingsManager::sharedManager(); }
    /// Drops the store and rereads user defaults from the file, as a new process would.
    void restartStore();

    std::unique_ptr<demo::DemoService> engineServices_;
};

}  // namespace app_test
