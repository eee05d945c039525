#include "app/text/UtilitiesManager.hpp"

#include "platform/foundation/TimeLocale.hpp"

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
    return platform::timeLocale();
}

std::optional<platform::Date> UtilitiesManager::dateForArticleDetailFromString(const std::string& text) {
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
