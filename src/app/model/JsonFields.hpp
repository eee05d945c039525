#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "app/model/NullableText.hpp"
#include "platform/foundation/Date.hpp"

/// How the records read the service's JSON and write their dictionary and archive forms.
namespace app::fields {

/// Text of a string or a number under `key`; nothing for null, absent or other kinds.
std::optional<std::string> text(const nlohmann::json& object, std::string_view key);
/// Like `text`, but a present null is kept as null.
NullableText nullableText(const nlohmann::json& object, std::string_view key);
/// A 32-bit integer from a number or decimal text; 0 for absent, null or unreadable.
std::int32_t int32(const nlohmann::json& object, std::string_view key);

/// Writes `value` under `key` unless it is unset (dictionary and archive forms omit unset
/// fields, so they read back unset).
void put(nlohmann::json& object, const char* key, const std::optional<std::string>& value);
void put(nlohmann::json& object, const char* key, const NullableText& value);
void put(nlohmann::json& object, const char* key, const std::optional<platform::Date>& value);

/// Dates in dictionary and archive forms use the user defaults' form {"$date": seconds}.
nlohmann::json dateJson(platform::Date date);
std::optional<platform::Date> dateFromJson(const nlohmann::json& value);

/// "nil" for unset, "<null>" for null, else the text: for debug descriptions.
std::string describe(const std::optional<std::string>& value);
std::string describe(const NullableText& value);

}  // namespace app::fields
