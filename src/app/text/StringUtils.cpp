#include "app/text/StringUtils.hpp"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>
#include <unordered_map>

#include "app/text/NamedCharacterReferences.hpp"
#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/Text.hpp"
#include "platform/net/HttpClient.hpp"

namespace app::string {

namespace {

/// 0, a surrogate and a number beyond the last code point become U+FFFD, as the HTML
/// standard reads them in a numeric reference.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string utf8(char32_t c) {
    std::string out;
    appendUtf8(out, c);
    return out;
}

std::vector<std::pair<std::string, std::string>> buildTable() {
    auto reference = [](char32_t c) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "&#x%X;", static_cast<unsigned>(c));
        return std::string(buffer);
    };
    std::vector<std::pair<std::string, std::string>> table;
    for (char32_t c = 0x20; c <= 0x7E; ++c) table.emplace_back(reference(c), utf8(c));
    for (char32_t c = 0x7F; c <= 0x9F; ++c) table.emplace_back(reference(c), "");
    for (char32_t c = 0xA0; c <= 0xFF; ++c) table.emplace_back(reference(c), c == 0xA0 || c == 0xAD ? " " : utf8(c));
    for (char32_t c : {0x152,  0x153,  0x160,  0x161,  0x178,  0x192,  0x2013, 0x2014, 0x2018, 0x2019, 0x201A,
                       0x201C, 0x201D, 0x201E, 0x2020, 0x2021, 0x2022, 0x2026, 0x2030, 0x20AC, 0x2122})
        table.emplace_back(reference(c), utf8(c));
    return table;
}

// What the HTML standard's character reference state takes after an "&" in text.

/// The longest name of the standard's table ("CounterClockwiseContourIntegral") and the
/// longest and shortest of its legacy names ("frac12", "lt").
constexpr std::size_t kLongestName = 31;
constexpr std::size_t kLongestLegacyName = 6;
constexpr std::size_t kShortestLegacyName = 2;

/// The characters windows-1252 has at 0x80 to 0x9F, which the standard gives the numeric
/// references of those control characters ("&#146;" is "’", as pages written in that
/// encoding meant); 0 where it leaves the code point as it is.
constexpr char16_t kWindows1252[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                       0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                       0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                       0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

/// A reference found after an "&": what it stands for and how many characters it takes.
struct Reference {
    std::string_view text;
    std::size_t length;
};

bool isAsciiAlphanumeric(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

int digitValue(char c, bool hex) {
    if (hex) return platform::hexValue(c);
    return c >= '0' && c <= '9' ? c - '0' : -1;
}

/// A numeric reference at the start of `rest` (what follows "&#"): its code point and the
/// characters it takes, its ";" included when one ends it; none without a digit ("&#;").
std::optional<std::pair<char32_t, std::size_t>> numericReference(std::string_view rest) {
    const bool hex = !rest.empty() && (rest[0] == 'x' || rest[0] == 'X');
    const std::size_t first = hex ? 1 : 0;
    std::size_t end = first;
    char32_t value = 0;
    while (end < rest.size()) {
        const int digit = digitValue(rest[end], hex);
        if (digit < 0) break;
        // Any number of digits: past the last code point the value only has to stay there.
        value = std::min<char32_t>(value * (hex ? 16 : 10) + static_cast<char32_t>(digit), 0x110000);
        ++end;
    }
    if (end == first) return std::nullopt;
    if (end < rest.size() && rest[end] == ';') ++end;
    if (value >= 0x80 && value <= 0x9F && kWindows1252[value - 0x80] != 0) value = kWindows1252[value - 0x80];
    return std::pair{value, end};
}

/// The table's entry of exactly `name` (not empty), if there is one.
const NamedCharacterReference* findName(std::string_view name) {
    const auto table = namedCharacterReferencesStartingWith(name.front());
    const auto it =
        std::lower_bound(table.begin(), table.end(), name,
                         [](const NamedCharacterReference& entry, std::string_view key) { return entry.name < key; });
    return it != table.end() && it->name == name ? &*it : nullptr;
}

/// The named reference at the start of `rest` (what follows "&"): the longest the standard's
/// table holds, that is the whole name with its ";", or else the longest legacy name the
/// letters begin with ("&notit;" is "¬it;"). Only the letters and digits up to one past the
/// longest name are looked at, so a long word costs no more than a short one.
std::optional<Reference> namedReference(std::string_view rest) {
    std::size_t run = 0;
    while (run < rest.size() && run <= kLongestName && isAsciiAlphanumeric(rest[run])) ++run;
    if (run == 0) return std::nullopt;
    if (run <= kLongestName && run < rest.size() && rest[run] == ';') {
        if (const auto* entry = findName(rest.substr(0, run))) return Reference{entry->text, run + 1};
    }
    for (std::size_t length = std::min(run, kLongestLegacyName); length >= kShortestLegacyName; --length) {
        const auto* entry = findName(rest.substr(0, length));
        if (entry && entry->legacy) return Reference{entry->text, length};
    }
    return std::nullopt;
}

/// Upper-cased reference -> replacement, for one-pass decoding.
const std::unordered_map<std::string, std::string>& tableIndex() {
    static const std::unordered_map<std::string, std::string> index(htmlHexTable().begin(), htmlHexTable().end());
    return index;
}

/// Scans `text` for `open`, and from there for `close` (searched from `closeFrom` characters
/// into the opening marker); each complete match becomes one space.
std::string replaceDelimited(std::string_view text, std::string_view open, std::string_view close,
                             std::size_t closeFrom) {
    std::string out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        auto start = text.find(open, pos);
        if (start == std::string_view::npos) break;
        auto end = text.find(close, start + closeFrom);
        if (end == std::string_view::npos) break;
        out.append(text.substr(pos, start - pos));
        out += ' ';
        pos = end + close.size();
    }
    out.append(text.substr(std::min(pos, text.size())));
    return out;
}

}  // namespace

