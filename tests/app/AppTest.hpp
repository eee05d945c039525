#pragma once

#include <filesystem>
#include <memory>

#include "app/context/AppContext.hpp"
#include "app/store/SettingsManager.hpp"
#include "cli/demo/DemoService.hpp"
#include "support/MainLoopTest.hpp"

namespace app_test {

/// A main-loop test with a fresh app context (its settings store over the test's own user
/// defaults), which the test hands to the screens and services it makes, on the fresh device
/// every test gets; its application delivers pushes from the device's push centre.
class AppTest : public testing_support::MainLoopTest {
protected:
    /// Every service host points at a loopback port where nothing listens, so no test can
    /// reach beyond this machine; tests that serve replies point the hosts at their server.
    /// The weather-map engines' hosts point at the demo's tile and weather-data services.
    void SetUp() override;
    void TearDown() override;
    const app::AppContextPtr& context() const { return context_; }
    app::SettingsManager& store() { return context_->store(); }
    /// The context's store, for records a test builds to look their neighbours up in.
    const std::shared_ptr<app::SettingsManager>& catalogue() const { return context_->storePointer(); }
    /// The file the context's user defaults are kept in, in the test's own folder.
    std::filesystem::path userDefaultsFile() const { return tempDir_ / "AppUserDefaults.json"; }
    /// Drops the context and rereads user defaults from the file, as a new process would;
    /// screens made before keep the old one.
    void restartStore();

    app::AppContextPtr context_;

    /// On the real clock unless a test hands it another (`DemoService::setClock`).
    std::unique_ptr<demo::DemoService> engineServices_;
};

}  // namespace app_test
