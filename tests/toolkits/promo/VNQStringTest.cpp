/*
 * Pins down the text and data helpers that the promo toolkit builds on: percent-encoding, its
 * strict reverse, device model names, the toolkit's error values, and the store reached through a
 * class accessor. The cases are plain calls with fixed answers; no main loop runs and nothing is
 * sent.
 */
#include <gtest/gtest.h>

#include "platform/foundation/Bundle.hpp"
#include "platform/net/HttpClient.hpp"
#include "toolkits/promo/VNQDataStore.hpp"
#include "toolkits/promo/VNQInstalled.hpp"
#include "toolkits/promo/VNQString.hpp"

using promo::VNQDataStore;
using promo::VNQString;

TEST(VNQString, EncodesEverythingButUnreservedCharacters) {
    // Encoding works on UTF-8 bytes, so the one letter at the end, bytes C3 A9, becomes two
    // escapes.
    EXPECT_EQ(VNQString::encodedString("a b&c=d/\xC3\xA9"), "a%20b%26c%3Dd%2F%C3%A9");
    EXPECT_EQ(VNQString::encodedString("-._~"), "-._~");
    EXPECT_EQ(VNQString::encodedString("!*'();:@&=+$,/?%#[]"),
              "%21%2A%27%28%29%3B%3A%40%26%3D%2B%24%2C%2F%3F%25%23%5B%5D");
    EXPECT_EQ(VNQString::encodedString("||"), "%7C%7C");
    EXPECT_EQ(VNQString::encodedStringFromDictionary({{"method", "subscribe"}}), "method=subscribe");
    EXPECT_EQ(VNQString::encodedStringFromDictionary({}), "");
    // Keys and values are encoded before they are joined, so the "&" inside "1&2" turns into %26
    // and cannot be taken for the start of another pair.
    EXPECT_EQ(VNQString::encodedStringFromDictionary({{"b key", "1&2"}, {"a", "x=y"}}), "b%20key=1%262&a=x%3Dy")
        << "pairs keep their order";
}

// A null answer covers two failures: an escape that is cut short or not hexadecimal ("100%", "%4",
// "%zz"), and escapes that are well formed but whose bytes are not UTF-8 ("%FF", or "%C3" without
// its second byte). Empty text is valid and decodes to empty text.
TEST(VNQString, DecodingRefusesMalformedEscapesAndBytesThatAreNotText) {
    struct Case {
        const char* text;
        std::optional<std::string> decoded;
    } cases[] = {
        {"click%20here", "click here"},
        {"%C3%A9t%C3%A9", "\xC3\xA9t\xC3\xA9"},
        {"plain", "plain"},
        {"", ""},
        {"100%", std::nullopt},
        {"%4", std::nullopt},
        {"%zz", std::nullopt},
        {"%FF", std::nullopt},
        {"%C3", std::nullopt},
        {"%ED%A0%80", std::nullopt},  // a lone surrogate
        {"%C0%AF", std::nullopt},     // an overlong slash
    };
    for (const auto& c : cases) EXPECT_EQ(VNQString::decodedString(c.text), c.decoded) << c.text;
}

TEST(VNQDataStore, ModelNamesErrorsAndFields) {
    EXPECT_EQ(VNQDataStore::platformName("iPad2,4"), "iPad 2 (WiFi)");
    EXPECT_EQ(VNQDataStore::platformName("iPad2,1"), "iPad 2 (WiFi)");
    // An identifier without a name in the table comes back unchanged.
    EXPECT_EQ(VNQDataStore::platformName("iPad4,3"), "iPad4,3");
    EXPECT_EQ(VNQDataStore::platformName("iPhone8,1"), "iPhone8,1");
    EXPECT_EQ(VNQDataStore::platformName("x86_64"), "Simulator");
    // The real value depends on the machine running the test, so only its relation to
    // deviceModel() is checked.
    EXPECT_FALSE(VNQDataStore::platform().empty());
    EXPECT_EQ(VNQDataStore::deviceModel(), VNQDataStore::platformName(VNQDataStore::platform()));

    auto error = VNQDataStore::customErrorWithMessage("No Push Key Set");
    EXPECT_EQ(error.domain, "com.vandrel.mobile.ios.vandrelmobilesdk");
    EXPECT_EQ(error.code, 1161400);
    EXPECT_EQ(error.localizedDescription(), "No Push Key Set");
    auto bare = VNQDataStore::customErrorWithMessage(std::nullopt);
    EXPECT_EQ(bare.code, 1161400);
    EXPECT_TRUE(bare.description.empty());
    EXPECT_TRUE(bare.userInfo.empty());

    platform::net::HttpClient http(nullptr);
    VNQDataStore store(http, nullptr);
    store.setPushKey("pk");
    store.setDebug(true);
    EXPECT_EQ(store.pushKey(), "pk");
    EXPECT_TRUE(store.debug());
    EXPECT_EQ(store.defaults(), nullptr);

    // The class accessor answers what is installed, and what was installed before once the
    // guard is gone.
    VNQDataStore outer(http, nullptr), inner(http, nullptr);
    // The stores are declared before the guards and so outlive them; an installed store must not
    // go away while its guard stands.
    promo::VNQInstalled<VNQDataStore>::Guard outerInstalled(outer);
    {
        promo::VNQInstalled<VNQDataStore>::Guard innerInstalled(inner);
        EXPECT_EQ(&VNQDataStore::sharedStore(), &inner);
    }
    EXPECT_EQ(&VNQDataStore::sharedStore(), &outer);
}
