#include "engine/geodata/GmlElement.hpp"

#include <charconv>
#include <cmath>

namespace engine {

namespace {

std::string_view numberStart(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r')) ++i;
    text.remove_prefix(i);
    if (!text.empty() && text[0] == '+') text.remove_prefix(1);
    return text;
}

}  // namespace

std::optional<std::string_view> GmlElement::attribute(std::string_view name) const {
    for (const auto& [key, value] : attributes_)
        if (key == name) return std::string_view(value);
    return std::nullopt;
}

const GmlElement* GmlElement::child(std::string_view name) const {
    for (const GmlElement* c = firstChild_; c; c = c->nextSibling_)
        if (c->name_ == name) return c;
    return nullptr;
}

float GmlElement::leadingFloat(std::string_view text) {
    text = numberStart(text);
    float value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    (void)end;
    if (error != std::errc() || !std::isfinite(value)) return 0;
    return value;
}

std::int32_t GmlElement::leadingInt(std::string_view text) {
    text = numberStart(text);
    long long value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    (void)end;
    if (error == std::errc::result_out_of_range) {
        return text.starts_with('-') ? INT32_MIN : INT32_MAX;
    }
    if (error != std::errc()) return 0;
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<std::int32_t>(value);
}

void GmlElement::reset(std::string_view name, GmlElement* parent) {
    name_.assign(name);
    text_.clear();
    attributes_.clear();
    parent_ = parent;
    firstChild_ = lastChild_ = nextSibling_ = nullptr;
}

}  // namespace engine
