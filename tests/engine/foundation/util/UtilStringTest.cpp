/*
 * Pins down the text helpers: schema booleans, email checks, string search in JSON arrays, macro
 * replacement and pattern filling. Macro replacement takes two tables, one from macro name to
 * operation name and one from operation name to a callable, and a macro is replaced when both
 * lookups succeed. The pattern tests fix what happens when placeholders and arguments do not match
 * up.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/foundation/util/KZJUtilString.hpp"
#include "platform/foundation/Log.hpp"

using engine::KZJStringMethods;
using engine::KZJUtilString;

namespace {

TEST(UtilStringTest, TruthTexts) {
    for (const char* yes : {"TRUE", "true", "YES", "yes"}) EXPECT_TRUE(KZJUtilString::isTrueSchemaBoolean(yes)) << yes;
    // Matching is exact: mixed case, a leading space and the digit 1 are all refused.
    for (const char* no : {"True", "Yes", "1", "", " true"}) EXPECT_FALSE(KZJUtilString::isTrueSchemaBoolean(no)) << no;
}

TEST(UtilStringTest, ChecksEmailAddresses) {
    // The last label takes two to six letters: museum passes with six, abcdefg fails with seven
    // and c with one.
    const std::pair<const char*, bool> cases[] = {
        {"news@station.com", true}, {"a.b+c%d_e-f@mail.co.uk", true},
        {"x@y.museum", true},       {"x@y.abcdefg", false},
        {"x@y.c", false},           {"@y.com", false},
        {"x@.com", false},          {"x@y", false},
        {"x y@z.com", false},       {"x@y@z.com", false},
        {"x@y.c0m", false},         {"", false},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(KZJUtilString::isValidEmail(text), expected) << text;
    // With no dot after the @ this has to be refused, and at 400001 characters it could exhaust
    // the stack of a matcher that recurses once per character.
    EXPECT_FALSE(KZJUtilString::isValidEmail(std::string(200000, 'a') + "@" + std::string(200000, 'b')));
}

TEST(UtilStringTest, FindsAStringAmongMixedValues) {
    // The number 7 is passed over but still counted, which puts b at 2, and the first of the two
    // equal entries wins.
    EXPECT_EQ(KZJUtilString::indexOfString("b", nlohmann::json::array({7, "a", "b", "b"})), 2);
    EXPECT_EQ(KZJUtilString::indexOfString("z", nlohmann::json::array({"a"})), -1);
    EXPECT_EQ(KZJUtilString::indexOfString("a", nlohmann::json::array()), -1);
    EXPECT_EQ(KZJUtilString::indexOfString(std::nullopt, nlohmann::json::array({"a"})), -1);
}

TEST(UtilStringTest, ReplacesMacrosThroughTheOfferedOperationsOnly) {
    const nlohmann::json methodMap{{"CITY", "cityName"}, {"ZIP", "zipCode"}, {"EVIL", "removeAllFiles"}};
    const KZJStringMethods methods{{"cityName", [] { return std::string("New York"); }},
                                   {"zipCode", [] { return std::string("10001"); }}};

    EXPECT_EQ(KZJUtilString::replaceMacrosInString("q=%%CITY%%&z=%%ZIP%%", methodMap, methods, true),
              "q=New%20York&z=10001");
    EXPECT_EQ(KZJUtilString::replaceMacrosInString("q=%%CITY%%", methodMap, methods, false), "q=New York");
    // The double percent sign acts as a separator, not as a matched pair: this text splits into
    // two empty pieces and CITY, and CITY is replaced although nothing closes it.
    EXPECT_EQ(KZJUtilString::replaceMacrosInString("%%%%CITY", methodMap, methods, false), "New York");
    EXPECT_EQ(KZJUtilString::replaceMacrosInString("plain", methodMap, methods, false), "plain");

    platform::LogCapture log;
    // EVIL is in the name table, but its operation has no callable. The name stays as plain text,
    // its percent signs are gone and one line is logged.
    EXPECT_EQ(KZJUtilString::replaceMacrosInString("a%%EVIL%%b", methodMap, methods, false), "aEVILb");
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines().front(), "A text macro names an operation that is not offered; it is left as it is.");
    // The lookup has three outcomes: a value, an error when the named operation is not offered,
    // and success holding an empty optional when the table does not name the macro.
    const auto offered = KZJUtilString::mapStringToStringMethod("CITY", methodMap, methods);
    ASSERT_TRUE(offered);
    EXPECT_EQ(*offered, std::optional<std::string>("New York"));
    const auto notOffered = KZJUtilString::mapStringToStringMethod("EVIL", methodMap, methods);
    ASSERT_FALSE(notOffered);
    EXPECT_EQ(notOffered.error().code, engine::kStringErrorNoOperation);
    const auto notNamed = KZJUtilString::mapStringToStringMethod("NONE", methodMap, methods);
    ASSERT_TRUE(notNamed);
    EXPECT_EQ(*notNamed, std::nullopt);
}

TEST(UtilStringTest, FillsPatterns) {
    EXPECT_EQ(KZJUtilString::stringWithFormat("%@ of %@", {"1", "2"}), "1 of 2");
    EXPECT_EQ(KZJUtilString::stringWithFormat("%2$@ of %1$@", {"1", "2"}), "2 of 1");
    // An argument that is missing becomes empty text, which leaves the trailing space here. In the
    // next case an unsupported %d and a lone final percent sign pass through unchanged.
    EXPECT_EQ(KZJUtilString::stringWithFormat("100%% %@ %@", {"a"}), "100% a ");
    EXPECT_EQ(KZJUtilString::stringWithFormat("%9$@|%d|%", {"a"}), "|%d|%");
}

}  // namespace
