#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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

// The engine's own folders, in the data and caches folders of `dir`.
struct EngineFolders {
    std::filesystem::path data, caches, home, config, userData, cache;
};

EngineFolders engineFoldersIn(const std::filesystem::path& dir) {
    const auto data = dir / "data/WebKit", caches = dir / "caches/WebKit";
    return {data, caches, data / "Home", data / "Config", data / "Data", caches / "Cache"};
}

// Whether the engine wrote its storage in `folder`, beside the folders of its own made there.
bool storageWritten(const std::filesystem::path& folder, const std::vector<std::filesystem::path>& own) {
    for (const auto& path : contentsOf(folder))
        if (std::find(own.begin(), own.end(), path) == own.end()) return true;
    return false;
}

bool environmentNames(const char* name, const std::filesystem::path& folder) {
    const char* value = std::getenv(name);
    return value && folder == value;
}

// Loads a page that keeps something, with the data folder and the caches folder in `dir`,
// and waits until it shows its text and its storage is written: 0 when it does, else 2 (no
// page) or 3 (nothing shown or written).
int showAPage(const std::filesystem::path& dir) {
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
    const auto folders = engineFoldersIn(dir);
    const bool shown = loop.runUntil(
        [&] {
            return !page->isLoading() && page->visibleText() == "Kept" &&
                   storageWritten(folders.data, {folders.home, folders.config, folders.userData}) &&
                   storageWritten(folders.caches, {folders.cache});
        },
        std::chrono::seconds(120));
    page.reset();
    return shown ? 0 : 3;
}

// With a usable home folder: 0 when the engine's storage and its settings, data and cache
// folders are in the app's folders, owner-only, the libraries are told of them, the home
// stays the user's and the engine keeps nothing there; else which of these failed.
int engineStorageCheck() {
    const auto dir = testing_support::makeTempDir("web-storage");
    const auto home = dir / "home";
    std::filesystem::create_directories(home);
    // Replaced in place (never added), as threads may already read the environment.
    setenv("HOME", home.c_str(), 1);
    const int shown = showAPage(dir);
    const auto folders = engineFoldersIn(dir);
    const bool closed = ownerOnly(folders.data) && ownerOnly(folders.caches) && ownerOnly(folders.config) &&
                        ownerOnly(folders.userData) && ownerOnly(folders.cache);
    const bool told = environmentNames("XDG_CONFIG_HOME", folders.config) &&
                      environmentNames("XDG_DATA_HOME", folders.userData) &&
                      environmentNames("XDG_CACHE_HOME", folders.cache) && environmentNames("HOME", home);
    const bool inHome = !contentsOf(home).empty();
    testing_support::removeFolder(dir);
    if (shown != 0) return shown;
    if (!closed) return 4;
    if (!told) return 5;
    return inHome ? 6 : 0;
}

// In a process of its own: the engine's context is made once a process, and the home folder
// is read once.
TEST(WebEngineTest, TheEnginesFoldersAreInTheAppsFoldersOwnerOnlyAndNotInTheHomeFolder) {
    if (realXvfb().empty()) GTEST_SKIP() << "no Xvfb";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(engineStorageCheck()), testing::ExitedWithCode(0), "");
}

// A HOME that names no usable folder: the engine takes its own home in the data folder, owner
// only, and shows pages as with any other (the web library crashed as the engine started with
// a home it could not resolve). 0 when it does; else which failed.
int pageWithHome(const char* kind) {
    const auto dir = testing_support::makeTempDir("web-home");
    const std::string name = kind;
    const auto file = dir / "a-file", dangling = dir / "dangling", locked = dir / "locked";
    std::ofstream(file).put('x');
    std::filesystem::create_symlink(dir / "nowhere", dangling);
    std::filesystem::create_directory(locked);
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    // Replaced in place, or taken away, while no other thread runs: the test's own process.
    if (name == "unset")
        unsetenv("HOME");
    else if (name == "empty")
        setenv("HOME", "", 1);
    else if (name == "relative")
        setenv("HOME", "relative/home", 1);
    else if (name == "missing")
        setenv("HOME", (dir / "missing").c_str(), 1);
    else if (name == "file")
        setenv("HOME", file.c_str(), 1);
    else if (name == "dangling link")
        setenv("HOME", dangling.c_str(), 1);
    else if (name == "under a locked folder")
        setenv("HOME", (locked / "home").c_str(), 1);
    const int shown = showAPage(dir);
    const auto home = engineFoldersIn(dir).home;
    // Root enters a locked folder, and a missing home under it is still missing.
    const bool ownHome = environmentNames("HOME", home) && ownerOnly(home);
    std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
    testing_support::removeFolder(dir);
    if (shown != 0) return shown;
    return ownHome ? 0 : 4;
}

TEST(WebEngineTest, APageShowsWhateverTheHomeIs) {
    if (realXvfb().empty()) GTEST_SKIP() << "no Xvfb";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const char* kind :
         {"unset", "empty", "relative", "missing", "file", "dangling link", "under a locked folder"}) {
        SCOPED_TRACE(kind);
        EXPECT_EXIT(std::exit(pageWithHome(kind)), testing::ExitedWithCode(0), "");
    }
}

}  // namespace
