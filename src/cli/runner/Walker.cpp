#include "cli/runner/Walker.hpp"

#include <cmath>
#include <memory>
#include <sstream>
#include <utility>
#include <vector>

#include "cli/runner/ScreenChecks.hpp"
#include "platform/ui/AlertView.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/Geometry.hpp"
#include "platform/ui/Keyboard.hpp"
#include "platform/ui/ViewController.hpp"
#include "platform/ui/Window.hpp"

namespace runner {

namespace {

std::string number(double value) {
    std::ostringstream text;
    text << std::round(value * 10) / 10;
    return text.str();
}

std::string point(platform::ui::Point p) {
    return number(p.x) + " " + number(p.y);
}

/// A word in double quotes, as the script reads it back.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

platform::ui::Rect windowBounds() {
    auto* window = platform::ui::Window::keyWindow();
    return window ? window->bounds() : platform::ui::Rect{0, 0, 375, 667};
}

/// The menu types the app knows, and one past them: a post of a type it does not know must
/// change nothing.
constexpr std::uint64_t kMenuTypes = 14;

}  // namespace

Walker::Walker(WalkOptions options)
    : options_(std::move(options)),
      random_(options_.seed),
      started_(std::chrono::steady_clock::now()),
      lines_(*this),
      stream_(&lines_) {
    if (!options_.replayFile.empty()) replay_.open(options_.replayFile, std::ios::trunc);
    // The first line of the script too, so that a failed line's number is its line in the file.
    queued_.push_back("# station-app --walk " + std::to_string(options_.seed) + ": replay with --script");
}

Walker::Lines::int_type Walker::Lines::underflow() {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    if (walker_.ended_) return traits_type::eof();
    buffer_ = walker_.nextLine() + '\n';
    setg(buffer_.data(), buffer_.data(), buffer_.data() + buffer_.size());
    return traits_type::to_int_type(*gptr());
}

std::uint64_t Walker::below(std::uint64_t bound) {
    return bound == 0 ? 0 : random_() % bound;
}

double Walker::between(double low, double high) {
    // The top 53 bits as a fraction: the same numbers from a seed with every standard library.
    const double unit = static_cast<double>(random_() >> 11) / 9007199254740992.0;
    return low + (high - low) * unit;
}

std::string Walker::nextLine() {
    std::string line;
    if (!queued_.empty()) {
        line = queued_.front();
        queued_.pop_front();
    } else {
        if (inputsDue_ == 0) {
            // A step begun is finished: its inputs and its check come after their pauses.
            const bool done = steps_ >= options_.steps ||
                              (options_.seconds &&
                               std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count() >=
                                   *options_.seconds);
            // Past a check a window that shows no screen stays so (a known fault, or the check
            // would have failed): nothing a user does brings a screen back.
            const bool bare = steps_ > 0 && showsNoScreen(platform::ui::Window::keyWindow());
            if (done || bare) {
                line = "quit";
                ended_ = true;
                if (bare) endReason_ = "the window shows no screen for good";
            } else {
                ++steps_;
                // About one step in four is a burst of two or three inputs judged by one check
                // after the last: a check waits out a screen caught between two states, and a
                // user does not, so these inputs land there too.
                inputsDue_ = below(4) == 0 ? 2 + static_cast<int>(below(2)) : 1;
                pauseDue_ = true;
            }
        }
        if (inputsDue_ > 0 && std::exchange(pauseDue_, false)) line = moment();
        if (inputsDue_ > 0 && line.empty()) {
            // Made when it is read, after the pause: what the screen shows then is what is tapped.
            line = nextInput();
            if (--inputsDue_ > 0)
                pauseDue_ = true;
            else
                queued_.push_back("check");
        }
    }
    if (replay_.is_open()) replay_ << line << '\n' << std::flush;
    return line;
}

std::string Walker::moment() {
    // A user's pace: a pause of up to 0.8 s before each input, and about four inputs in ten at
    // once, landing in the middle of what the last one started.
    if (below(10) < 4) return {};
    return "wait " + number(between(0.05, 0.8));
}

std::string Walker::nextInput() {
    // Nobody taps an app they left: the next input brings it back.
    if (std::exchange(inBackground_, false)) return "foreground";
    if (auto answer = answerAlert()) return *answer;
    if (auto typed = useKeyboard()) return *typed;
    const auto bounds = windowBounds();
    const auto roll = below(100);
    if (roll < 38) return tapSomething();
    if (roll < 47) return "tap " + point({between(0, bounds.width()), between(0, bounds.height())});
    if (roll < 55) return "tap 23 42";  // the back or menu button of the bar
    if (roll < 65) {
        static const char* const directions[] = {"left", "right", "up", "down"};
        return std::string("swipe ") + directions[below(4)] + " " +
               point({between(20, bounds.width() - 20), between(60, bounds.height() - 20)});
    }
    if (roll < 72) return "scroll " + number(between(-800, 800));
    if (roll < 80) return "menu " + std::to_string(below(kMenuTypes));
    if (roll < 84) return turnDevice();
    if (roll < 88) {
        auto targets = platform::ui::Window::keyWindow() ? tapTargets(*platform::ui::Window::keyWindow())
                                                         : std::vector<TapTarget>{};
        const auto at = targets.empty() ? platform::ui::Point{between(0, bounds.width()), between(0, bounds.height())}
                                        : targets[below(targets.size())].point;
        return "long-press " + point(at) + (below(2) ? " drag 0 " + number(between(-120, 120)) : "");
    }
    // Out to another app for a moment; the next step comes back.
    if (roll < 90) {
        inBackground_ = true;
        return "background";
    }
    // A call or another app's audio takes the sound, and gives it back some steps later.
    if (roll < 93) return (interrupted_ = !interrupted_) ? "interrupt begin" : "interrupt end";
    return settle();
}

std::string Walker::settle() {
    // Long enough for a screen to settle and a page to load (longer than any pause).
    return "wait " + number(between(1, 3));
}

std::string Walker::tapSomething() {
    auto* window = platform::ui::Window::keyWindow();
    const auto targets = window ? tapTargets(*window) : std::vector<TapTarget>{};
    if (targets.empty()) {
        const auto bounds = windowBounds();
        return "tap " + point({between(0, bounds.width()), between(0, bounds.height())});
    }
    return "tap " + point(targets[below(targets.size())].point);
}

std::optional<std::string> Walker::answerAlert() {
    const auto alerts = platform::ui::AlertView::visibleAlerts();
    if (alerts.empty() || below(4) == 0) return std::nullopt;
    const auto& alert = alerts.back();
    if (alert->numberOfButtons() == 0) return std::nullopt;
    return "alert-button " + quoted(alert->buttonTitleAtIndex(static_cast<int>(below(alert->numberOfButtons()))));
}

std::string Walker::turnDevice() {
    auto& application = platform::ui::Application::shared();
    const bool landscape = application.interfaceOrientation() == platform::ui::InterfaceOrientation::Portrait;
    const unsigned wanted = landscape ? platform::ui::InterfaceOrientationMaskLandscapeLeft
                                      : platform::ui::InterfaceOrientationMaskPortrait;
    // A turn the front screen does not allow is no input at all: the device stays as it is,
    // and the user waits.
    if (!(application.supportedInterfaceOrientations() & wanted)) return settle();
    return landscape ? "rotate landscape" : "rotate portrait";
}

std::optional<std::string> Walker::useKeyboard() {
    if (!platform::ui::Keyboard::shared().isVisible() || below(2) == 0) return std::nullopt;
    static const char* const words[] = {"bridge", "weather", "a", "Jefferson Avenue", "\xc3\xa9t\xc3\xa9", "12"};
    switch (below(4)) {
        case 0:
            return "key Return";
        case 1:
            return "key Escape";
        case 2:
            return "key Backspace";
        default:
            return "type " + quoted(words[below(std::size(words))]);
    }
}

}  // namespace runner
