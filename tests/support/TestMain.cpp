// The `main` of every test binary: gives every test a fresh device, runs the tests, then ends
// the work they left on the shared worker pool before the program ends. A test's late look-up
// or reload would otherwise still run while static destruction and the libraries' exit
// handlers (OpenSSL's) free what it uses. The ending is a call here and not an exit handler:
// one registered at start would run after the handlers that the libraries register later.
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/foundation/Device.hpp"
#include "platform/foundation/ProcessEnd.hpp"
#include "support/MainLoopTest.hpp"
#include "support/RemoveFolder.hpp"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define STATION_SANITIZER_DEATH_CALLBACK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define STATION_SANITIZER_DEATH_CALLBACK 1
#endif
#endif
#ifdef STATION_SANITIZER_DEATH_CALLBACK
#include <sanitizer/common_interface_defs.h>
#endif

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

// The tests run with --gtest_brief, which prints a test's name only when it fails by an
// assertion. A sanitizer that ends the process (a use after free at a test's end, say) would
// leave a shard's log without the test it came from: the name of the last test started is
// kept in a plain buffer and written by the sanitizer's death callback, which may run on any
// thread and must not allocate.
class LastTestStarted : public testing::EmptyTestEventListener {
public:
    static void writeToStandardError() {
        static constexpr char kHead[] = "The last test started: ";
        if (name_[0] == '\0') return;
        [[maybe_unused]] auto head = ::write(STDERR_FILENO, kHead, sizeof kHead - 1);
        [[maybe_unused]] auto body = ::write(STDERR_FILENO, name_, std::strlen(name_));
        [[maybe_unused]] auto end = ::write(STDERR_FILENO, "\n", 1);
    }

private:
    void OnTestStart(const testing::TestInfo& info) override {
        std::string name = std::string(info.test_suite_name()) + "." + info.name();
        name.resize(std::min(name.size(), sizeof name_ - 1));
        std::memcpy(name_, name.c_str(), name.size() + 1);
    }

    static inline char name_[512] = {};
};

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    const auto caches = testing_support::makeTempDir("station-test-caches");
    testing::UnitTest::GetInstance()->listeners().Append(new LastTestStarted);
    testing::UnitTest::GetInstance()->listeners().Append(new DevicePerTest(caches));
#ifdef STATION_SANITIZER_DEATH_CALLBACK
    __sanitizer_set_death_callback(&LastTestStarted::writeToStandardError);
#endif
    const int status = RUN_ALL_TESTS();
    platform::endProcessWork(status, platform::seconds(kWorkGraceSeconds), nullptr);
    testing_support::removeFolder(caches);
    return status;
}
