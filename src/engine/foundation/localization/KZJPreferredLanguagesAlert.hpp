#pragma once

#include <memory>

namespace platform {
class UserDefaults;
}
namespace platform::ui {
class AlertView;
}

namespace engine {

/// Diagnostic for the about screen's debug tools: forces the preferred languages to "fr",
/// "es", "en" (stored as "AppleLanguages" in `defaults` and applied to the device) and shows
/// the "WARNING" alert listing them. Main thread.
std::shared_ptr<platform::ui::AlertView> showPreferredLanguagesOverrideAlert(platform::UserDefaults& defaults);

}  // namespace engine
