#include "platform/foundation/Json.hpp"
#include "platform/foundation/JsonLimits.hpp"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/foundation/Log.hpp"
#include "platform/foundation/LogExcerpt.hpp"

namespace platform::json {
namespace {

/// The library's own document builder with a bound on nesting: opening a container past
/// `kMaxDepth` stops the parse, so no deep value is ever built. (A parse callback would do
/// the same, but the library's callback builder copies every key and value it reports,
/// which made every parse about a third slower.)
class BoundedDomParser : public nlohmann::detail::json_sax_dom_parser<Json> {
public:
    using Base = nlohmann::detail::json_sax_dom_parser<Json>;
    BoundedDomParser(Json& result, std::size_t maxArrayElements, std::size_t maxValues)
        : Base(result, true), maxArrayElements_(maxArrayElements), maxValues_(maxValues) {}

    bool null() { return counted() && Base::null(); }
    bool boolean(bool value) { return counted() && Base::boolean(value); }
    bool number_integer(Json::number_integer_t value) { return counted() && Base::number_integer(value); }
    bool number_unsigned(Json::number_unsigned_t value) { return counted() && Base::number_unsigned(value); }
    bool number_float(Json::number_float_t value, const Json::string_t& text) {
        return counted() && Base::number_float(value, text);
    }
    bool string(Json::string_t& value) { return counted() && Base::string(value); }
    bool binary(Json::binary_t& value) { return counted() && Base::binary(value); }
    bool start_object(std::size_t elements) { return counted() && open(kObject) && Base::start_object(elements); }
    bool start_array(std::size_t elements) { return counted() && open(0) && Base::start_array(elements); }
    bool end_object() {
        counts_.pop_back();
        return Base::end_object();
    }
    bool end_array() {
        counts_.pop_back();
        return Base::end_array();
    }
    bool tooDeep() const { return tooDeep_; }
    bool tooLong() const { return tooLong_; }
    bool tooMany() const { return tooMany_; }

private:
    static constexpr std::size_t kObject = std::numeric_limits<std::size_t>::max();

    bool open(std::size_t count) {
        if (counts_.size() >= kMaxDepth) {
            tooDeep_ = true;
            return false;
        }
        counts_.push_back(count);
        return true;
    }
    // Every value is counted, in all and against the array it stands in, before it is built.
    bool counted() {
        if (++values_ > maxValues_) {
            tooMany_ = true;
            return false;
        }
        if (counts_.empty() || counts_.back() == kObject) return true;
        if (++counts_.back() <= maxArrayElements_) return true;
        tooLong_ = true;
        return false;
    }

