#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

/// A program a test starts as a child process: its standard input is a pipe the test writes
/// to, its standard output and error are kept in files. For what only a whole process shows
/// (how it ends, what runs after `main` returns). Killed if still running when destroyed.
class ChildProcess {
public:
    ChildProcess(const std::filesystem::path& program, const std::vector<std::string>& args);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0; }
    /// Writes to its standard input.
    void send(std::string_view text);

    struct Ending {
        bool ended = false;  // false: still running after the bound, and killed
        bool exited = false;
        int status = -1;  // the exit status when it exited
        int signal = 0;   // the signal that ended it otherwise
        std::string out, err;
    };
    /// Waits for it to end, at most `bound`, then kills it.
    Ending wait(std::chrono::seconds bound);

private:
    int pid_ = -1;
    int input_ = -1;
    std::filesystem::path dir_;
};

}  // namespace testing_support
