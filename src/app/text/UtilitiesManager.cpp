/*
 * Parses article dates with a cached fixed-format reader and writes byline dates with two
 * formatters made on first use. The reader follows changes of the device's zone, while the byline
 * formatters stay as they were first made.
 */
#include "app/text/UtilitiesManager.hpp"

#include "platform/foundation/TimeLocale.hpp"

namespace app {

std::optional<platform::Date> articleDateFromString(const std::string& text) {
    struct Reader {
        std::string zone;
        std::unique_ptr<platform::DateFormatter> formatter;
    };
    thread_local Reader reader;
    auto zone = platform::TimeZone::local();
    // A formatter keeps the zone it was built with, so the zone's id is remembered beside it and
    // compared on each call; without that, dates parsed after a zone change would be off by the
    // difference.
    if (!reader.formatter || reader.zone != zone.id()) {
        reader.zone = zone.id();
        reader.formatter = std::make_unique<platform::DateFormatter>("yyyy-MM-dd HH:mm:ss", "en_US_POSIX", zone);
    }
    return reader.formatter->parse(text);
}

std::string UtilitiesManager::deviceLocale() {
    return platform::timeLocale();
}

std::string UtilitiesManager::formattedStringForArticleDetailDate(const std::optional<platform::Date>& date) {
    if (!date) return "";
    if (!monthFormatter_) monthFormatter_ = std::make_unique<platform::DateFormatter>("MMMM", deviceLocale());
    if (!dayAndTimeFormatter_)
        dayAndTimeFormatter_ = std::make_unique<platform::DateFormatter>("d, h:mm a", deviceLocale());
    return monthFormatter_->format(*date) + " " + dayAndTimeFormatter_->format(*date);
}

}  // namespace app
