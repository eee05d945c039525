#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/forecast/ForecastText.hpp"
#include "platform/xml/XmlParser.hpp"

// How the forecast readers take values from a start tag's attributes.
namespace engine::forecast_attributes {

/// The attribute's own text; none when the tag has no such attribute.
inline std::optional<std::string> text(const platform::xml::XmlAttributes& attributes, std::string_view name) {
    const auto value = attributes.value(name);
    if (!value) return std::nullopt;
    return std::string(*value);
}

/// The attribute's leading integer; 0 when missing.
inline int integer(const platform::xml::XmlAttributes& attributes, std::string_view name) {
    return forecast_text::intValue(attributes.value(name).value_or(std::string_view{}));
}

/// The attribute's leading number; 0 when missing.
inline float number(const platform::xml::XmlAttributes& attributes, std::string_view name) {
    return forecast_text::floatValue(attributes.value(name).value_or(std::string_view{}));
}

}  // namespace engine::forecast_attributes
