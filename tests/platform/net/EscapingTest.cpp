/*
 * Checks two percent-encoding functions against tables of input and expected text, then decodes
 * the results again to show that no byte is lost on the way.
 */
#include <string>

#include <gtest/gtest.h>

#include "platform/foundation/Text.hpp"
#include "platform/net/HttpClient.hpp"

using platform::percentDecoded;
using platform::net::escapeReserved;
using platform::net::escapeUnreserved;

// The last row passes a length of 4, because a string built from the literal alone would stop at
// the NUL and leave %00 untested.
TEST(EscapingTest, ReservedSetAndUnsafeCharactersAreEscaped) {
    struct Case {
        std::string text, expected;
    } cases[] = {
        {"", ""},
        {"weather radar", "weather%20radar"},
        {"a b&c/d", "a%20b%26c%2Fd"},
        {"!*'();:@&=+$,/?%#[]", "%21%2A%27%28%29%3B%3A%40%26%3D%2B%24%2C%2F%3F%25%23%5B%5D"},
        {"\"<>\\^`{|}", "%22%3C%3E%5C%5E%60%7B%7C%7D"},
        {"-._~AZaz09", "-._~AZaz09"},
        {"caf\xC3\xA9", "caf%C3%A9"},
        {std::string("\n\t\x7F\0", 4), "%0A%09%7F%00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(escapeReserved(c.text), c.expected) << c.text;
        EXPECT_EQ(percentDecoded(escapeReserved(c.text)), c.text) << c.text;
    }
}

// Encoding goes byte by byte: the two UTF-8 bytes C3 A9 become %C3%A9.
TEST(EscapingTest, UnreservedKeepsOnlyRfc3986Unreserved) {
    struct Case {
        std::string text, expected;
    } cases[] = {
        {"AZaz09-._~", "AZaz09-._~"}, {"a b", "a%20b"},       {"q=1&r=2", "q%3D1%26r%3D2"},
        {"*()", "%2A%28%29"},         {"\xC3\xA9", "%C3%A9"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(escapeUnreserved(c.text), c.expected) << c.text;
        EXPECT_EQ(percentDecoded(escapeUnreserved(c.text)), c.text) << c.text;
    }
}
