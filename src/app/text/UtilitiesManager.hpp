#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Date.hpp"

namespace app {

/// Reads an article date, "yyyy-MM-dd HH:mm:ss" (POSIX locale, the device's zone); nothing
/// when the whole text does not match. Any thread: each thread keeps a reader of its own,
/// made again when the device's zone changes (ICU formatters are costly to make).
std::optional<platform::Date> articleDateFromString(const std::string& text);

/// The article date reader and byline formatter. The app's context holds one, so its byline
/// formatters are made once per context, in the locale and zone of their first use. Main
/// thread only.
class UtilitiesManager {
public:
    std::optional<platform::Date> dateForArticleDetailFromString(const std::string& text) const {
        return articleDateFromString(text);
    }
    /// "MMMM d, h:mm a" in the device's locale and zone, e.g. "March 4, 9:05 AM"; "" for no date.
    std::string formattedStringForArticleDetailDate(const std::optional<platform::Date>& date);

    /// The locale the byline uses.
    static std::string deviceLocale();

private:
    std::unique_ptr<platform::DateFormatter> monthFormatter_;
    std::unique_ptr<platform::DateFormatter> dayAndTimeFormatter_;
};

}  // namespace app
