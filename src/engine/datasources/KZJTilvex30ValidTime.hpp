#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "platform/foundation/Json.hpp"

namespace engine {

/// One frame of a tile-service layer: its cipher ("c"), iteration (first of "i", "0" when
/// empty) and time stamp ("t", "yyyyMMddHHmmss" UTC), which is the frame's version.
class KZJTilvex30ValidTime {
public:
    KZJTilvex30ValidTime() = default;
    explicit KZJTilvex30ValidTime(const platform::Json& dictionary);

    const std::optional<std::string>& timeStamp() const { return timeStamp_; }
    /// Fills "{c}", "{v}" and "{i}"; a placeholder without a value stays.
    void replacePlaceholdersInString(std::string& text) const;
    static std::string placeholderOf(const std::string& name) { return "{" + name + "}"; }
    std::string description() const { return " (" + timeStamp_.value_or("") + ")"; }
    std::size_t size() const;

private:
    std::optional<std::string> cipher_;
    std::optional<std::string> iteration_;
    std::optional<std::string> timeStamp_;
};

}  // namespace engine
