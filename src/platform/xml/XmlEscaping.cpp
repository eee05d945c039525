/*
 * Escapes in a single pass over the input, so the ampersand of an entity just written is not
 * escaped again, while one already in the input is: "&lt;" becomes "&amp;lt;".
 */
#include "platform/xml/XmlEscaping.hpp"

namespace platform::xml {

std::string escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            default:
                // Bytes of multi-byte UTF-8 characters never equal these ASCII characters and pass
                // through unchanged.
                out += c;
        }
    }
    return out;
}

}  // namespace platform::xml
