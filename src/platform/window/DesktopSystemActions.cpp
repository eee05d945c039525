/*
 * Passes web addresses, mail and copied text on to the desktop. The two openers check their
 * address first and refuse a bad one before any process is started; both then use one routine
 * whose result says only that the helper started, not that it succeeded. Copying starts no process
 * and reports SDL's own failure.
 */
#include "platform/window/DesktopSystemActions.hpp"

#include <SDL.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <thread>

#include "platform/foundation/Log.hpp"
#include "platform/foundation/UserEnvironment.hpp"

namespace platform::window {

namespace {

bool hasNoBlanksOrControls(const std::string& text) {
    // Taken as unsigned: with a signed char, UTF-8 bytes from 0x80 up would be negative and count
    // as blanks.
    return std::none_of(text.begin(), text.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7f; });
}

}  // namespace

bool DesktopSystemActions::launch(const std::string& program, const std::string& argument) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    // The argument array needs writable char pointers, hence the copies.
    std::string programCopy = program, argumentCopy = argument;
    char* argv[] = {programCopy.data(), argumentCopy.data(), nullptr};
    pid_t pid = 0;
    // The user's environment, not the one the web engine set for itself in the process.
    const int failed = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, platform::userEnvironment());
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        platform::log("Cannot start " + program + ": is xdg-utils installed?");
        return false;
    }
    // Unless it is waited for, a finished helper stays a zombie; a wait cut short by a signal is
    // repeated.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

bool DesktopSystemActions::openInBrowser(const std::string& url) {
    if (!ui::SystemIntents::isBrowserURL(url)) return false;
    return launch("xdg-open", url);
}

bool DesktopSystemActions::composeMail(const std::string& mailtoURL) {
    // Searching backwards from position 0 can match only at the start, so this tests the prefix.
    if (mailtoURL.rfind("mailto:", 0) != 0 || !hasNoBlanksOrControls(mailtoURL)) return false;
    return launch("xdg-email", mailtoURL);
}

bool DesktopSystemActions::copyToClipboard(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) == 0) return true;
    platform::log(std::string("Cannot copy to the desktop clipboard: ") + SDL_GetError());
    return false;
}

}  // namespace platform::window
