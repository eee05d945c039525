#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/foundation/Date.hpp"

namespace engine {

/// What an object's parser gets besides its element: the manager's date formatter (locale
/// "en_US_POSIX", the family's pattern; null for families without dates).
class GeoObjectParsingContext {
public:
    explicit GeoObjectParsingContext(std::shared_ptr<const platform::DateFormatter> dateFormatter)
        : dateFormatter_(std::move(dateFormatter)) {}
    const platform::DateFormatter* dateFormatter() const { return dateFormatter_.get(); }
    /// The formatter's reading of `text`, remembered for the rest of the document: a feed's
    /// features share a handful of times, and each reading costs the calendar a lot.
    std::optional<platform::Date> parseDate(std::string_view text) {
        if (!dateFormatter_) return std::nullopt;
        if (auto known = dates_.find(text); known != dates_.end()) return known->second;
        if (dates_.size() >= kRememberedDates) dates_.clear();
        std::string key(text);
        auto date = dateFormatter_->parse(key);
        return dates_.emplace(std::move(key), date).first->second;
    }
    /// `read(text)`, a time in seconds since 1970 read without the formatter, remembered as
    /// the formatter's readings are: a feed's features share a handful of times, and reading
    /// one takes a third of its feature's time.
    template <class Read>
    double rememberedSeconds(std::string_view text, const Read& read) {
        if (auto known = seconds_.find(text); known != seconds_.end()) return known->second;
        if (seconds_.size() >= kRememberedDates) seconds_.clear();
        const double seconds = read(text);
        seconds_.emplace(std::string(text), seconds);
        return seconds;
    }

private:
    static constexpr std::size_t kRememberedDates = 4096;
    std::shared_ptr<const platform::DateFormatter> dateFormatter_;
    // Looked up by the text's view, so a known text costs no copy.
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    std::unordered_map<std::string, std::optional<platform::Date>, TextHash, std::equal_to<>> dates_;
    std::unordered_map<std::string, double, TextHash, std::equal_to<>> seconds_;
};

}  // namespace engine
