/*
 * Turns single JSON values into the typed fields of the records and back. The readers answer a
 * missing or unfit value with an unset field or 0 instead of an error, and the put overloads leave
 * unset fields out, so absence survives a write and a read.
 */
#include "app/model/JsonFields.hpp"

#include <limits>

#include "platform/foundation/Json.hpp"

namespace app::fields {

std::optional<std::string> text(const nlohmann::json& object, std::string_view key) {
    const auto& value = platform::json::at(object, key);
    if (value.is_null()) return std::nullopt;
    return platform::json::string(value);
}

NullableText nullableText(const nlohmann::json& object, std::string_view key) {
    if (!platform::json::has(object, key)) return {};
    const auto& value = platform::json::at(object, key);
    if (value.is_null()) return NullableText::null();
    // A present value that yields no text ends up unset, the same as an absent key; only a real
    // null becomes null().
    if (auto t = platform::json::string(value)) return NullableText(*t);
    return {};
}

std::int32_t int32(const nlohmann::json& object, std::string_view key) {
    auto value = platform::json::integer(platform::json::at(object, key));
    // The range is checked before the cast, so 2147483648 gives 0 instead of a wrapped negative
    // number.
    if (!value || *value < std::numeric_limits<std::int32_t>::min() ||
        *value > std::numeric_limits<std::int32_t>::max())
        return 0;
    return static_cast<std::int32_t>(*value);
}

void put(nlohmann::json& object, const char* key, const std::optional<std::string>& value) {
    if (value) object[key] = *value;
}

void put(nlohmann::json& object, const char* key, const NullableText& value) {
    // Null counts as set, so it is written as a JSON null and nullableText can tell it from a
    // missing key.
    if (value.isSet()) object[key] = value.json();
}

void put(nlohmann::json& object, const char* key, const std::optional<platform::Date>& value) {
    if (value) object[key] = dateJson(*value);
}

nlohmann::json dateJson(platform::Date date) {
    return {{"$date", platform::secondsSince1970(date)}};
}

std::optional<platform::Date> dateFromJson(const nlohmann::json& value) {
    const auto& seconds = platform::json::at(value, "$date");
    if (!seconds.is_number()) return std::nullopt;
    return platform::representableDate(seconds.get<double>());
}

std::string describe(const std::optional<std::string>& value) {
    return value ? *value : "nil";
}

std::string describe(const NullableText& value) {
    if (value.isNull()) return "<null>";
    return value.isSet() ? value.textOr() : "nil";
}

}  // namespace app::fields
