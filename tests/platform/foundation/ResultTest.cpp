#include "platform/foundation/Result.hpp"

#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace {

platform::Result<int> parseDigit(char c) {
    if (c < '0' || c > '9') return platform::Error{"Parse", 1, "not a digit"};
    return c - '0';
}

}  // namespace

TEST(ResultTest, CarriesAValueOrAnErrorAndMapsOnlyValues) {
    auto good = parseDigit('7');
    ASSERT_TRUE(good.ok());
    EXPECT_EQ(*good, 7);
    EXPECT_EQ(good.map([](int v) { return std::to_string(v * 2); }).value(), "14");

    auto bad = parseDigit('x');
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error().code, 1);
    EXPECT_EQ(bad.valueOr(-1), -1);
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
    EXPECT_FALSE(*held);
    auto again = std::move(*platform::Result<std::string>(std::string(64, 'x')));
    EXPECT_EQ(again.size(), 64u);
}
