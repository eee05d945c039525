#include "platform/foundation/Json.hpp"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "platform/foundation/Log.hpp"

namespace platform::json {
namespace {

/// The library's own document builder with a bound on nesting: opening a container past
/// `kMaxDepth` stops the parse, so no deep value is ever built. (A parse callback would do
/// the same, but the library's callback builder copies every key and value it reports,
/// which made every parse about a third slower.)
class BoundedDomParser : public nlohmann::detail::json_sax_dom_parser<Json> {
public:
    explicit BoundedDomParser(Json& result) : json_sax_dom_parser(result, true) {}

    bool start_object(std::size_t elements) { return open() && json_sax_dom_parser::start_object(elements); }
    bool start_array(std::size_t elements) { return open() && json_sax_dom_parser::start_array(elements); }
    bool end_object() {
        --depth_;
        return json_sax_dom_parser::end_object();
    }
    bool end_array() {
        --depth_;
        return json_sax_dom_parser::end_array();
    }
    bool tooDeep() const { return tooDeep_; }

private:
    bool open() {
        if (depth_ >= kMaxDepth) {
            tooDeep_ = true;
            return false;
        }
        ++depth_;
        return true;
    }

    std::size_t depth_ = 0;
    bool tooDeep_ = false;
};

}  // namespace

Result<Json> parse(std::string_view text) {
    Json value;
    BoundedDomParser builder(value);
    try {
        if (Json::sax_parse(text.begin(), text.end(), &builder)) return value;
    } catch (const Json::parse_error& error) {
        return Error{kErrorDomain, error.id, error.what(), {{"byte", error.byte}}};
    } catch (const Json::exception& error) {
        return Error{kErrorDomain, error.id, error.what(), Json::object()};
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
