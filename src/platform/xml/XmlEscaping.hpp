#pragma once

#include <string>
#include <string_view>

namespace platform::xml {

/// `text` with the five characters XML gives a meaning to ("&", "<", ">", """ and "'")
/// written as their entities, so it can stand in element text and in an attribute value
/// of either quote.
std::string escaped(std::string_view text);

}  // namespace platform::xml
