#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

/// How much of an outside document a log line may quote.
inline constexpr std::size_t kLogExcerptBytes = 256;

/// The start of `data` fit for a log line: at most `limit` bytes, every byte outside
/// printable ASCII (and the backslash) written as \xNN, so a line stays one line of plain
/// text whatever the document held, and the document's size after "..." when it is longer.
std::string logExcerpt(std::string_view data, std::size_t limit = kLogExcerptBytes);

}  // namespace platform
