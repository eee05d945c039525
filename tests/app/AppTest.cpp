#include "AppTest.hpp"

#include "app/AdManager.hpp"
#include "app/util/UtilitiesManager.hpp"
#include "platform/ads/BannerCreative.hpp"
#include "platform/ads/NativeAdsService.hpp"
#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/UserDefaults.hpp"
#include "platform/push/PushCenter.hpp"
#include "platform/ui/AlertView.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/SystemIntents.hpp"
#include "support/LoopbackServer.hpp"

namespace app_test {

namespace {
const char* const kHostKeys[] = {app::info::kNewsServiceProductionURL, app::info::kNewsServiceReviewURL,
                                 app::info::kNewsServiceDevelopmentURL, app::info::kAppStoreLookupURL,
                                 platform::ads::kAdServerInfoKey};
}

void AppTest::resetProcessState() {
    for (auto& alert : platform::ui::AlertView::visibleAlerts())
        alert->dismissWithClickedButtonIndex(alert->cancelButtonIndex(), false);
    platform::ui::Application::shared().reset();
    platform::push::PushCenter::shared().reset();
    platform::ui::Screen::main().reset();
    platform::ui::SystemIntents::shared().reset();
    // The station load starts the native-ads service and its pool.
    app::AdManager::resetSharedInstance();
    platform::ads::NativeAdsService::shared().reset();
    app::SettingsManager::resetSharedManager();
    app::UtilitiesManager::resetSharedManager();
}

void AppTest::SetUp() {
    MainLoopTest::SetUp();
    auto nowhere = "http://127.0.0.1:" + std::to_string(testing_support::unusedLoopbackPort());
    for (const char* key : kHostKeys) platform::Bundle::main().setInfoOverride(key, nowhere);
    resetProcessState();
}

void AppTest::TearDown() {
    resetProcessState();
    for (const char* key : kHostKeys) platform::Bundle::main().setInfoOverride(key, nullptr);
    MainLoopTest::TearDown();
}

void AppTest::restartStore() {
    platform::UserDefaults::standard().synchronize();
    platform::UserDefaults::standard().reload();
    app::SettingsManager::resetSharedManager();
}

}  // namespace app_test
