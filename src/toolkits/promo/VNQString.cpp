/*
 * Percent-encodes text and form fields, and decodes escaped text, refusing results that are not
 * UTF-8. The escaping itself is done by platform functions; the UTF-8 check is done here, on the
 * decoded bytes, because well-formed escapes can still spell invalid text.
 */
#include "toolkits/promo/VNQString.hpp"

#include "platform/foundation/Text.hpp"
#include "platform/net/HttpClient.hpp"

namespace promo {

namespace {

// Well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        // The smallest code a sequence of this length may stand for; C0 AF gives 0x2F, below 0x80,
        // and is refused as overlong.
        unsigned min = 0;
        unsigned code = 0;
        if (byte < 0x80) {
            ++i;
            continue;
        } else if ((byte & 0xE0) == 0xC0) {
            length = 2, min = 0x80, code = byte & 0x1F;
        } else if ((byte & 0xF0) == 0xE0) {
            length = 3, min = 0x800, code = byte & 0x0F;
        } else if ((byte & 0xF8) == 0xF0) {
            length = 4, min = 0x10000, code = byte & 0x07;
        } else {
            return false;
        }
        // A sequence cut off by the end of the text fails before its missing bytes are read.
        if (i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            // Each following byte adds six bits: E2 82 AC builds up 0x2, 0x82, 0x20AC.
            code = (code << 6) | (next & 0x3F);
        }
        if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

}  // namespace

std::string VNQString::encodedString(std::string_view text) {
    return platform::net::escapeUnreserved(text);
}

std::string VNQString::encodedStringFromDictionary(const FormFields& fields) {
    std::string out;
    for (const auto& [key, value] : fields) {
        // Even an empty first key leaves "=" in out, so testing out is enough to place the
        // separators.
        if (!out.empty()) out += '&';
        out += encodedString(key) + '=' + encodedString(value);
    }
    return out;
}

std::optional<std::string> VNQString::decodedString(std::string_view text) {
    auto out = platform::strictlyPercentDecoded(text);
    if (!out || !isUtf8(*out)) return std::nullopt;
    return out;
}

}  // namespace promo
