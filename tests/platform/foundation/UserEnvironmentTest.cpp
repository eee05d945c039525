// The environment the programs the app starts for the user are given.
#include "platform/foundation/UserEnvironment.hpp"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr char kBefore[] = "STATION_SET_BEFORE_THE_FIRST_ASK";
constexpr char kAfter[] = "STATION_SET_AFTER_THE_FIRST_ASK";

std::vector<std::string> entries(char* const* environment) {
    std::vector<std::string> list;
    for (; *environment; ++environment) list.emplace_back(*environment);
    return list;
}

// The check, run in a process where it asks first: its exit status, 0 when what is handed on
// is the environment of the first ask, whatever the process set, changed or removed since.
int firstAskCheck() {
    ::setenv(kBefore, "as the user started it", 1);
    char* const* taken = platform::userEnvironment();
    const auto first = entries(taken);
    ::setenv(kBefore, "changed since", 1);
    ::setenv(kAfter, "set since", 1);
    const auto changed = entries(platform::userEnvironment());
    ::unsetenv(kBefore);
    const auto removed = entries(platform::userEnvironment());

    const std::string expected = std::string(kBefore) + "=as the user started it";
    if (std::find(first.begin(), first.end(), expected) == first.end()) return 1;
    if (!std::all_of(first.begin(), first.end(), [](const auto& e) { return e.find('=') != std::string::npos; }))
        return 2;
    if (platform::userEnvironment() != taken) return 3;
    if (changed != first || removed != first) return 4;
    return 0;
}

// Taken once, at the first ask: the web engine asks while the program loads, before it sets
// its own variables (its private display, its folders), which a browser started with them
// would run under.
TEST(UserEnvironmentTest, IsTheEnvironmentAsItWasAtTheFirstAsk) {
    // A process started afresh for the check, where nothing has asked yet.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(firstAskCheck()), testing::ExitedWithCode(0), "");
}

}  // namespace
