#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>

#include "platform/foundation/Device.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/web/WebEngine.hpp"
#include "platform/web/WebPage.hpp"
#include "support/LoopbackServer.hpp"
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
            // bash, not sh: the display's pipe may be fd 10 or above (descriptors a test
            // process inherited), which dash's redirection cannot name.
            std::ofstream(script) << "#!/bin/bash\n"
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
            testing_support::removeFolder(dir);
            std::exit(started && display && *display != ":999" ? 0 : 1);
        },
        testing::ExitedWithCode(0), "went away before the toolkit joined it");
}

// What a folder holds, all the way down; nothing when it does not exist.
std::vector<std::filesystem::path> contentsOf(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> found;
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        found.push_back(it->path());
    return found;
}

bool ownerOnly(const std::filesystem::path& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && (status.st_mode & 077) == 0;
}

// Loads a page that keeps something, with the home folder, the data folder and the caches
// folder in a fresh folder: 0 when the engine's storage is in the app's folders, owner-only,
// and the engine keeps nothing under the home folder; else which of these failed.
int engineStorageCheck() {
    const auto dir = testing_support::makeTempDir("web-storage");
    const auto home = dir / "home";
    std::filesystem::create_directories(home);
    // Replaced in place (never added), as threads may already read the environment.
    setenv("HOME", home.c_str(), 1);
    if (std::getenv("XDG_DATA_HOME")) setenv("XDG_DATA_HOME", (home / ".local/share").c_str(), 1);
    if (std::getenv("XDG_CACHE_HOME")) setenv("XDG_CACHE_HOME", (home / ".cache").c_str(), 1);
    auto& device = platform::Device::current();
    device.setDataDirectory(dir / "data");
    device.setCachesDirectory(dir / "caches");
    testing_support::LoopbackServer server;
    server.server.Get("/page.html", [](const httplib::Request&, httplib::Response& res) {
        res.set_header("Cache-Control", "max-age=3600");
        res.set_content("<html><body><p>Kept</p><script>localStorage.setItem('k', 'v')</script></body></html>",
                        "text/html");
    });
    server.start();
    auto& loop = platform::RunLoop::main();
    loop.adoptCurrentThread();
    auto page = platform::web::WebPage::create(320, 240);
    if (!page) return 2;
    page->loadURL(server.baseUrl() + "/page.html");
    const auto data = dir / "data/WebKit";
    const auto caches = dir / "caches/WebKit";
    const bool written =
        loop.runUntil([&] { return !page->isLoading() && !contentsOf(data).empty() && !contentsOf(caches).empty(); },
                      std::chrono::seconds(120));
    const bool closed = ownerOnly(data) && ownerOnly(caches);
    // The engine's default folders there are named after the program (the toolkit's settings
    // cache, which it keeps beside them, is not the engine's storage).
    const bool inHome =
        std::filesystem::exists(home / ".cache/station") || std::filesystem::exists(home / ".local/share/station");
    page.reset();
    testing_support::removeFolder(dir);
    if (!written) return 3;
    if (!closed) return 4;
    return inHome ? 5 : 0;
}

// In a process of its own: the engine's context is made once a process, and the home folder
// is read once.
TEST(WebEngineTest, TheEnginesStorageIsInTheAppsFoldersOwnerOnlyAndNotInTheHomeFolder) {
    if (realXvfb().empty()) GTEST_SKIP() << "no Xvfb";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(engineStorageCheck()), testing::ExitedWithCode(0), "");
}

}  // namespace
