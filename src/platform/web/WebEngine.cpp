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

// The web library and the toolkit take the user's home from HOME, and the web library checks
// the paths shown to its processes' sandbox against it: with HOME empty or relative (a
// service started without one) it crashed as the engine's context was made. The process gets the home the
// password database names instead, so the libraries and the programs the app starts agree on
// one absolute home; with none there, the engine does not start (`startToolkit`).
bool hasAbsoluteHome() {
    const char* home = std::getenv("HOME");
    return home && home[0] == '/';
}

void giveTheProcessAnAbsoluteHome() {
    if (hasAbsoluteHome()) return;
    if (auto resolved = Device::homeFolder()) setenv("HOME", resolved->c_str(), 1);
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
        keepGLOutOfThisProcess();
        giveWebProcessesTheAppFonts();
        setenv("NO_AT_BRIDGE", "1", 0);
        setenv("DISPLAY", "", 0);
    }
};
const EnvironmentBeforeThreads environmentBeforeThreads;

// The engine's storage (its caches, the HSTS database, local storage) goes in the app's
// data and caches folders, made owner-only, as the app's own files do: left to the default
// context, it went under the user's home folder whatever the data folder was, readable by
// anyone. No page is made on the default context.
WebKitWebContext* makeContext() {
    const auto& device = Device::current();
    const auto data = device.dataDirectory() / "WebKit";
    const auto caches = device.cachesDirectory() / "WebKit";
    for (const auto* folder : {&data, &caches}) {
        if (auto made = createOwnerOnlyFolders(*folder); !made)
            platform::log("Web engine: " + made.error().description);
    }
    WebKitWebsiteDataManager* storage = webkit_website_data_manager_new(
        "base-data-directory", data.c_str(), "base-cache-directory", caches.c_str(), nullptr);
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
    if (!hasAbsoluteHome()) {
        platform::log(
            "Web engine: HOME is not an absolute path and the password database names no home for this "
            "user; no page is shown");
        return false;
    }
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
    s.context = makeContext();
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
