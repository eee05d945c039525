#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace app {

/// A text field that keeps a JSON null the service sent, apart from a missing value: the
/// station's town and state are "no place" when null, missing or empty, while a stored
/// station record must read back with the same nulls.
class NullableText {
public:
    NullableText() = default;
    NullableText(std::string text) : state_(State::Text), text_(std::move(text)) {}
    NullableText(const char* text) : NullableText(std::string(text)) {}
    static NullableText null() {
        NullableText value;
        value.state_ = State::Null;
        return value;
    }

    bool isSet() const { return state_ != State::Unset; }
    bool isNull() const { return state_ == State::Null; }
    /// The text; nothing when unset or null.
    std::optional<std::string> text() const {
        return state_ == State::Text ? std::optional<std::string>(text_) : std::nullopt;
    }
    std::string textOr(std::string fallback = {}) const { return state_ == State::Text ? text_ : fallback; }
    /// Unset, null or "".
    bool isBlank() const { return state_ != State::Text || text_.empty(); }
    /// Null for null and unset, the text otherwise.
    nlohmann::json json() const { return state_ == State::Text ? nlohmann::json(text_) : nlohmann::json(); }

    bool operator==(const NullableText&) const = default;

private:
    enum class State { Unset, Null, Text };
    State state_ = State::Unset;
    std::string text_;
};

}  // namespace app
