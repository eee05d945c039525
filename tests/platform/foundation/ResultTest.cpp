/*
 * Checks the result type that carries either a value or an error, and the error type with its
 * attached user information. A small digit parser supplies both outcomes, which then go through
 * map, valueOr and dereferencing. The later tests look at ownership: what a move takes out, what
 * it leaves behind, and that copies do not share user information.
 */
#include "platform/foundation/Result.hpp"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

platform::Result<int> parseDigit(char c) {
    // Both returns convert implicitly, the error here and the int below, so callers need no
    // wrapper.
    if (c < '0' || c > '9') return platform::Error{"Parse", 1, "not a digit"};
    return c - '0';
}

}  // namespace

TEST(ResultTest, CarriesAValueOrAnErrorAndMapsOnlyValues) {
    auto good = parseDigit('7');
    ASSERT_TRUE(good.ok());
    EXPECT_EQ(*good, 7);
    // 7 doubled is 14, and the mapped result holds a string: map may change the value type.
    EXPECT_EQ(good.map([](int v) { return std::to_string(v * 2); }).value(), "14");

    auto bad = parseDigit('x');
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error().code, 1);
    EXPECT_EQ(bad.valueOr(-1), -1);
    // The function is not run for an error; the error passes through with its description intact.
    auto mapped = bad.map([](int v) { return v + 1; });
    ASSERT_FALSE(mapped.ok());
    EXPECT_EQ(mapped.error().description, "not a digit");

    platform::Result<void> done;
    EXPECT_TRUE(done.ok());
    platform::Result<void> failed = platform::Error{"Net", -1, "offline"};
    EXPECT_EQ(failed.error().domain, "Net");
}

TEST(ResultTest, MovingTheDereferencedValueMovesIt) {
    // A move-only value: `std::move(*result)` compiles only if it moves.
    platform::Result<std::unique_ptr<int>> held(std::make_unique<int>(5));
    std::unique_ptr<int> taken = std::move(*held);
    ASSERT_TRUE(taken);
    EXPECT_EQ(*taken, 5);
    // The result still holds its pointer object, which is now null because the move emptied it.
    EXPECT_FALSE(*held);
    // The temporary result dies at the end of this statement, so the string has to be moved into a
    // value here; binding a reference would leave it dangling.
    auto again = std::move(*platform::Result<std::string>(std::string(64, 'x')));
    EXPECT_EQ(again.size(), 64u);
}

// The user information is held out of line: braces still make an object (not an array of
// keys and values), copies are separate, and a moved-from error is whole and empty.
TEST(ErrorTest, UserInformationIsAnObjectThatCopiesAndMovesAsAValue) {
    platform::Error error{"Parse", 2, "stopped", {{"byte", 17u}, {"line", 3}}};
    ASSERT_TRUE(error.userInfo.json().is_object());
    EXPECT_EQ(error.userInfo.json().value("byte", 0u), 17u);
    EXPECT_TRUE(error.userInfo.contains("line"));
    EXPECT_FALSE(error.userInfo.contains("column"));

    platform::Error copy = error;
    copy.userInfo["column"] = 9;
    EXPECT_FALSE(error.userInfo.contains("column"));
    EXPECT_NE(copy, error);
    copy.userInfo.json().erase("column");
    // Equality goes by content: adding a key made the two differ, and erasing it makes them equal
    // again.
    EXPECT_EQ(copy, error);

    platform::Error moved = std::move(copy);
    EXPECT_EQ(moved, error);
    EXPECT_TRUE(copy.userInfo.empty());  // left empty, not broken
    copy.userInfo["again"] = true;
    EXPECT_TRUE(copy.userInfo.contains("again"));

    EXPECT_TRUE(platform::Error{}.userInfo.json().is_object());
    EXPECT_TRUE(platform::Error{}.userInfo.empty());
    EXPECT_EQ((platform::Error{"D", 1, "t", nlohmann::json{{"k", "v"}}}).userInfo.json().value("k", ""), "v");
}
