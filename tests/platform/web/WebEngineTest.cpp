#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/foundation/RunLoop.hpp"
#include "platform/web/WebEngine.hpp"
#include "support/MainLoopTest.hpp"

namespace {

// The X server on the PATH, as the engine would find it.
std::string realXvfb() {
    std::istringstream path(std::getenv("PATH") ? std::getenv("PATH") : "");
    for (std::string dir; std::getline(path, dir, ':');) {
        const auto candidate = std::filesystem::path(dir) / "Xvfb";
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

// The first private display's server is gone before the toolkit joins it (here: it names a
// display nobody serves, as a server that ended at once would leave): the engine starts a new
// server and runs on that one. In a process of its own, as the engine starts once a process.
TEST(WebEngineTest, ADisplayGoneBeforeTheToolkitJoinsIsReplaced) {
    const std::string xvfb = realXvfb();
    if (xvfb.empty()) GTEST_SKIP() << "no Xvfb";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const auto dir = testing_support::makeTempDir("fake-xvfb");
            const auto script = dir / "Xvfb";
            const std::string first = (dir / "first").string();
            std::ofstream(script) << "#!/bin/sh\n"
                                  << "if [ ! -e \"" + first + "\" ]; then\n"
                                  << "  : > \"" + first + "\"\n"
                                  << "  eval \"echo 999 >&$2\"\n"
                                  << "  exec sleep 600\n"
                                  << "fi\n"
                                  << "exec " + xvfb + " \"$@\"\n";
            chmod(script.c_str(), 0755);
            setenv("PATH", (dir.string() + ":" + std::getenv("PATH")).c_str(), 1);
            platform::RunLoop::main().adoptCurrentThread();
            const bool started = platform::web::engine::start();
            const auto display = platform::web::engine::displayName();
            std::filesystem::remove_all(dir);
            std::exit(started && display && *display != ":999" ? 0 : 1);
        },
        testing::ExitedWithCode(0), "went away before the toolkit joined it");
}

}  // namespace
