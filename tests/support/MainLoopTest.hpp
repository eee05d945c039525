#pragma once

#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "platform/foundation/Clock.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "support/RemoveFolder.hpp"

namespace testing_support {

/// A test whose main run loop runs on a virtual clock, with a private temporary folder
/// that also holds the standard user defaults. Pending loop work is dropped afterwards.
class MainLoopTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    platform::RunLoop& loop() { return platform::RunLoop::main(); }
    /// Moves the virtual clock forward, firing due timers in order.
    void advance(double seconds) { loop().advance(platform::seconds(seconds)); }
    /// Runs the loop until `done` (real time, for replies from other threads). The bound is
    /// generous: a passing wait ends when `done` holds, and a sanitizer build on a loaded
    /// machine can take many times its usual time.
    bool runUntil(const std::function<bool()>& done, double timeoutSeconds = 60);

    std::shared_ptr<platform::VirtualClock> clock_;
    std::filesystem::path tempDir_;
};

/// A fresh empty folder under the system's temporary folder, removed by the caller
/// (`removeFolder`).
std::filesystem::path makeTempDir(const std::string& prefix);

/// The tests' fixture folder and the source tree's root.
std::filesystem::path fixturePath(const std::string& relative = {});
std::filesystem::path sourcePath(const std::string& relative = {});
std::string readFile(const std::filesystem::path& path);

}  // namespace testing_support
