#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/foundation/Result.hpp"

namespace engine {

inline constexpr const char* kStringErrorDomain = "engine.string";
inline constexpr long kStringErrorNoOperation = 1;

/// The operations an object offers to text macros, by name. Only what is listed here can
/// be reached from a macro name found in data.
using KZJStringMethods = std::map<std::string, std::function<std::string()>>;

/// Truth texts, e-mail check, string search, macro replacement and the formatting of
/// localized patterns.
class KZJUtilString {
public:
    /// True for exactly "TRUE", "true", "YES" or "yes".
    static bool isTrueSchemaBoolean(const std::string& text);
    static bool isValidEmail(const std::string& text);
    /// The first index of an element equal to `text`; -1 for none, an empty array or no text.
    static int indexOfString(const std::optional<std::string>& text, const nlohmann::json& array);
    /// The result of the operation that `methodMap` names for `text`, when `methods` offers
    /// it; nothing when the map names none, and an error (`kStringErrorNoOperation`) when it
    /// names an operation the methods do not offer.
    static platform::Result<std::optional<std::string>> mapStringToStringMethod(const std::string& text,
                                                                                const nlohmann::json& methodMap,
                                                                                const KZJStringMethods& methods);
    /// Cuts `text` at every "%%", drops empty pieces, replaces every piece that maps to an
    /// operation by its result (percent-escaped when `isURL`) and joins the pieces.
    static std::string replaceMacrosInString(const std::string& text, const nlohmann::json& methodMap,
                                             const KZJStringMethods& methods, bool isURL);

    /// Percent-escapes, as UTF-8, the bytes that may not stand in a URL (controls, blank,
    /// non-ASCII and `"%<>[\]^`{|}`), leaving its structure ("/?&=:#") as it is.
    static std::string addingPercentEscapes(const std::string& text);
    /// The address `url` without its query, for logs: the traffic service's queries carry
    /// its token and the device id.
    static std::string addressForLog(const std::string& url) { return url.substr(0, url.find('?')); }

    /// Fills a pattern's "%@" placeholders in order and "%n$@" by position; "%%" is a
    /// percent sign. Missing arguments are empty.
    static std::string stringWithFormat(const std::string& pattern, const std::vector<std::string>& arguments);
};

}  // namespace engine
