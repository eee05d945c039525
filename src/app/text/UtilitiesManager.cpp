#include "app/text/UtilitiesManager.hpp"

#include <cstdlib>

#include "platform/foundation/TimeLocale.hpp"

namespace app {

namespace {

// The device's zone as the process was told it; a reader made under another zone is stale.
std::string zoneSetting() {
    const char* zone = std::getenv("TZ");
    return zone ? zone : "";
}

}  // namespace

std::optional<platform::Date> articleDateFromString(const std::string& text) {
    struct Reader {
        std::string zone;
        std::unique_ptr<platform::DateFormatter> formatter;
    };
    thread_local Reader reader;
    if (!reader.formatter || reader.zone != zoneSetting()) {
        reader.zone = zoneSetting();
        reader.formatter = std::make_unique<platform::DateFormatter>("yyyy-MM-dd HH:mm:ss", "en_US_POSIX");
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
