#include "platform/foundation/Result.hpp"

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
