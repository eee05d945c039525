#include "engine/geodata/GmlElement.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

std::string_view numberStart(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r')) ++i;
    text.remove_prefix(i);
    if (!text.empty() && text[0] == '+') text.remove_prefix(1);
    return text;
}

constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr double kInversePowersOfTen[] = {1e-0,  1e-1,  1e-2,  1e-3,  1e-4,  1e-5,  1e-6,  1e-7,
                                          1e-8,  1e-9,  1e-10, 1e-11, 1e-12, 1e-13, 1e-14, 1e-15,
                                          1e-16, 1e-17, 1e-18, 1e-19, 1e-20, 1e-21, 1e-22};

// The double's bits below a float's precision, and their pattern halfway between two floats.
// The values read here stay within the float's normal range, where that holds.
constexpr std::uint64_t kBelowFloat = (std::uint64_t{1} << 29) - 1;
constexpr std::uint64_t kHalfwayBetweenFloats = std::uint64_t{1} << 28;

std::uint64_t bitsBelowFloat(double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits & kBelowFloat;
}

// A coordinate list is millions of plain decimals ("-99.123456"), which this reads without
// the general reader. Up to 19 digits make an exact integer m; below 2^53 and with k <= 22
// decimals, both m and 10^k are exact doubles.
//
// Fast: m * 10^-k is within 2^-52 (relative) of the decimal, two double units at most. A
// float rounds the same from anywhere within that distance unless a point halfway between
// two floats lies near, so a product more than four units away from such a point rounds to
// the float nearest the decimal (what from_chars answers).
// Exact: m / 10^k is one correctly rounded division, the double nearest the decimal, and
// rounds to the nearest float unless it lies exactly halfway (where the decimal may lie on
// either side).
// Those, and every other form (an exponent, more digits, "inf", "nan", no digits), are left
// to from_chars.
bool readPlainDecimal(std::string_view text, float& out) {
    const char* p = text.data();
    const char* const end = p + text.size();
    const bool negative = p != end && *p == '-';
    if (negative) ++p;
    std::uint64_t mantissa = 0;  // wraps past 19 digits, which are refused below
    int digits = 0;
    int decimals = 0;
    for (; p != end && static_cast<unsigned>(*p - '0') < 10; ++p, ++digits)
        mantissa = mantissa * 10 + unsigned(*p - '0');
    if (p != end && *p == '.')
        for (++p; p != end && static_cast<unsigned>(*p - '0') < 10; ++p, ++digits, ++decimals)
            mantissa = mantissa * 10 + unsigned(*p - '0');
    if (digits == 0 || digits > 19 || decimals > 22 || mantissa > (std::uint64_t{1} << 53)) return false;
    if (p != end && (*p == 'e' || *p == 'E')) return false;
    double value = static_cast<double>(mantissa) * kInversePowersOfTen[decimals];
    const std::uint64_t below = bitsBelowFloat(value);
    if (below - (kHalfwayBetweenFloats - 4) <= 8) {
        value = static_cast<double>(mantissa) / kPowersOfTen[decimals];
        if (bitsBelowFloat(value) == kHalfwayBetweenFloats) return false;
    }
    const auto rounded = static_cast<float>(value);
    out = negative ? -rounded : rounded;
    return true;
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
    if (readPlainDecimal(text, value)) return value;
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
    readsVertices_ = false;
    vertices_.clear();
    carry_.clear();
    value_ = 0;
    longitude_ = 0;
}

void GmlElement::startText() {
    if (name_ != "gml:coordinates" || attribute("cs") != kGmlValueSeparator) return;
    const std::string_view ts = attribute("ts").value_or(kGmlTupleSeparator);
    readsVertices_ = ts.empty() || ts == kGmlTupleSeparator;
}

// The list is read as its pieces arrive, as the whole text would be: split at every tuple
// separator, then at the value separators, the first two values read. A value cut at the
// end of a piece waits in `carry_` for the rest.
void GmlElement::appendText(std::string_view text) {
    if (!readsVertices_) {
        text_.append(text);
        return;
    }
    constexpr char kValue = kGmlValueSeparator[0], kTuple = kGmlTupleSeparator[0];
    while (!text.empty()) {
        std::size_t end = 0;
        while (end < text.size() && text[end] != kValue && text[end] != kTuple) ++end;
        if (end == text.size()) {
            if (value_ < 2) carry_.append(text);
            return;
        }
        endValue(text.substr(0, end), text[end] == kTuple);
        text.remove_prefix(end + 1);
    }
}

void GmlElement::finishText() {
    if (readsVertices_) endValue({}, true);
}

void GmlElement::endValue(std::string_view piece, bool tupleEnds) {
    if (value_ == 0 && tupleEnds) {
        carry_.clear();  // a tuple of one value adds nothing
        return;
    }
    if (value_ < 2) {
        float number = 0;
        if (carry_.empty()) {
            number = leadingFloat(piece);
        } else {
            carry_.append(piece);
            number = leadingFloat(carry_);
            carry_.clear();
        }
        if (value_ == 0)
            longitude_ = number;
        else
            vertices_.push_back({number, longitude_});
    }
    value_ = tupleEnds ? 0 : static_cast<std::uint8_t>(std::min(value_ + 1, 2));
}

}  // namespace engine
