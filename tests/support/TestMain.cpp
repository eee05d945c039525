// The `main` of every test binary: runs the tests, then ends the work they left on the shared
// worker pool before the program ends. A test's late look-up or reload would otherwise still
// run while static destruction and the libraries' exit handlers (OpenSSL's) free what it uses.
// The ending is a call here and not an exit handler: one registered at start would run after
// the handlers that the libraries register later.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/foundation/ProcessEnd.hpp"

namespace {

// Generous: only work that cannot end meets it, and a sanitizer build on a loaded machine
// takes many times its usual time.
constexpr double kWorkGraceSeconds = 60;

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    const int status = RUN_ALL_TESTS();
    platform::endProcessWork(status, platform::seconds(kWorkGraceSeconds), nullptr);
    return status;
}
