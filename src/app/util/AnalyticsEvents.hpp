#pragma once

#include <optional>
#include <string>

namespace app::analytics {

/// Sends an app-analytics event through the default tracker; nothing while analytics is not
/// configured.
void sendEvent(const std::string& category, const std::string& action, const std::string& label,
               std::optional<double> value = std::nullopt);
/// Sets the default tracker's screen name and sends a screen view; nothing without a tracker.
void sendScreenView(const std::string& screenName);

}  // namespace app::analytics
