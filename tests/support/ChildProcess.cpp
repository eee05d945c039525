/*
 * Starts a program with a pipe as its standard input and two files in a temporary folder as its
 * output, then collects how it ended. The constructor spawns the child, send feeds the pipe, and
 * wait reaps the child, reads both files back and resets pid_, so that the destructor finds
 * nothing left to kill. The pipe stays open until destruction, so wait gives the child no end of
 * input.
 */
#include "support/ChildProcess.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "support/MainLoopTest.hpp"
#include "support/RemoveFolder.hpp"

extern char** environ;

namespace testing_support {

ChildProcess::ChildProcess(const std::filesystem::path& program, const std::vector<std::string>& args)
    : dir_(makeTempDir("station-child")) {
    int pipeFds[2];
    // Both ends close on exec; the child keeps only the copy that dup2 makes on its standard
    // input.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[0], STDIN_FILENO);
    const auto out = (dir_ / "out").string(), err = (dir_ / "err").string();
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> words{program.string()};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) pid_ = pid;
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[0]);
    input_ = pipeFds[1];
}

ChildProcess::~ChildProcess() {
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    if (input_ >= 0) ::close(input_);
    testing_support::removeFolder(dir_);
}

void ChildProcess::send(std::string_view text) {
    // A write may take only part of the text, so the loop goes on with the rest; an error other
    // than an interruption drops what remains.
    while (input_ >= 0 && !text.empty()) {
        const auto written = ::write(input_, text.data(), text.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        text.remove_prefix(static_cast<std::size_t>(written));
    }
}

ChildProcess::Ending ChildProcess::wait(std::chrono::seconds bound) {
    Ending ending;
    if (pid_ <= 0) return ending;
    // The child's end makes its descriptor readable: no polling in steps.
    const int handle = static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0));
    pollfd ended{handle, POLLIN, 0};
    int ready = -1;
    do {
        // Without a handle the result stays -1 and counts as not ended in time. An interrupted
        // poll starts again with the full bound.
        ready = handle >= 0 ? ::poll(&ended, 1, static_cast<int>(bound.count() * 1000)) : -1;
    } while (ready < 0 && errno == EINTR);
    const bool inTime = ready == 1;
    if (handle >= 0) ::close(handle);
    // The kill must come before waitpid, which would otherwise block for as long as the child
    // runs.
    if (!inTime) ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    ending.ended = inTime;
    ending.exited = WIFEXITED(status);
    // An exit with 3 gives status 3 and signal 0; a child killed here gives status -1 and signal
    // SIGKILL.
    ending.status = ending.exited ? WEXITSTATUS(status) : -1;
    ending.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    ending.out = readFile(dir_ / "out");
    ending.err = readFile(dir_ / "err");
    return ending;
}

}  // namespace testing_support
