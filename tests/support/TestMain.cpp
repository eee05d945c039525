// The `main` of every test binary: gives every test a fresh device, runs the tests, then ends
// the work they left on the shared worker pool before the program ends. A test's late look-up
// or reload would otherwise still run while static destruction and the libraries' exit
// handlers (OpenSSL's) free what it uses. The ending is a call here and not an exit handler:
// one registered at start would run after the handlers that the libraries register later.
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/foundation/Device.hpp"
#include "platform/foundation/ProcessEnd.hpp"
#include "support/MainLoopTest.hpp"

namespace {

// Generous: only work that cannot end meets it, and a sanitizer build on a loaded machine
// takes many times its usual time.
constexpr double kWorkGraceSeconds = 60;

// Each test runs on a device of its own, as it runs on an app and engine context of its own:
// installed before its fixture is made, ended after the fixture is gone, so no test or
// fixture puts anything of the device back. Dates read the same whatever the machine's LANG,
// so screens and goldens do; what the devices cache (URLs, tiles) stays in the program's
// temporary folder, never in the user's own cache.
class DevicePerTest : public testing::EmptyTestEventListener {
public:
    explicit DevicePerTest(std::filesystem::path caches) : caches_(std::move(caches)) {}

private:
    void OnTestStart(const testing::TestInfo&) override {
        device_.emplace();
        device_->device().setTimeLocale("en_US");
        device_->device().setCachesDirectory(caches_);
    }
    void OnTestEnd(const testing::TestInfo&) override { device_.reset(); }

    const std::filesystem::path caches_;
    std::optional<platform::Device::Installed> device_;
};

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    const auto caches = testing_support::makeTempDir("station-test-caches");
    testing::UnitTest::GetInstance()->listeners().Append(new DevicePerTest(caches));
    const int status = RUN_ALL_TESTS();
    platform::endProcessWork(status, platform::seconds(kWorkGraceSeconds), nullptr);
    std::error_code ec;
    std::filesystem::remove_all(caches, ec);
    return status;
}
