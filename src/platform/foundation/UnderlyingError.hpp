#pragma once

#include <optional>

#include <nlohmann/json.hpp>

#include "platform/foundation/Error.hpp"

namespace platform {

/// The user-information key under which an error carries the failure that caused it, so a
/// report made in a layer's own words still says what went wrong below.
inline constexpr const char* kUnderlyingErrorKey = "underlyingError";

/// An error as a dynamic value (domain, code, description, and its user information when
/// it has any), for user information and notification payloads.
inline nlohmann::json errorToJson(const Error& error) {
    nlohmann::json value = {{"domain", error.domain}, {"code", error.code}, {"description", error.description}};
    if (!error.userInfo.empty()) value["userInfo"] = error.userInfo.json();
    return value;
}

/// The error `errorToJson` wrote; missing or mistyped fields read as empty.
inline Error errorFromJson(const nlohmann::json& value) {
    Error error;
    if (!value.is_object()) return error;
    if (auto it = value.find("domain"); it != value.end() && it->is_string()) error.domain = it->get<std::string>();
    if (auto it = value.find("code"); it != value.end() && it->is_number_integer()) error.code = it->get<long>();
    if (auto it = value.find("description"); it != value.end() && it->is_string())
        error.description = it->get<std::string>();
    if (auto it = value.find("userInfo"); it != value.end() && it->is_object()) error.userInfo = *it;
    return error;
}

/// The failure `error` says it was caused by, if it carries one.
inline std::optional<Error> underlyingError(const Error& error) {
    auto it = error.userInfo.json().find(kUnderlyingErrorKey);
    if (it == error.userInfo.json().end() || !it->is_object()) return std::nullopt;
    return errorFromJson(*it);
}

}  // namespace platform
