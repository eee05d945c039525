#include "platform/web/WebEngine.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "platform/foundation/AtomicFile.hpp"
#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/Device.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/foundation/UserEnvironment.hpp"
#include "platform/glib/MainContextPump.hpp"
#include "platform/web/WebContext.hpp"

extern char** environ;

namespace platform::web::engine {
namespace {

// Only a server that hangs meets this bound (one that fails exits and closes the pipe at
// once), so it is generous: on a busy machine a healthy server can take many seconds.
constexpr int kDisplayStartTimeoutMs = 60000;

struct State {
    bool attempted = false;
    bool started = false;
    /// The private display's start, on a thread of its own until `start` collects it.
    std::future<bool> displayStarted;
    std::vector<std::function<void(bool)>> waiting;
    pid_t xvfb = -1;
    std::string display;
    /// Every page's context, over the app's own folders; kept for the life of the process.
    WebKitWebContext* context = nullptr;
};

State& state() {
    static State s;
    return s;
}

void stopDisplay() {
    auto& s = state();
    if (s.xvfb <= 0) return;
    kill(s.xvfb, SIGTERM);
    int status = 0;
    waitpid(s.xvfb, &status, 0);
    s.xvfb = -1;
}

// Starts Xvfb with -displayfd: the server chooses a free display number and writes it to
// the pipe once it accepts connections. With -terminate it also ends when its last client
// goes, so a crashed process leaves no server behind. No client of this display draws with
// GLX (the toolkit's GL is off, and the web processes draw offscreen on their own), and
// loading the server's GL driver was half of its start-up.
bool startDisplay() {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    int childFd = fcntl(fds[1], F_DUPFD, 3);
    close(fds[1]);
    if (childFd < 0) {
        close(fds[0]);
        return false;
    }
    std::string fdText = std::to_string(childFd);
    std::vector<std::string> args{"Xvfb",    "-displayfd", fdText,         "-nolisten",  "tcp", "-terminate",
                                  "-screen", "0",          "1280x1024x24", "-extension", "GLX"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    int rc = posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(childFd);
    if (rc != 0) {
        close(fds[0]);
        return false;
    }
    state().xvfb = pid;
    static const bool stopsAtExit = std::atexit(stopDisplay) == 0;
    (void)stopsAtExit;

    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    while (poll(&p, 1, kDisplayStartTimeoutMs) > 0) {
        char c;
        if (read(fds[0], &c, 1) != 1 || c == '\n') break;
        number.push_back(c);
    }
    close(fds[0]);
    if (number.empty()) {
        stopDisplay();
        return false;
    }
    state().display = ":" + number;
    return true;
}

// Only the thread starting the display writes the display's fields; the main thread reads
// them once it has collected the future.
void beginDisplay() {
    auto& s = state();
    if (s.attempted) return;
    if (s.displayStarted.valid()) {
        // The display is up but the start it asked the main loop for was dropped (a run loop
        // reset between tests): ask again, or every later waiter would wait forever.
        if (s.displayStarted.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
            dispatchMain([] { start(); });
        return;
    }
    s.displayStarted = std::async(std::launch::async, [] {
        bool started = startDisplay();
        dispatchMain([] { start(); });
        return started;
    });
}

void tellWaiting() {
    auto& s = state();
    auto waiting = std::move(s.waiting);
    s.waiting.clear();
    for (auto& done : waiting)
        if (done) done(s.started);
}

// The render node the web processes may draw with: the first the kernel offers. Without one
// the engine is told of a file that is no render node, and its web processes draw with the
// software display they would have found by themselves.
std::string renderNode() {
    std::vector<std::string> nodes;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
        if (entry.path().filename().string().rfind("renderD", 0) == 0) nodes.push_back(entry.path().string());
    }
    if (nodes.empty()) return "/dev/null";
    return *std::min_element(nodes.begin(), nodes.end());
}

// A page reaches the screen only as a snapshot its web process paints; the toolkit's own
// drawing of the page in its offscreen window is never shown. Left to their defaults, the
// toolkit and the engine still open GL displays in this process for that drawing (GTK's GLX,
// the engine's EGL import of the web process's frames, and an EGL display opened only to
// ask which render node to hand the web processes), and each loads the GL driver and its
// compiler into the app: about 50 MB resident, kept for the life of the process. Whoever
// sets these variables before the app starts keeps their own choice.
void keepGLOutOfThisProcess() {
    setenv("GDK_GL", "disable", 0);
    setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", 0);
    setenv("WEBKIT_WEB_RENDER_DEVICE_FILE", renderNode().c_str(), 0);
}

// The app's fonts with their fontconfig configuration (the machine's fonts and the app's).
std::filesystem::path appFontsFolder() {
    std::error_code error;
    const auto folder = std::filesystem::absolute(platform::Bundle::main().resourcePath() / "fonts", error);
    return error ? platform::Bundle::main().resourcePath() / "fonts" : folder;
}

// The web processes find their fonts through fontconfig's default configuration, which
// knows only the machine's fonts: pages naming the app's families ("Open Sans") were drawn in
// the fallback family, beside native text in the app's own. The app's configuration file adds
// its font folder to the machine's configuration; nothing is installed for the user or the
// machine. Whoever sets the variable before the app starts keeps their own choice.
void giveWebProcessesTheAppFonts() {
    const auto config = appFontsFolder() / "fonts.conf";
    std::error_code error;
    if (std::filesystem::is_regular_file(config, error)) setenv("FONTCONFIG_FILE", config.c_str(), 0);
}

// A HOME that is not absolute (a service started without one) names the home the password
// database gives, so the process and the programs the app starts agree on one absolute home.
void giveTheProcessAnAbsoluteHome() {
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return;
    if (auto resolved = Device::homeFolder()) setenv("HOME", resolved->c_str(), 1);
}

// The variables the engine's folders are given in when it starts (`giveTheEngineItsFolders`),
// once threads run: each is made here, empty where the user set none, so that it is later
// replaced in place rather than added. The libraries and the XDG rules read an empty XDG
// variable as none.
constexpr const char* kEngineFolderVariables[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"};

void reserveTheEngineFolderVariables() {
    for (const char* name : kEngineFolderVariables) setenv(name, "", 0);
}

// The environment gains its variables while the program loads, before any thread runs:
// adding a variable regrows the environment's array and frees the old one, so a thread
// reading a variable at that moment (the media framework's, the engine's) reads freed
// memory. Replacing a variable's value later swaps one pointer in place, so the
// private display's name, known only once its server runs, replaces an empty DISPLAY, which
// X clients treat as none, as they treat an unset one.
//
// The toolkit's accessibility bridge stays off: the pages are offscreen and no assistive tool
// reads them, and at start-up the bridge asks the session's message bus for the accessibility
// bus and waits for its answer without a time-out; on a machine whose bus launcher never
// answers, the toolkit's start (and with it the app's main thread) hung there.
struct EnvironmentBeforeThreads {
    EnvironmentBeforeThreads() {
        giveTheProcessAnAbsoluteHome();
        // What the programs started for the user get: the environment before the engine's.
        userEnvironment();
        reserveTheEngineFolderVariables();
        keepGLOutOfThisProcess();
        giveWebProcessesTheAppFonts();
        setenv("NO_AT_BRIDGE", "1", 0);
        setenv("DISPLAY", "", 0);
    }
};
const EnvironmentBeforeThreads environmentBeforeThreads;

// The engine's own folders: its storage in the app's data and caches folders, and beside it
// the folders the web library, the toolkit and the web processes would otherwise derive from
// the user's home.
struct EngineFolders {
    std::filesystem::path data, caches, home, config, userData, cache;
};

EngineFolders engineFolders() {
    const auto& device = Device::current();
    const auto data = device.dataDirectory() / "WebKit";
    const auto caches = device.cachesDirectory() / "WebKit";
    return {data, caches, data / "Home", data / "Config", data / "Data", caches / "Cache"};
}

// A folder the engine can use as its home: an absolute path that resolves to a folder the
// user may enter and read. The web library resolves the home as it checks the paths shown to
// its processes' sandbox, and crashed on one that did not resolve (missing, a dangling link,
// under a folder the user cannot enter).
bool isUsableFolder(const char* path) {
    if (!path || path[0] != '/') return false;
    std::unique_ptr<char, decltype(&std::free)> resolved(realpath(path, nullptr), &std::free);
    std::error_code error;
    return resolved && std::filesystem::is_directory(resolved.get(), error) && access(resolved.get(), R_OK | X_OK) == 0;
}

// The home the engine is given when the user's names no usable folder: its own, or where that
// cannot be made (a data folder the user cannot write, with no engine folders from an earlier
// run), the nearest usable folder above it within the data folder. The engine resolves and
// reads its home and writes nothing there, its own folders being set apart from it; with no
// usable home it would not start, and article bodies were left blank.
std::filesystem::path homeForTheEngine(const EngineFolders& folders) {
    for (const auto& folder : {folders.home, folders.data, folders.data.parent_path()})
        if (isUsableFolder(folder.c_str())) return folder;
    return folders.home;
}

// The engine's folders are its own, in the app's folders, made owner-only as the app's files
// are, so that pages read the same whatever the user's home is: the settings, data and cache
// folders the libraries and the web processes would derive from HOME are set for them, and a
// HOME that names no usable folder is replaced with the engine's own (`homeForTheEngine`).
// Set before the toolkit starts, which reads them, in the variables made while the program
// loaded. False (and logged) when the engine has no usable home: it is then not started.
bool giveTheEngineItsFolders(const EngineFolders& folders) {
    for (const auto* folder :
         {&folders.data, &folders.caches, &folders.home, &folders.config, &folders.userData, &folders.cache}) {
        if (auto made = createOwnerOnlyFolders(*folder); !made)
            platform::log("Web engine: " + made.error().description);
    }
    setenv("XDG_CONFIG_HOME", folders.config.c_str(), 1);
    setenv("XDG_DATA_HOME", folders.userData.c_str(), 1);
    setenv("XDG_CACHE_HOME", folders.cache.c_str(), 1);
    if (!isUsableFolder(std::getenv("HOME"))) setenv("HOME", homeForTheEngine(folders).c_str(), 1);
    // The libraries keep the home they read first: one that read it before the engine started
    // may hold another.
    if (const char* home = g_get_home_dir(); !isUsableFolder(home)) {
        platform::log(std::string("Web engine: the home folder \"") + (home ? home : "") +
                      "\" cannot be used; no page is shown");
        return false;
    }
    return true;
}

// No page is made on the default context: left to it, the engine's storage went under the
// user's home folder whatever the data folder was, readable by anyone.
WebKitWebContext* makeContext(const EngineFolders& folders) {
    WebKitWebsiteDataManager* storage = webkit_website_data_manager_new(
        "base-data-directory", folders.data.c_str(), "base-cache-directory", folders.caches.c_str(), nullptr);
    WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(storage);
    g_object_unref(storage);
    // The web processes run sandboxed: the app's font folder is shown to them, read-only,
    // before the first one starts.
    webkit_web_context_add_path_to_sandbox(context, appFontsFolder().c_str(), TRUE);
    return context;
}

// Connects the toolkit to `display`: the first time through the toolkit's own start, later
// (a retry on a new server) by opening the display and making it the default.
bool openToolkitDisplay(const std::string& display) {
    static bool toolkitInitialised = false;
    if (toolkitInitialised) {
        GdkDisplay* opened = gdk_display_open(display.c_str());
        if (!opened) return false;
        gdk_display_manager_set_default_display(gdk_display_manager_get(), opened);
        return true;
    }
    toolkitInitialised = true;
    std::string displayArg = "--display=" + display;
    std::string name = "station";
    char* argvStorage[] = {name.data(), displayArg.data(), nullptr};
    char** argv = argvStorage;
    int argc = 2;
    gdk_set_allowed_backends("x11");
    return gtk_init_check(&argc, &argv);
}

// The toolkit on the private display, once the display runs. The server can be gone before
// the toolkit connects: with -terminate it ends when its last client leaves, and on a busy
// machine a late client of another process that held the same display number before can be
// that client. A new server then gets another try, rather than every page of the process
// failing.
bool startToolkit() {
    constexpr int kAttempts = 3;
    const EngineFolders folders = engineFolders();
    if (!giveTheEngineItsFolders(folders)) return false;
    auto& s = state();
    for (int attempt = 1;; ++attempt) {
        // The engine's web processes find the display through the environment; the app's own
        // desktop window (SDL) has opened its display before any page is made.
        setenv("DISPLAY", s.display.c_str(), 1);
        if (openToolkitDisplay(s.display)) break;
        stopDisplay();
        if (attempt == kAttempts || !startDisplay()) {
            platform::log("Web engine: the toolkit could not open the private display");
            return false;
        }
        platform::log("Web engine: the private display went away before the toolkit joined it; trying a new one");
    }
    s.context = makeContext(folders);
    // Without the pump no page would ever load, so the engine does not start.
    auto pump = glib::MainContextPump::acquire();
    if (!pump) {
        platform::log("Web engine: " + pump.error().description);
        return false;
    }
    // The pump lives as long as the process: pages come and go, the engine's context stays.
    RunLoop::main().addSource(std::move(*pump));
    return true;
}

}  // namespace

bool start() {
    auto& s = state();
    if (s.attempted) return s.started;
    beginDisplay();
    const bool displayStarted = s.displayStarted.get();
    s.attempted = true;
    if (!displayStarted) {
        platform::log("Web engine: the private display could not be started");
    } else {
        s.started = startToolkit();
    }
    if (!s.waiting.empty()) dispatchMain(tellWaiting);
    return s.started;
}

void startInBackground(std::function<void(bool started)> done) {
    auto& s = state();
    if (s.attempted) {
        if (done) done(s.started);
        return;
    }
    s.waiting.push_back(std::move(done));
    beginDisplay();
}

WebKitWebContext* context() {
    return state().context;
}

std::optional<std::string> displayName() {
    if (!state().started) return std::nullopt;
    return state().display;
}

}  // namespace platform::web::engine
