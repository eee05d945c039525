/*
 * Returns what the HTTP layer's `escapeReserved` makes of the text, unaltered.
 */
#include "app/util/StringUtils.hpp"
#include "platform/net/HttpClient.hpp"

namespace app::string {

std::string encodedString(std::string_view text) {
    return platform::net::escapeReserved(text);
}

}  // namespace app::string
