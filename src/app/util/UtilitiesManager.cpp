/*
 * Turns article date text into a date and a date into byline text through one shared manager. Its
 * formatters are built on first use and then kept, so a changed locale takes effect only after
 * `resetSharedManager`.
 */
#include "app/util/UtilitiesManager.hpp"

#include <cstdlib>

namespace app {

UtilitiesManager& UtilitiesManager::sharedManager() {
    static UtilitiesManager manager;
    return manager;
}

void UtilitiesManager::resetSharedManager() {
    auto& manager = sharedManager();
    manager.articleDateReader_.reset();
    manager.monthFormatter_.reset();
    manager.dayAndTimeFormatter_.reset();
}

std::string UtilitiesManager::deviceLocale() {
    // LANG looks like "en_US.UTF-8"; ICU wants the part before the encoding.
    const char* lang = std::getenv("LANG");
    std::string locale = lang ? lang : "";
    // Without a dot, `find` gives `npos` and the whole name is kept.
    locale = locale.substr(0, locale.find('.'));
    // "C" and "POSIX" name no language or region, so they fall back like an unset variable.
    if (locale.empty() || locale == "C" || locale == "POSIX") return "en_US";
    return locale;
}

std::optional<platform::Date> UtilitiesManager::dateForArticleDetailFromString(const std::string& text) {
    // The fixed POSIX locale keeps parsing independent of the device's language.
    if (!articleDateReader_)
        articleDateReader_ = std::make_unique<platform::DateFormatter>("yyyy-MM-dd HH:mm:ss", "en_US_POSIX");
    return articleDateReader_->parse(text);
}

std::string UtilitiesManager::formattedStringForArticleDetailDate(const std::optional<platform::Date>& date) {
    if (!date) return "";
    if (!monthFormatter_) monthFormatter_ = std::make_unique<platform::DateFormatter>("MMMM", deviceLocale());
    if (!dayAndTimeFormatter_)
        dayAndTimeFormatter_ = std::make_unique<platform::DateFormatter>("d, h:mm a", deviceLocale());
    return monthFormatter_->format(*date) + " " + dayAndTimeFormatter_->format(*date);
}

}  // namespace app
