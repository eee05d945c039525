#include "platform/foundation/Text.hpp"

namespace platform {

namespace {

// The byte of the "%XX" at `at`, or -1 when `text` holds no two hexadecimal digits there.
int escapedByteAt(std::string_view text, std::size_t at) {
    if (text[at] != '%' || at + 2 >= text.size()) return -1;
    const int high = hexValue(text[at + 1]);
    const int low = hexValue(text[at + 2]);
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

// Decodes `text`; a malformed escape is kept as it is, or ends the decoding with nothing when
// `strict`.
std::optional<std::string> decode(std::string_view text, bool strict) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int byte = escapedByteAt(text, i);
        if (byte >= 0) {
            out += static_cast<char>(byte);
            i += 2;
        } else if (strict && text[i] == '%') {
            return std::nullopt;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

std::string_view trimmed(std::string_view text, std::string_view characters) {
    const auto first = text.find_first_not_of(characters);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(characters) - first + 1);
}

void replaceAll(std::string& text, std::string_view from, std::string_view to) {
    if (from.empty()) return;
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string percentDecoded(std::string_view text) {
    return *decode(text, false);
}

std::optional<std::string> strictlyPercentDecoded(std::string_view text) {
    return decode(text, true);
}

}  // namespace platform
