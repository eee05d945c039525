/*
 * Forces a fixed language order into both the stored settings and the running device, then reports
 * it in an alert that is returned to the caller.
 */
#include "engine/foundation/localization/KZJPreferredLanguagesAlert.hpp"

#include <string>
#include <vector>

#include "engine/foundation/localization/KZJLocalization.hpp"
#include "platform/foundation/Device.hpp"
#include "platform/foundation/UserDefaults.hpp"
#include "platform/ui/AlertView.hpp"

namespace engine {

std::shared_ptr<platform::ui::AlertView> showPreferredLanguagesOverrideAlert(platform::UserDefaults& defaults) {
    const std::vector<std::string> languages = {"fr", "es", "en"};
    defaults.setObject("AppleLanguages", languages);
    auto& device = platform::Device::current();
    device.setPreferredLanguages(languages);
    std::string joined;
    // The list is read back from the device rather than taken from the constant, so the alert
    // shows what the device now reports.
    for (const auto& language : device.preferredLanguages()) joined += (joined.empty() ? "" : ", ") + language;
    auto alert = platform::ui::AlertView::create("WARNING", "device preferred languages forced to\n" + joined, {},
                                                 KZJLocalization::localizedString("button_ok"));
    alert->show();
    return alert;
}

}  // namespace engine
