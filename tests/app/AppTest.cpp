#include "AppTest.hpp"

#include "app/ads/AdManager.hpp"
#include "platform/ads/BannerCreative.hpp"
#include "platform/ads/NativeAdsService.hpp"
#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/UserDefaults.hpp"
#include "support/LoopbackServer.hpp"

namespace app_test {

namespace {
const char* const kHostKeys[] = {app::info::kNewsServiceProductionURL, app::info::kNewsServiceReviewURL,
                                 app::info::kNewsServiceDevelopmentURL, app::info::kAppStoreLookupURL,
                                 platform::ads::kAdServerInfoKey};
}

void AppTest::SetUp() {
    MainLoopTest::SetUp();
    auto nowhere = "http://127.0.0.1:" + std::to_string(testing_support::unusedLoopbackPort());
    for (const char* key : kHostKeys) platform::Bundle::main().setInfoOverride(key, nowhere);
    app::SettingsManager::resetSharedManager();
}

void AppTest::TearDown() {
    // The station load starts the native-ads service and its pool; the next test starts afresh.
    app::AdManager::resetSharedInstance();
    platform::ads::NativeAdsService::shared().reset();
    app::SettingsManager::resetSharedManager();
    for (const char* key : kHostKeys) platform::Bundle::main().setInfoOverride(key, nullptr);
    MainLoopTest::TearDown();
}

void AppTest::restartStore() {
    platform::UserDefaults::standard().synchronize();
    platform::UserDefaults::standard().reload();
    app::SettingsManager::resetSharedManager();
}

}  // namespace app_test
