// The text helpers every area shares: trimming, replacing, percent-decoding.
#include <optional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "platform/foundation/Text.hpp"

using namespace platform;

// The characters form a set, not a prefix or suffix: "<>" strips "<<token>>" to "token". Trimming
// stops at the first character outside the set, so kBlanks leaves "\r\nkey" its line break but
// takes the tab and space at the end.
TEST(TextTest, TrimsTheGivenCharactersAtBothEndsOnly) {
    struct Case {
        std::string_view text;
        std::string_view characters;
        std::string_view expected;
    } cases[] = {
        {"  a b \t", kWhiteSpace, "a b"},
        {"\r\n\v\fvalue\f\v\n\r", kWhiteSpace, "value"},
        {"\t\n ", kWhiteSpace, ""},
        {"", kWhiteSpace, ""},
        {"x", kWhiteSpace, "x"},
        {" \tname = value\r\n", kBlanks, "name = value\r\n"},
        {"\r\nkey\t ", kBlanks, "\r\nkey"},
        {" \t ", kBlanks, ""},
        {"<<token>>", "<>", "token"},
        {" kept ", "", " kept "},
    };
    for (const auto& c : cases) EXPECT_EQ(trimmed(c.text, c.characters), c.expected) << '"' << c.text << '"';
    // In UTF-8 the accented letter is two bytes, both negative where char is signed, so a trim
    // that took everything up to ' ' as space would eat them.
    EXPECT_EQ(trimmed(" \u00e9t\u00e9 "), "\u00e9t\u00e9");  // bytes above 0x7F are never space
}

// The search resumes after the text just inserted. In "aaa" the first "aa" becomes "b" and one "a"
// is left, giving "ba"; "x" replaced by "xx" stops there instead of growing for ever.
TEST(TextTest, ReplacesEveryOccurrenceLeftToRightWithoutRescanningTheReplacement) {
    struct Case {
        std::string text;
        std::string_view from;
        std::string_view to;
        std::string_view expected;
    } cases[] = {
        {"{z}/{x}/{y}", "{x}", "3", "{z}/3/{y}"},
        {"a-a-a", "a", "b", "b-b-b"},
        {"aaa", "aa", "b", "ba"},
        {"%s and %s", "%s", "%@", "%@ and %@"},
        {"x", "x", "xx", "xx"},
        {"ab", "b", "", "a"},
        {"unchanged", "missing", "y", "unchanged"},
        {"never endless", "", "z", "never endless"},
        {"", "a", "b", ""},
    };
    for (auto& c : cases) {
        // replaceAll edits the text in place, so the original is kept for the failure message.
        const std::string before = c.text;
        replaceAll(c.text, c.from, c.to);
        EXPECT_EQ(c.text, c.expected) << before << " / " << c.from;
    }
}

TEST(TextTest, ReadsHexadecimalDigitsOfEitherCase) {
    struct Case {
        char c;
        int value;
    } cases[] = {{'0', 0},  {'9', 9},  {'a', 10}, {'f', 15}, {'A', 10},  {'F', 15},
                 {'g', -1}, {'G', -1}, {'%', -1}, {' ', -1}, {'\0', -1}, {'\xff', -1}};
    // Printed as a number because some of the characters, such as '\0', cannot be shown.
    for (const auto& c : cases) EXPECT_EQ(hexValue(c.c), c.value) << int(c.c);
}

// The lenient form keeps a malformed percent sign and goes on: in "%%41" the first sign has no two
// digits after it and stays, then "%41" becomes "A". The strict form gives no value at all for
// such text. The "\0end" cases pass their length, as a view made from a plain literal would end at
// the zero byte.
TEST(TextTest, PercentDecodesLenientlyOrStrictly) {
    struct Case {
        std::string_view text;
        std::string_view lenient;
        std::optional<std::string_view> strict;
    } cases[] = {
        {"a%20b", "a b", "a b"},
        {"%41%6a%6A", "Ajj", "Ajj"},
        {"a+b", "a+b", "a+b"},
        {"%2541", "%41", "%41"},  // decoded once, never twice
        {"100%", "100%", std::nullopt},
        {"%4", "%4", std::nullopt},
        {"%zz%41", "%zzA", std::nullopt},
        {"%zz%2f", "%zz/", std::nullopt},
        {"%41%62", "Ab", "Ab"},
        {"%%41", "%A", std::nullopt},
        {"%00end", std::string_view("\0end", 4), std::string_view("\0end", 4)},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(percentDecoded(c.text), c.lenient) << c.text;
        const auto strict = strictlyPercentDecoded(c.text);
        EXPECT_EQ(strict.has_value(), c.strict.has_value()) << c.text;
        // A mismatch above does not end the test, so both must hold a value before they are
        // dereferenced.
        if (strict && c.strict) {
            EXPECT_EQ(*strict, *c.strict) << c.text;
        }
    }
}
