#include "AppTest.hpp"

#include "platform/foundation/UserDefaults.hpp"

namespace app_test {

void AppTest::restartStore() {
    platform::UserDefaults::standard().synchronize();
    platform::UserDefaults::standard().reload();
    app::SettingsManager::resetSharedManager();
}

}  // namespace app_test
