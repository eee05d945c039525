#pragma once

#include <streambuf>

namespace runner {

/// SIGTERM and SIGINT end a run the way `quit` does. Once the run watches for them
/// (`deferTerminationSignals`), the handler only records the signal and writes a byte to a
/// pipe (both safe in a signal handler, on whatever thread the signal lands); the script, the
/// main loop and the script reader see it there, and the run ends on the main thread: the app
/// hears that it terminates, the user defaults are written, the work is stopped, and the
/// process exits with 128 + the signal's number (the shell's convention), so a caller tells a
/// run cut short from a script that ran to its end. Installed once, first thing in the
/// executable's `main`; until the run watches, a signal ends the process at once with that
/// status (`_exit`): nothing has started that needs an end, and a step before may wait for
/// ever (a FIFO named as the script, with no writer). A signal the starting process ignores
/// (SIGINT of a shell's background job) stays ignored.
void installTerminationSignals();
/// From now on a termination signal is the run's to end, as above.
void deferTerminationSignals();
/// The signal that asked the run to end, or 0.
int caughtTerminationSignal();
/// Non-blocking, and readable once a termination signal has arrived; -1 until the signals
/// are installed.
int terminationSignalDescriptor();
/// The status the run ends with: `status`, or 128 + the signal that asked it to end.
int exitStatusAfterSignals(int status);

/// The script read from a descriptor (standard input, a script file): waiting for the next
/// line ends, as the script's end, when a termination signal arrives, wherever the signal
/// landed. A read that fails makes the stream bad, as a file stream's does.
class InterruptibleInput final : public std::streambuf {
public:
    explicit InterruptibleInput(int fd) : fd_(fd) {}

protected:
    int_type underflow() override;

private:
    int fd_;
    char buffer_[4096];
};

}  // namespace runner
