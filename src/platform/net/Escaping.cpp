/*
 * Percent-encodes text for URLs byte by byte. Both public functions pass a test of which bytes may
 * stay to one shared loop, which writes the others as % and two uppercase hex digits.
 */
#include <string>
#include <string_view>

#include "platform/net/HttpClient.hpp"

namespace platform::net {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

template <typename KeepPredicate>
std::string escapeExcept(std::string_view text, KeepPredicate keep) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Unsigned, so bytes above 0x7F still give digit indexes from 0 to 15: 0xC3 becomes %C3.
        auto byte = static_cast<unsigned char>(c);
        if (keep(byte)) {
            out += c;
        } else {
            out += '%';
            out += kHexDigits[byte >> 4];
            out += kHexDigits[byte & 0x0F];
        }
    }
    return out;
}

bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

}  // namespace

std::string escapeReserved(std::string_view text) {
    // The reserved set, and the printable characters that may never stand in a URL.
    constexpr std::string_view kEscaped = "!*'();:@&=+$,/?%#[]\"<>\\^`{|} ";
    // The range test escapes control and non-ASCII bytes, which the list does not name.
    return escapeExcept(text,
                        [&](unsigned char c) { return c > 0x20 && c < 0x7F && kEscaped.find(c) == kEscaped.npos; });
}

std::string escapeUnreserved(std::string_view text) {
    return escapeExcept(text, isUnreserved);
}

}  // namespace platform::net
