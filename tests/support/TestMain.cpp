// The `main` of every test binary: gives every test a fresh device, runs the tests, then ends
// the work they left on the shared worker pool before the program ends. A test's late look-up
// or reload would otherwise still run while static destruction and the libraries' exit
// handlers (OpenSSL's) free what it uses. The ending is a call here and not an exit handler:
// one registered at start would run after the handlers that the libraries register later.
#include <memory>
#include <optional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/foundation/Device.hpp"
#include "platform/foundation/ProcessEnd.hpp"

namespace {

// Generous: only work that cannot end meets it, and a sanitizer build on a loaded machine
// takes many times its usual time.
constexpr double kWorkGraceSeconds = 60;

// Each test runs on a device of its own, as it runs on an app and engine context of its own:
// installed before its fixture is made, ended after the fixture is gone, so no test or
// fixture puts anything of the device back. Dates read the same whatever the machine's LANG,
// so screens and goldens do.
class DevicePerTest : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override {
        device_.emplace();
        device_->device().setTimeLocale("en_US");
    }
    void OnTestEnd(const testing::TestInfo&) override { device_.reset(); }

    std::optional<platform::Device::Installed> device_;
};

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new DevicePerTest);
    const int status = RUN_ALL_TESTS();
    platform::endProcessWork(status, platform::seconds(kWorkGraceSeconds), nullptr);
    return status;
}
