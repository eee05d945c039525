#pragma once

#include <optional>
#include <string>

namespace engine {

/// A weather alert; start and end times as "yy:MM:dd:HH:mm:ss" in GMT.
class KZJAlertForecast {
public:
    static constexpr const char* kClassName = "KZJAlertForecast";

    using Text = std::optional<std::string>;

    Text alertType, alertHeadline, alertStartTime, alertEndTime, alertMessage;

    /// A GMT time text in the device's zone and locale, 12- or 24-hour; empty when it
    /// cannot be read.
    static std::string formatDate(const Text& text);
    std::string formatedStartTime() const { return formatDate(alertStartTime); }
    std::string formatedEndTime() const { return formatDate(alertEndTime); }
    /// 1 advisory, 0 statement, 3 warning, 2 watch, searched in that order; 1 otherwise.
    int messageType() const;
};

}  // namespace engine
