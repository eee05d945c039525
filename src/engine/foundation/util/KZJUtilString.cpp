/*
 * Turns texts from data and localized patterns into the texts the engine uses. A macro text is cut
 * into pieces, and each piece is looked up in two steps: the JSON map gives an operation name, and
 * the caller's method table gives the function to run. A pattern filler, an escaper for URLs, an
 * e-mail check and small string tests stand beside it. Nothing is stored between calls, so they
 * need no order.
 */
#include "engine/foundation/util/KZJUtilString.hpp"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <nlohmann/json.hpp>

#include "platform/foundation/Log.hpp"

namespace engine {
namespace {

// Takes an unsigned char because std::isalnum is undefined for the negative values a plain char
// can give for UTF-8 bytes.
bool isLocalPartChar(unsigned char c) {
    return std::isalnum(c) || std::strchr("._%+-", c) != nullptr;
}
bool isDomainChar(unsigned char c) {
    return std::isalnum(c) || c == '.' || c == '-';
}

}  // namespace

bool KZJUtilString::isTrueSchemaBoolean(const std::string& text) {
    return text == "TRUE" || text == "true" || text == "YES" || text == "yes";
}

// The whole text must match [A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\.[A-Za-z]{2,6}, checked by hand
// so that a long hostile text costs linear time.
bool KZJUtilString::isValidEmail(const std::string& text) {
    // Splitting at the first '@' is enough: a second one lands in the domain and fails
    // isDomainChar. An '@' at the end leaves an empty domain, which the search for a dot rejects.
    const auto at = text.find('@');
    if (at == std::string::npos || at == 0) return false;
    if (!std::all_of(text.begin(), text.begin() + at, [](unsigned char c) { return isLocalPartChar(c); })) return false;
    const auto domain = text.substr(at + 1);
    if (!std::all_of(domain.begin(), domain.end(), [](unsigned char c) { return isDomainChar(c); })) return false;
    const auto dot = domain.rfind('.');
    if (dot == std::string::npos || dot == 0) return false;
    const auto top = domain.substr(dot + 1);
    return top.size() >= 2 && top.size() <= 6 &&
           std::all_of(top.begin(), top.end(), [](unsigned char c) { return std::isalpha(c); });
}

int KZJUtilString::indexOfString(const std::optional<std::string>& text, const nlohmann::json& array) {
    if (!text || !array.is_array()) return -1;
    // Elements that are not strings are passed over but still count for the index;
    // get<std::string> would throw on them.
    for (std::size_t i = 0; i < array.size(); ++i)
        if (array[i].is_string() && array[i].get<std::string>() == *text) return static_cast<int>(i);
    return -1;
}

platform::Result<std::optional<std::string>> KZJUtilString::mapStringToStringMethod(const std::string& text,
                                                                                    const nlohmann::json& methodMap,
                                                                                    const KZJStringMethods& methods) {
    if (!methodMap.is_object()) return std::optional<std::string>();
    auto entry = methodMap.find(text);
    if (entry == methodMap.end() || !entry->is_string()) return std::optional<std::string>();
    // An entry holding an empty function counts as not offered, because calling it would throw.
    auto method = methods.find(entry->get<std::string>());
    if (method == methods.end() || !method->second)
        return platform::Error{kStringErrorDomain, kStringErrorNoOperation,
                               "A text macro names an operation that is not offered; it is left as it is."};
    return std::optional<std::string>(method->second());
}

std::string KZJUtilString::replaceMacrosInString(const std::string& text, const nlohmann::json& methodMap,
                                                 const KZJStringMethods& methods, bool isURL) {
    std::string result;
    std::size_t from = 0;
    // "a%%b%%c" gives the pieces a, b and c, and the outer ones are looked up just like the middle
    // one. A marker at the very end sets from to text.size(), where substr still gives an empty
    // piece and the loop ends.
    while (from <= text.size()) {
        auto marker = text.find("%%", from);
        auto piece = text.substr(from, marker == std::string::npos ? std::string::npos : marker - from);
        if (!piece.empty()) {
            const auto replacement = mapStringToStringMethod(piece, methodMap, methods);
            // A failed look-up is logged and the piece is kept, so one unknown operation does not
            // lose the rest of the text.
            if (!replacement) platform::log(replacement.error().description);
            if (replacement && *replacement) {
                result += isURL ? addingPercentEscapes(**replacement) : **replacement;
            } else {
                result += piece;
            }
        }
        if (marker == std::string::npos) break;
        from = marker + 2;
    }
    return result;
}

std::string KZJUtilString::addingPercentEscapes(const std::string& text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string result;
    result.reserve(text.size());
    for (unsigned char c : text) {
        // The percent sign is escaped as well, so text that is already escaped is escaped again:
        // "%20" becomes "%2520".
        if (c <= 0x20 || c >= 0x7F || std::strchr("\"%<>[\\]^`{|}", c) != nullptr) {
            result += '%';
            result += hex[c >> 4];
            result += hex[c & 0xF];
        } else {
            result += static_cast<char>(c);
        }
    }
    return result;
}

std::string KZJUtilString::stringWithFormat(const std::string& pattern, const std::vector<std::string>& arguments) {
    auto argument = [&](std::size_t index) { return index < arguments.size() ? arguments[index] : std::string(); };
    std::string result;
    std::size_t next = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%' || i + 1 >= pattern.size()) {
            result += pattern[i];
            continue;
        }
        if (pattern[i + 1] == '%') {
            result += '%';
            ++i;
        } else if (pattern[i + 1] == '@') {
            result += argument(next++);
            ++i;
        } else {
            std::size_t j = i + 1;
            while (j < pattern.size() && std::isdigit(static_cast<unsigned char>(pattern[j]))) ++j;
            // For "%2$@" at i = 0, j stops at the '$' at 2, the second argument is written and i
            // moves to the '@' at 3. The counter next stays as it was, so positional placeholders
            // do not use up arguments of "%@".
            if (j > i + 1 && j + 1 < pattern.size() && pattern[j] == '$' && pattern[j + 1] == '@') {
                // Reading at most six digits keeps std::stoul within its range. Position 0 is
                // answered with an empty text, because position - 1 would wrap around.
                auto position = std::stoul(pattern.substr(i + 1, std::min<std::size_t>(j - i - 1, 6)));
                result += position > 0 ? argument(position - 1) : std::string();
                i = j + 1;
            } else {
                // Only the sign is written here; later rounds copy what follows, so "%d" stays
                // "%d".
                result += '%';
            }
        }
    }
    return result;
}

}  // namespace engine
