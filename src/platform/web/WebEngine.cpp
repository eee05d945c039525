#include "platform/web/WebEngine.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include <gtk/gtk.h>

#include "platform/foundation/Log.hpp"
#include "platform/foundation/RunLoop.hpp"

extern char** environ;

namespace platform::web::engine {
namespace {

// How often an idle engine gets a turn (timers inside pages, late events), and how long a
// busy turn may wait for the engine's descriptors.
constexpr double kIdlePumpSeconds = 0.01;
constexpr int kBusyWaitMs = 2;
constexpr int kDisplayStartTimeoutMs = 10000;

struct State {
    bool attempted = false;
    bool started = false;
    pid_t xvfb = -1;
    std::string display;
    int outstanding = 0;
    int pages = 0;
    TimerId idleTimer = 0;
    bool busyTaskPosted = false;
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
// goes, so a crashed process leaves no server behind.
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
    std::vector<std::string> args{"Xvfb",       "-displayfd", fdText, "-nolisten",   "tcp",
                                  "-terminate", "-screen",    "0",    "1280x1024x24"};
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
    std::atexit(stopDisplay);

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

// On a virtual clock the idle timer never fires while a caller waits, so every page keeps
// the context turning on each pass of the loop.
bool wantsTurns() {
    auto& s = state();
    return s.outstanding > 0 || (s.pages > 0 && RunLoop::main().clock()->isVirtual());
}

void busyTurn() {
    auto& s = state();
    s.busyTaskPosted = false;
    pump(kBusyWaitMs);
    if (wantsTurns()) ensurePumping();
}

}  // namespace

bool start() {
    auto& s = state();
    if (s.attempted) return s.started;
    s.attempted = true;
    if (!startDisplay()) {
        platform::log("Web engine: the private display could not be started");
        return false;
    }
    // The engine's web processes find the display through the environment; the app's own
    // desktop window (SDL) has opened its display before any page is made.
    setenv("DISPLAY", s.display.c_str(), 1);
    std::string displayArg = "--display=" + s.display;
    std::string name = "station";
    char* argvStorage[] = {name.data(), displayArg.data(), nullptr};
    char** argv = argvStorage;
    int argc = 2;
    gdk_set_allowed_backends("x11");
    if (!gtk_init_check(&argc, &argv)) {
        platform::log("Web engine: the toolkit could not open the private display");
        stopDisplay();
        return false;
    }
    s.started = true;
    return true;
}

std::optional<std::string> displayName() {
    if (!state().started) return std::nullopt;
    return state().display;
}

void beginWork() {
    ++state().outstanding;
    ensurePumping();
}

void endWork() {
    auto& s = state();
    if (s.outstanding > 0) --s.outstanding;
}

void pageCreated() {
    ++state().pages;
    ensurePumping();
}

void pageDestroyed() {
    if (state().pages > 0) --state().pages;
}

void ensurePumping() {
    auto& s = state();
    auto& loop = RunLoop::main();
    if (!loop.isScheduled(s.idleTimer)) {
        // A reset run loop dropped our timer and any posted turn with it.
        s.busyTaskPosted = false;
        s.idleTimer = loop.schedule(seconds(kIdlePumpSeconds), seconds(kIdlePumpSeconds), [] { pump(0); });
    }
    if (wantsTurns() && !s.busyTaskPosted) {
        s.busyTaskPosted = true;
        loop.post(busyTurn);
    }
}

void pump(int waitMs) {
    if (!state().started) return;
    GMainContext* context = g_main_context_default();
    if (!g_main_context_acquire(context)) return;
    gint priority = 0;
    g_main_context_prepare(context, &priority);
    std::vector<GPollFD> fds(16);
    gint timeout = 0;
    gint count = 0;
    while ((count = g_main_context_query(context, priority, &timeout, fds.data(), static_cast<gint>(fds.size()))) >
           static_cast<gint>(fds.size())) {
        fds.resize(static_cast<size_t>(count));
    }
    if (timeout < 0 || timeout > waitMs) timeout = waitMs;
    g_poll(fds.data(), static_cast<guint>(count), timeout);
    g_main_context_check(context, priority, fds.data(), count);
    g_main_context_dispatch(context);
    g_main_context_release(context);
}

}  // namespace platform::web::engine
