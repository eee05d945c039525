#include "support/MainLoopTest.hpp"
#include "StationPaths.hpp"

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "platform/foundation/Device.hpp"
#include "platform/foundation/OperationQueue.hpp"
#include "platform/foundation/RunLoop.hpp"

namespace {

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define STATION_TEST_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define STATION_TEST_SANITIZED 1
#endif

#ifndef STATION_TEST_SANITIZED
// A crash that only a loaded machine shows, often at exit, says nothing in a release build
// but "SegFault": the stacks of the crashing thread go to the log first. The sanitizers
// print their own.
void printCrashStack(int signal) {
    void* frames[64];
    const int count = backtrace(frames, 64);
    static const char kHeader[] = "\nFatal signal; the crashing thread's stack:\n";
    (void)!write(STDERR_FILENO, kHeader, sizeof kHeader - 1);
    backtrace_symbols_fd(frames, count, STDERR_FILENO);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

[[maybe_unused]] const bool kCrashStacks = [] {
    // backtrace loads its unwinder on first use, which a signal handler must not do.
    void* warm[1];
    backtrace(warm, 1);
    for (int signal : {SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL}) std::signal(signal, printCrashStack);
    return true;
}();
#endif

}  // namespace

namespace testing_support {

std::filesystem::path makeTempDir(const std::string& prefix) {
    static std::atomic<int> counter{0};
    std::random_device rd;
    auto dir = std::filesystem::temp_directory_path() /
               (prefix + "-" + std::to_string(rd()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(dir);
    return dir;
}

std::filesystem::path fixturePath(const std::string& relative) {
    return std::filesystem::path(STATION_FIXTURE_DIR) / relative;
}

std::filesystem::path sourcePath(const std::string& relative) {
    return std::filesystem::path(STATION_SOURCE_DIR) / relative;
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

void MainLoopTest::SetUp() {
    loop().adoptCurrentThread();
    loop().reset();
    clock_ = std::make_shared<platform::VirtualClock>();
    loop().setClock(clock_);
    tempDir_ = makeTempDir("station-test");
    // What the platform's services write (records, the machine id, spoken words) stays in the test's folder.
    platform::Device::current().setDataDirectory(tempDir_);
}

void MainLoopTest::TearDown() {
    loop().reset();
    // Work this test left on the global queue ends before the next test starts. Its posts to
    // the main loop are forgotten, as every test's are, so a look-up that fails late cannot
    // show its network alert in the next test's window, where nobody would answer it and the
    // alert's modal loop would hold that test for ever. A forgotten post releases the worker
    // that waits on it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (platform::OperationQueue::global().operationCount() > 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        loop().reset();
    }
    loop().setClock(nullptr);
    testing_support::removeFolder(tempDir_);
}

bool MainLoopTest::runUntil(const std::function<bool()>& done, double timeoutSeconds) {
    return loop().runUntil(done, platform::seconds(timeoutSeconds));
}

}  // namespace testing_support