std::string encodedString(std::string_view text) {
    return platform::net::escapeReserved(text);
}

const std::vector<std::pair<std::string, std::string>>& htmlHexTable() {
    static const auto table = buildTable();
    return table;
}

std::string stringByDecodingHTMLHex(std::string_view text) {
    // One pass: a reference produced by an earlier replacement is never decoded again.
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        auto amp = text.find('&', pos);
        if (amp == std::string_view::npos) break;
        out.append(text.substr(pos, amp - pos));
        pos = amp + 1;
        if (amp + 3 >= text.size() || text[amp + 1] != '#' || (text[amp + 2] != 'x' && text[amp + 2] != 'X')) {
            out += '&';
            continue;
        }
        auto semicolon = text.find(';', amp + 3);
        // The longest reference in the table is "&#x2122;".
        if (semicolon == std::string_view::npos || semicolon - amp > 8) {
            out += '&';
            continue;
        }
        std::string key = "&#x";
        for (char c : text.substr(amp + 3, semicolon - amp - 3))
            key += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        key += ';';
        auto it = tableIndex().find(key);
        if (it == tableIndex().end()) {
            out += '&';
            continue;
        }
        out += it->second;
        pos = semicolon + 1;
    }
    out.append(text.substr(std::min(pos, text.size())));
    return out;
}

std::string stringByDecodingHTMLEntities(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    for (auto amp = text.find('&'); amp != std::string_view::npos; amp = text.find('&', i)) {
        out.append(text.substr(i, amp - i));
        i = amp + 1;
        const auto rest = text.substr(i);
        if (!rest.empty() && rest[0] == '#') {
            if (const auto numeric = numericReference(rest.substr(1))) {
                appendUtf8(out, numeric->first);
                i += 1 + numeric->second;
                continue;
            }
        } else if (const auto named = namedReference(rest)) {
            out.append(named->text);
            i += named->length;
            continue;
        }
        out += '&';
    }
    out.append(text.substr(i));
    return out;
}

std::string replaceString(std::string_view text, std::string_view target, std::string_view replacement) {
    std::string out(text);
    platform::replaceAll(out, target, replacement);
    return out;
}

std::string replaceHTMLLineBreaks(std::string_view text) {
    std::string out(text);
    for (const char* tag : {"<BR>", "<P>"}) out = replaceString(out, tag, "\n");
    for (const char* tag : {"</BR>", "</P>"}) out = replaceString(out, tag, "");
    for (const char* tag : {"<br>", "<p>"}) out = replaceString(out, tag, "\n");
    for (const char* tag : {"</br>", "</p>"}) out = replaceString(out, tag, "");
    return std::string(platform::trimmed(out));
}

std::string removeHTMLComments(std::string_view text) {
    return replaceDelimited(text, "<!--", "-->", 4);
}

std::string removeHTML(std::string_view text) {
    std::string out = replaceDelimited(text, "<", ">", 1);
    out = replaceString(out, "&nbsp;", "");
    return replaceString(out, "&amp;", "&");
}

std::string removeHTMLFromString(std::string_view text) {
    return removeHTML(removeHTMLComments(text));
}

std::string removeInlineStyles(std::string_view text) {
    return replaceString(text, "style=\"", " ");
}

std::string localizedOrEmpty(const std::string& textKey) {
    auto text = platform::localized(textKey);
    return text == textKey ? std::string() : text;
}

}  // namespace app::string
