#pragma once

#include <cstddef>
#include <string_view>

#include "platform/foundation/Json.hpp"

namespace platform::json {

/// The error code of a document with a list longer than its reader allows.
inline constexpr long kErrorTooManyElements = 2;

/// `parse` for documents whose lists have a known use: a list of more than
/// `maxArrayElements` values stops the parse (logged) before it is built, so a document
/// of a million entries costs its bytes, not gigabytes of values nobody will show.
Result<Json> parseBounded(std::string_view text, std::size_t maxArrayElements);

}  // namespace platform::json
