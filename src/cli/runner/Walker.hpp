#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <fstream>
#include <istream>
#include <optional>
#include <random>
#include <streambuf>
#include <string>

namespace runner {

/// How long a walk goes on, and where it keeps its steps.
struct WalkOptions {
    std::uint64_t seed = 0;
    /// Steps to take before the walk ends (each an input, or a burst of inputs, and a `check`).
    int steps = 1000;
    /// Real time after which the walk ends, whatever the steps; none: no limit.
    std::optional<double> seconds;
    /// The steps as a runner script, written as they are made, so a run that dies still leaves
    /// the steps that replay it; empty: none kept.
    std::string replayFile;
};

/// The whole-app walker: an endless runner script made up as it is read. Each step is a
/// seeded random input chosen from what the screen shows at that moment (a tap on a control a
/// user can see, a tap anywhere, the back corner, a swipe or a scroll, a `menu N` post, an
/// alert's button, a turn of the device, a key, a long press, a trip to the background that the
/// next step ends, a sound interruption that a later one ends), after a pause of up to 0.8 s
/// or at once, so input also lands while screens slide and load; a `check` line follows each
/// input (`screenFault`), or the last of a burst of two or three. The lines go to the replay
/// file as they are made: run it with `--script` to replay the steps.
class Walker {
public:
    explicit Walker(WalkOptions options);
    Walker(const Walker&) = delete;
    Walker& operator=(const Walker&) = delete;

    /// The script; read it from the runner (`ScriptRunner::start`).
    std::istream& script() { return stream_; }
    /// Steps begun so far (each an input, or a burst of two or three, and its check).
    int stepsTaken() const { return steps_; }
    const WalkOptions& options() const { return options_; }
    /// Why the walk ended before its steps and its time; empty when it did not.
    const std::string& endReason() const { return endReason_; }

    /// The next line of the script (made from the screen as it is now); "quit" once the walk
    /// has reached its steps or its time.
    std::string nextLine();

private:
    class Lines : public std::streambuf {
    public:
        explicit Lines(Walker& walker) : walker_(walker) {}

    protected:
        int_type underflow() override;

    private:
        Walker& walker_;
        std::string buffer_;
    };

    std::string nextInput();
    std::string tapSomething();
    std::optional<std::string> answerAlert();
    std::string turnDevice();
    /// A wait for the screen to settle: an input of its own, longer than any pause.
    std::string settle();
    std::optional<std::string> useKeyboard();
    std::string moment();
    /// A whole number below `bound`.
    std::uint64_t below(std::uint64_t bound);
    /// A number in [low, high).
    double between(double low, double high);

    WalkOptions options_;
    std::mt19937_64 random_;
    std::chrono::steady_clock::time_point started_;
    std::deque<std::string> queued_;
    std::ofstream replay_;
    int steps_ = 0;
    /// Inputs of the step under way still to come (a burst has two or three); none between steps.
    int inputsDue_ = 0;
    /// The next input's pause has yet to go out.
    bool pauseDue_ = false;
    /// The walk sent the app to the background: its next input brings it back.
    bool inBackground_ = false;
    /// The walk took the app's sound (`interrupt begin`) and has not given it back.
    bool interrupted_ = false;
    bool ended_ = false;
    std::string endReason_;
    Lines lines_;
    std::istream stream_;
};

}  // namespace runner
