#include "platform/foundation/Json.hpp"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "platform/foundation/Log.hpp"

namespace platform::json {

Result<Json> parse(std::string_view text) {
    // The parser itself keeps its nesting on the heap; the callback drops anything opened
    // past the bound (so no deep value is ever built) and remembers that it did.
    bool tooDeep = false;
    auto bound = [&tooDeep](int depth, Json::parse_event_t event, Json&) {
        const bool opens = event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start;
        if (opens && static_cast<std::size_t>(depth) >= kMaxDepth) tooDeep = true;
        return !tooDeep;
    };
    try {
        Json value = Json::parse(text.begin(), text.end(), bound);
        if (!tooDeep) return value;
    } catch (const Json::parse_error& error) {
        if (!tooDeep) return Error{kErrorDomain, error.id, error.what(), {{"byte", error.byte}}};
    } catch (const Json::exception& error) {
        if (!tooDeep) return Error{kErrorDomain, error.id, error.what(), Json::object()};
    }
    const std::string why =
        "A JSON document nested more than " + std::to_string(kMaxDepth) + " levels deep was refused.";
    platform::log(why);
    return Error{kErrorDomain, kErrorTooDeep, why, Json::object()};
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

std::optional<std::int64_t> integer(const Json& value) {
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

std::optional<std::string> string(const Json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number_integer()) return std::to_string(value.get<std::int64_t>());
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
