#pragma once

#include <memory>
#include <optional>
#include <string>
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
    std::optional<platform::Date> parseDate(const std::string& text) {
        if (!dateFormatter_) return std::nullopt;
        if (auto known = dates_.find(text); known != dates_.end()) return known->second;
        if (dates_.size() >= kRememberedDates) dates_.clear();
        return dates_.emplace(text, dateFormatter_->parse(text)).first->second;
    }

private:
    static constexpr std::size_t kRememberedDates = 4096;
    std::shared_ptr<const platform::DateFormatter> dateFormatter_;
    std::unordered_map<std::string, std::optional<platform::Date>> dates_;
};

}  // namespace engine