    std::size_t maxArrayElements_;
    std::size_t maxValues_;
    std::size_t values_ = 0;
    /// By open container, innermost last: an array's elements so far, or `kObject`.
    std::vector<std::size_t> counts_;
    bool tooDeep_ = false;
    bool tooLong_ = false;
    bool tooMany_ = false;
};

constexpr std::size_t kUnbounded = std::numeric_limits<std::size_t>::max();

// The library reads a NUL byte outside a string as the end of the document and takes
// whatever came before it, so "{}" followed by a NUL and anything at all read as "{}". No JSON
// text holds a NUL byte (within a string it must be escaped), so one is malformed wherever it
// stands.
std::optional<Error> nulByteError(std::string_view text) {
    const auto at = text.find('\0');
    if (at == std::string_view::npos) return std::nullopt;
    return Error{
        kErrorDomain, kErrorNulByte, "A JSON document holds a NUL byte, which no JSON text holds.", {{"byte", at + 1}}};
}

Result<Json> parseWithin(std::string_view text, std::size_t maxArrayElements, std::size_t maxValues) {
    if (auto malformed = nulByteError(text)) return *malformed;
    Json value;
    BoundedDomParser builder(value, maxArrayElements, maxValues);
    try {
        if (Json::sax_parse(text.begin(), text.end(), &builder)) return value;
    } catch (const Json::parse_error& error) {
        // The library's message quotes the token it stopped in, which may be a whole
        // unterminated string of the document.
        return Error{kErrorDomain, error.id, logExcerpt(error.what()), {{"byte", error.byte}}};
    } catch (const Json::exception& error) {
        return Error{kErrorDomain, error.id, error.what(), Json::object()};
    }
    if (builder.tooLong()) return listTooLongError(maxArrayElements);
    if (builder.tooMany()) {
        const std::string why = "A JSON document of more than " + std::to_string(maxValues) + " values was refused.";
        platform::log(why);
        return Error{kErrorDomain, kErrorTooManyValues, why, Json::object()};
    }
    const std::string why =
        "A JSON document nested more than " + std::to_string(kMaxDepth) + " levels deep was refused.";
    platform::log(why);
    return Error{kErrorDomain, kErrorTooDeep, why, Json::object()};
}

}  // namespace

Result<Json> parse(std::string_view text) {
    return parseWithin(text, kUnbounded, kUnbounded);
}

Result<Json> parseBounded(std::string_view text, std::size_t maxArrayElements) {
    return parseWithin(text, maxArrayElements, kUnbounded);
}

Result<Json> parseCounted(std::string_view text, std::size_t maxValues) {
    return parseWithin(text, kUnbounded, maxValues);
}

Error listTooLongError(std::size_t maxArrayElements) {
    const std::string why =
        "A JSON document with a list of more than " + std::to_string(maxArrayElements) + " elements was refused.";
    platform::log(why);
    return Error{kErrorDomain, kErrorTooManyElements, why, Json::object()};
}

namespace {
constexpr std::size_t kWatchedObject = std::numeric_limits<std::size_t>::max();
}  // namespace

bool ListLengthWatch::accept(std::string_view piece) {
    for (std::size_t i = 0; i < piece.size() && !tooLong_ && !ended_; ++i) read(piece[i]);
    return !tooLong_;
}

void ListLengthWatch::read(char c) {
    if (inString_) {
        if (escaped_) {
            escaped_ = false;
        } else if (c == '\\') {
            escaped_ = true;
        } else if (c == '"') {
            inString_ = false;
        }
        return;
    }
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') return;
    if (c == '\0') {
        ended_ = true;
        return;
    }
    if (awaitingElement_ && c != ']') countElement();
    awaitingElement_ = false;
    switch (c) {
        case '"':
            inString_ = true;
            break;
        case '[':
        case '{':
            if (untracked_ > 0 || open_.size() >= kMaxDepth) {
                ++untracked_;
            } else {
                open_.push_back(c == '[' ? 0 : kWatchedObject);
                awaitingElement_ = c == '[';
            }
            break;
        case ']':
        case '}':
            if (untracked_ > 0) {
                --untracked_;
            } else if (!open_.empty()) {
                open_.pop_back();
            }
            break;
        case ',':
            awaitingElement_ = untracked_ == 0 && !open_.empty() && open_.back() != kWatchedObject;
            break;
        default:
            break;
    }
}

void ListLengthWatch::countElement() {
    // Only set with a watched array innermost.
    if (++open_.back() > maxArrayElements_) tooLong_ = true;
}

bool has(const Json& object, std::string_view key) {
    return object.is_object() && object.find(key) != object.end();
}

bool hasValue(const Json& object, std::string_view key) {
    if (!object.is_object()) return false;
    auto it = object.find(key);
    return it != object.end() && !it->is_null();
}

const Json& at(const Json& object, std::string_view key) {
    static const Json null;
    if (!object.is_object()) return null;
    auto it = object.find(key);
    return it == object.end() ? null : *it;
}

namespace {
/// 2^53: from here on a double cannot hold every whole number.
constexpr double kExactIntegerLimit = 9007199254740992.0;
}  // namespace

// A value outside the signed 64-bit range is no integer: it would come back negative.
std::optional<std::int64_t> integer(const Json& value) {
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
        return static_cast<std::int64_t>(v);
    }
    if (value.is_number_integer()) return value.get<std::int64_t>();
    if (value.is_number_float()) {
        double d = value.get<double>();
        if (!std::isfinite(d) || std::fabs(d) > 9.2e18) return std::nullopt;
        return static_cast<std::int64_t>(d);
    }
    if (value.is_string()) {
        const std::string& s = value.get_ref<const std::string&>();
        if (s.empty()) return std::nullopt;
        errno = 0;
        char* end = nullptr;
        long long v = std::strtoll(s.c_str(), &end, 10);
        if (errno != 0 || end == s.c_str()) return std::nullopt;
        while (*end == ' ') ++end;
        if (*end != '\0') return std::nullopt;
        return v;
    }
    return std::nullopt;
}

std::optional<double> number(const Json& value) {
    if (value.is_number()) return value.get<double>();
    if (value.is_string()) {
        const std::string& s = value.get_ref<const std::string&>();
        if (s.empty()) return std::nullopt;
        char* end = nullptr;
        double v = std::strtod(s.c_str(), &end);
        if (end == s.c_str()) return std::nullopt;
        while (*end == ' ') ++end;
        if (*end != '\0' || !std::isfinite(v)) return std::nullopt;
        return v;
    }
    return std::nullopt;
}

// Ids are numbers in some replies and texts in others, and are sent back as text: an
// unsigned value keeps every digit, and a whole number read inexactly gives nothing.
std::optional<std::string> string(const Json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number_unsigned()) return std::to_string(value.get<std::uint64_t>());
    if (value.is_number_integer()) return std::to_string(value.get<std::int64_t>());
    // A whole number too large for 64 bits was read as a double and has lost its last
    // digits: as an id it would name another record.
    if (value.is_number_float()) {
        const double d = value.get<double>();
        if (std::isfinite(d) && std::fabs(d) >= kExactIntegerLimit && d == std::trunc(d)) return std::nullopt;
    }
    if (value.is_number()) return value.dump();
    return std::nullopt;
}

std::optional<bool> boolean(const Json& value) {
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_number()) return value.get<double>() != 0.0;
    if (value.is_string()) {
        const std::string& s = value.get_ref<const std::string&>();
        if (s == "true" || s == "TRUE" || s == "yes" || s == "YES" || s == "1") return true;
        if (s == "false" || s == "FALSE" || s == "no" || s == "NO" || s == "0") return false;
    }
    return std::nullopt;
}

std::int64_t integerOr(const Json& object, std::string_view key, std::int64_t fallback) {
    return integer(at(object, key)).value_or(fallback);
}

std::string stringOr(const Json& object, std::string_view key, std::string fallback) {
    auto s = string(at(object, key));
    return s ? *s : std::move(fallback);
}

}  // namespace platform::json
