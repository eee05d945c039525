#include "app/text/StringUtils.hpp"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>
#include <unordered_map>

#include "app/text/NamedCharacterReferences.hpp"
#include "platform/foundation/Bundle.hpp"
#include "platform/net/HttpClient.hpp"

namespace app::string {

namespace {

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

/// The code point of a numeric reference's body ("#233", "#xE9"), if it is one.
std::optional<char32_t> numericReference(std::string_view body) {
    if (body.size() < 2 || body[0] != '#') return std::nullopt;
    const bool hex = body[1] == 'x' || body[1] == 'X';
    const auto digits = body.substr(hex ? 2 : 1);
    if (digits.empty() || digits.size() > 8) return std::nullopt;
    char32_t value = 0;
    for (char c : digits) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return std::nullopt;
        value = value * (hex ? 16 : 10) + static_cast<char32_t>(digit);
    }
    return value;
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

/// What the named reference `name` (without "&" and ";") stands for, if the standard names it.
std::optional<std::string_view> namedReference(std::string_view name) {
    const auto table = namedCharacterReferences();
    const auto it =
        std::lower_bound(table.begin(), table.end(), name,
                         [](const NamedCharacterReference& entry, std::string_view key) { return entry.name < key; });
    if (it == table.end() || it->name != name) return std::nullopt;
    return it->text;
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

std::string trimmed(std::string_view text) {
    auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    std::size_t begin = 0, end = text.size();
    while (begin < end && isSpace(text[begin])) ++begin;
    while (end > begin && isSpace(text[end - 1])) --end;
    return std::string(text.substr(begin, end - begin));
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
    // The longest name of the standard's table ("CounterClockwiseContourIntegral") has 31
    // letters, so only so far after an "&" is its ";" looked for: a long text of ampersands
    // without one costs one short look each.
    constexpr std::size_t kLongestName = 31;
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '&') {
            const auto window = text.substr(i + 1, kLongestName + 1);
            if (const auto semicolon = window.find(';'); semicolon != std::string_view::npos) {
                const auto body = window.substr(0, semicolon);
                if (auto cp = numericReference(body)) {
                    appendUtf8(out, *cp);
                    i += semicolon + 2;
                    continue;
                }
                if (auto named = namedReference(body)) {
                    out.append(*named);
                    i += semicolon + 2;
                    continue;
                }
            }
        }
        out += text[i++];
    }
    return out;
}

std::string replaceString(std::string_view text, std::string_view target, std::string_view replacement) {
    if (target.empty()) return std::string(text);
    std::string out;
    std::size_t pos = 0;
    for (auto hit = text.find(target); hit != std::string_view::npos; hit = text.find(target, pos)) {
        out.append(text.substr(pos, hit - pos));
        out.append(replacement);
        pos = hit + target.size();
    }
    out.append(text.substr(pos));
    return out;
}

std::string replaceHTMLLineBreaks(std::string_view text) {
    std::string out(text);
    for (const char* tag : {"<BR>", "<P>"}) out = replaceString(out, tag, "\n");
    for (const char* tag : {"</BR>", "</P>"}) out = replaceString(out, tag, "");
    for (const char* tag : {"<br>", "<p>"}) out = replaceString(out, tag, "\n");
    for (const char* tag : {"</br>", "</p>"}) out = replaceString(out, tag, "");
    return trimmed(out);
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
