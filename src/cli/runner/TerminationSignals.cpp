#include "cli/runner/TerminationSignals.hpp"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <ios>

namespace runner {
namespace {

std::atomic<int> caught{0};
std::atomic<bool> deferred{false};
int pipeRead = -1;
int pipeWrite = -1;

static_assert(std::atomic<int>::is_always_lock_free, "the signal handler stores the signal without a lock");
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler reads the phase without a lock");

extern "C" void recordTerminationSignal(int signal) {
    if (!deferred.load()) ::_exit(128 + signal);
    const int savedErrno = errno;
    caught.store(signal);
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(pipeWrite, &byte, 1);
    errno = savedErrno;
}

}  // namespace

void installTerminationSignals() {
    if (pipeRead >= 0) return;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return;
    pipeRead = fds[0];
    pipeWrite = fds[1];
    struct sigaction action {};
    action.sa_handler = recordTerminationSignal;
    sigemptyset(&action.sa_mask);
    // Calls interrupted on other threads go on; the main thread's waits watch the pipe.
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT}) {
        // A signal the starting process ignores stays ignored (a shell starts background jobs
        // with SIGINT ignored, so that Ctrl+C reaches only the foreground).
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) continue;
        ::sigaction(signal, &action, nullptr);
    }
}

void deferTerminationSignals() {
    deferred.store(true);
}

int caughtTerminationSignal() {
    return caught.load();
}

int terminationSignalDescriptor() {
    return pipeRead;
}

int exitStatusAfterSignals(int status) {
    const int signal = caughtTerminationSignal();
    return signal ? 128 + signal : status;
}

InterruptibleInput::int_type InterruptibleInput::underflow() {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    for (;;) {
        if (caughtTerminationSignal()) return traits_type::eof();
        pollfd fds[2] = {{fd_, POLLIN, 0}, {pipeRead, POLLIN, 0}};
        if (::poll(fds, pipeRead >= 0 ? 2 : 1, -1) < 0) {
            if (errno == EINTR) continue;
            return traits_type::eof();
        }
        if (fds[1].revents != 0) continue;  // the signal is looked at above
        const auto got = ::read(fd_, buffer_, sizeof buffer_);
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        // The stream that reads makes a failed read its bad state: an error, not the end.
        if (got < 0) throw std::ios_base::failure("the script cannot be read");
        if (got == 0) return traits_type::eof();
        setg(buffer_, buffer_, buffer_ + got);
        return traits_type::to_int_type(*gptr());
    }
}

}  // namespace runner
