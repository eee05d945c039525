#pragma once

#include "app/util/SettingsManager.hpp"
#include "support/MainLoopTest.hpp"

namespace app_test {

/// A main-loop test with a fresh settings store over the test's own user defaults.
class AppTest : public testing_support::MainLoopTest {
protected:
    void SetUp() override {
        MainLoopTest::SetUp();
        app::SettingsManager::resetSharedManager();
    }
    void TearDown() override {
        app::SettingsManager::resetSharedManager();
        MainLoopTest::TearDown();
    }
    app::SettingsManager& store() { return app::SettingsManager::sharedManager(); }
    /// Drops the store and rereads user defaults from the file, as a new process would.
    void restartStore();
};

}  // namespace app_test
