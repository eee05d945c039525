#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/foundation/Result.hpp"

namespace platform {

using Json = nlohmann::json;

namespace json {

/// Error domain of unreadable JSON; the user info's "byte" is where reading stopped.
inline constexpr const char* kErrorDomain = "platform.json";
/// The error code of a document nested deeper than `kMaxDepth`.
inline constexpr long kErrorTooDeep = 1;
/// The error code of a document holding a NUL byte, which no JSON text holds (the library
/// would read it as the document's end and take what came before).
inline constexpr long kErrorNulByte = 4;

/// Deepest nesting of arrays and objects a parsed document may have. Copying, comparing and
/// printing a value recurse once per level, so a hostile document nested thousands deep
/// would overflow the stack; no document the app reads comes close to this.
inline constexpr std::size_t kMaxDepth = 128;

/// Parses a document; top-level fragments ("12", "\"text\"", "null") are accepted.
/// Malformed or truncated text (a NUL byte anywhere among it), and documents nested deeper
/// than `kMaxDepth` (also logged), give an error, never an exception. Every JSON document from outside the program —
/// replies, payloads, stored files — is read through here.
Result<Json> parse(std::string_view text);

/// Whether `object` has `key` at all (a present null counts as present).
bool has(const Json& object, std::string_view key);
/// Whether `object` has `key` with a value other than null.
bool hasValue(const Json& object, std::string_view key);

/// The value at `key`, or null when absent or when `object` is not an object.
const Json& at(const Json& object, std::string_view key);

/// An integer from a number or from numeric text ("42", " 7"); nothing otherwise.
std::optional<std::int64_t> integer(const Json& value);
std::optional<double> number(const Json& value);
/// Text from a string, or the text of a number; nothing for other kinds.
std::optional<std::string> string(const Json& value);
/// A boolean from true/false, a non-zero number, or the texts "true"/"yes"/"1".
std::optional<bool> boolean(const Json& value);

std::int64_t integerOr(const Json& object, std::string_view key, std::int64_t fallback);
std::string stringOr(const Json& object, std::string_view key, std::string fallback = {});

}  // namespace json
}  // namespace platform
