#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Date.hpp"

namespace app {

/// The article date reader and byline formatter, each made once and reused (main thread).
class UtilitiesManager {
public:
    static UtilitiesManager& sharedManager();
    /// Drops the formatters, which keep the zone and locale they were made in (tests).
    static void resetSharedManager();

    /// Reads "yyyy-MM-dd HH:mm:ss" (POSIX locale, the device's zone); nothing when the whole
    /// text does not match.
    std::optional<platform::Date> dateForArticleDetailFromString(const std::string& text);
    /// "MMMM d, h:mm a" in the device's locale and zone, e.g. "March 4, 9:05 AM"; "" for no date.
    std::string formattedStringForArticleDetailDate(const std::optional<platform::Date>& date);

    /// The locale the byline uses.
    static std::string deviceLocale();

private:
    std::unique_ptr<platform::DateFormatter> articleDateReader_;
    std::unique_ptr<platform::DateFormatter> monthFormatter_;
    std::unique_ptr<platform::DateFormatter> dayAndTimeFormatter_;
};

}  // namespace app
