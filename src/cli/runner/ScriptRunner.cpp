#include "cli/runner/ScriptRunner.hpp"

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <istream>
#include <map>
#include <ostream>
#include <regex>
#include <sstream>
#include <utility>

#include <nlohmann/json.hpp>

#include "cli/runner/ScreenChecks.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/foundation/RunLoopNesting.hpp"
#include "platform/map/MapView.hpp"
#include "platform/media/AudioSession.hpp"
#include "platform/push/PushCenter.hpp"
#include "platform/ui/AlertView.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/Geometry.hpp"
#include "platform/ui/Keyboard.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/ScreenVisibility.hpp"
#include "platform/ui/Window.hpp"

namespace runner {

namespace {

using platform::ui::Point;
using Outcome = ScriptRunner::Outcome;

Outcome failure(std::string reason) {
    return {false, false, std::move(reason)};
}

/// The command's name in its error messages.
std::string gestureName(const ScriptCommand& command) {
    return command.kind == ScriptCommand::Kind::LongPressText ? "long-press" : "tap";
}

platform::ui::Window* keyWindow() {
    return platform::ui::Window::keyWindow();
}

Point screenCenter() {
    const auto bounds = platform::ui::Screen::main().bounds();
    return {bounds.size.width / 2, bounds.size.height / 2};
}

std::string megabytes(double bytes) {
    std::ostringstream text;
    text.setf(std::ios::fixed);
    text.precision(1);
    text << bytes / (1024 * 1024) << " MB";
    return text.str();
}

// The process's resident memory now and at its peak, and what is now resident of its own
// memory and of mapped files (libraries, fonts, resources), from the kernel's own account;
// then the allocator's: the blocks in use and the free space its arenas hold, which tell a
// heap that grows from one that only keeps what it once needed.
std::string residentMemoryReport() {
    std::ifstream status("/proc/self/status");
    std::map<std::string, std::string> figures{{"VmRSS", "?"}, {"VmHWM", "?"}, {"RssAnon", "?"}, {"RssFile", "?"}};
    std::string line;
    while (std::getline(status, line)) {
        const auto colon = line.find(':');
        if (colon == std::string::npos || !figures.count(line.substr(0, colon))) continue;
        std::istringstream in(line.substr(colon + 1));
        long kilobytes = 0;
        in >> kilobytes;
        figures[line.substr(0, colon)] = megabytes(static_cast<double>(kilobytes) * 1024);
    }
    const auto heap = mallinfo2();
    return "resident " + figures["VmRSS"] + ", peak " + figures["VmHWM"] + ", own " + figures["RssAnon"] + ", files " +
           figures["RssFile"] + ", heap in use " + megabytes(static_cast<double>(heap.uordblks + heap.hblkhd)) +
           ", heap free " + megabytes(static_cast<double>(heap.fordblks));
}

// How often `drawn` looks at the screen: the time it reports is late by up to this much.
constexpr double kDrawnPollInterval = 0.005;

bool isInput(ScriptCommand::Kind kind) {
    using Kind = ScriptCommand::Kind;
    switch (kind) {
        case Kind::TapPoint:
        case Kind::TapText:
        case Kind::LongPressPoint:
        case Kind::LongPressText:
        case Kind::Swipe:
        case Kind::Scroll:
        case Kind::Type:
        case Kind::Key:
        case Kind::AlertButton:
        case Kind::Menu:
            return true;
        default:
            return false;
    }
}

std::optional<std::string> contentMissingIn(const platform::ui::View& view,
                                            const platform::ui::VisibilityMap& visibility, bool& sawMap) {
    if (visibility.of(view) == platform::ui::ScreenVisibility::Visible) {
        const auto* map = dynamic_cast<const platform::map::MapView*>(&view);
        sawMap = sawMap || map;
        if (view.awaitsContent()) return view.className() + " still waits for its content";
    }
    for (const auto& subview : view.subviews()) {
        if (auto missing = contentMissingIn(*subview, visibility, sawMap)) return missing;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> screenContentMissing(bool needsMap) {
    auto* window = keyWindow();
    if (!window) return "the app has no window";
    window->layoutIfNeeded();
    bool sawMap = false;
    if (auto missing = contentMissingIn(*window, platform::ui::VisibilityMap(*window), sawMap)) return missing;
    if (needsMap && !sawMap) return "no map on screen";
    return std::nullopt;
}

bool screenShowsText(const std::string& text) {
    auto* window = keyWindow();
    if (!window) return false;
    // Only what a user sees counts: a view in the tree but outside the window, or under the
    // splash, a presented screen or an alert, is not on screen yet.
    if (window->findViewContainingText(text)) return true;
    for (const auto& alert : platform::ui::AlertView::visibleAlerts()) {
        if (alert->title().find(text) != std::string::npos || alert->message().find(text) != std::string::npos) {
            return true;
        }
        for (int i = 0; i < alert->numberOfButtons(); ++i) {
            if (alert->buttonTitleAtIndex(i) == text) return true;
        }
    }
    return false;
}

/// The texts a user sees, in drawing order with alerts last, for a failed line's report: what the screen showed
/// instead tells a step that came too early or too late from a wrong one. A text repeated at
/// once (a button and its title) is given once. Under an alert, the texts it covers follow.
std::string shownTexts() {
    auto* window = keyWindow();
    if (!window) return "no window";
    const auto alerts = platform::ui::AlertView::visibleAlerts();
    std::string out;
    std::string covered;
    std::string last;
    std::string lastCovered;
    auto add = [](std::string& to, std::string& previous, const std::string& shown) {
        if (shown.empty() || shown == previous) return;
        if (!to.empty()) to += " | ";
        to += shown;
        previous = shown;
    };
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& node) {
        const auto text = node.find("text");
        if (text != node.end() && text->is_string()) {
            const auto& shown = text->get_ref<const std::string&>();
            const auto mark = node.find("visibility");
            if (mark == node.end()) {
                add(out, last, shown);
            } else if (!alerts.empty() && *mark == "covered") {
                add(covered, lastCovered, shown);
            }
        }
        if (const auto children = node.find("children"); children != node.end() && children->is_array())
            for (const auto& child : *children) walk(child);
    };
    walk(window->dumpJson());
    // An alert is on screen too, and is what a stuck script most often met.
    for (const auto& alert : alerts) {
        for (const auto& shown : {alert->title(), alert->message()}) {
            if (shown.empty()) continue;
            if (!out.empty()) out += " | ";
            out += shown;
        }
    }
    constexpr std::size_t kLongest = 2000;
    if (out.size() > kLongest) out = out.substr(0, kLongest) + " ...";
    // What the alert covers tells which screen raised it, and often why. The screen on top is
    // drawn last, so a long list keeps its end.
    if (!covered.empty()) {
        if (covered.size() > kLongest) {
            std::size_t start = covered.size() - kLongest;
            while (start < covered.size() && (static_cast<unsigned char>(covered[start]) & 0xC0) == 0x80) ++start;
            covered = "... " + covered.substr(start);
        }
        out += " || under the alert: " + covered;
    }
    return out;
}

ScriptRunner::ScriptRunner(std::ostream& out, std::ostream& err, std::shared_ptr<platform::UserDefaults> defaults)
    : out_(out), err_(err), promoScreens_(std::move(defaults)) {}

ScriptRunner::~ScriptRunner() {
    if (slice_) platform::RunLoop::main().removeSource(*slice_);
}

Outcome ScriptRunner::execute(const ScriptCommand& command) {
    using Kind = ScriptCommand::Kind;
    auto& loop = platform::RunLoop::main();
    auto* window = keyWindow();
    auto needsWindow = [&]() -> bool { return window != nullptr; };
    Outcome outcome;
    if (isInput(command.kind)) lastInput_ = loop.now();

    switch (command.kind) {
        case Kind::Wait:
        case Kind::WaitFor:
        case Kind::WaitGone:
        case Kind::Drawn:
            // Finished by later steps, which may run inside a loop the app nests meanwhile.
            pending_ = Pending{command.kind == Kind::Wait ? std::string() : command.text, command.seconds, loop.now(),
                               platform::seconds(command.seconds), lineNumber_};
            pending_->untilGone = command.kind == Kind::WaitGone;
            pending_->drawnLabel = command.label;
            pending_->needsMap = command.needsMap;
            return outcome;
        case Kind::TapPoint:
            if (!needsWindow()) return failure("tap: the app has no window");
            window->tapAt({command.x, command.y});
            break;
        case Kind::LongPressPoint:
            if (!needsWindow()) return failure("long-press: the app has no window");
            longPress({command.x, command.y}, command);
            break;
        case Kind::TapText:
        case Kind::LongPressText: {
            if (!needsWindow()) return failure(gestureName(command) + ": the app has no window");
            auto* target = window->findViewWithText(command.text);
            if (target && touchView(command, *target)) break;
            // The step before may still be drawing on a busy machine: the gesture waits for its
            // text as wait-for would, and fails only when it never shows.
            pending_ = Pending{command.text, kDefaultWaitForSeconds, loop.now(),
                               platform::seconds(kDefaultWaitForSeconds), lineNumber_};
            pending_->gesture = command;
            return outcome;
        }
        case Kind::Swipe:
            outcome = swipe(command);
            lastInput_ = loop.now();
            break;
        case Kind::Scroll:
            outcome = scroll(command.dy);
            lastInput_ = loop.now();
            break;
        case Kind::Type:
            if (!platform::ui::Keyboard::shared().isVisible()) return failure("type: no text field has the keyboard");
            platform::ui::Keyboard::shared().typeText(command.text);
            break;
        case Kind::Key:
            outcome = pressKey(command.key);
            break;
        case Kind::AlertButton: {
            auto alerts = platform::ui::AlertView::visibleAlerts();
            const bool pressed = std::any_of(alerts.rbegin(), alerts.rend(),
                                             [&](const auto& alert) { return alert->pressButton(command.text); });
            if (!pressed) outcome = failure("alert-button: no alert on screen has the button \"" + command.text + "\"");
            break;
        }
        case Kind::Menu:
            platform::postNotification(platform::NotificationCenter::defaultCenter(),
                                       kSetCenterViewControllerNotification, nullptr, command.menuType);
            break;
        case Kind::Push:
            outcome = deliverPush(command.text);
            break;
        case Kind::Restart:
            platform::postNotification(platform::NotificationCenter::defaultCenter(), kRestartAppNotification, nullptr,
                                       command.text);
            break;
        case Kind::Dump:
            if (!needsWindow()) return failure("dump: the app has no window");
            if (command.json) {
                out_ << window->dumpJson().dump(2) << '\n';
            } else {
                out_ << window->dumpText();
            }
            out_.flush();
            break;
        case Kind::Controls:
            if (!needsWindow()) return failure("controls: the app has no window");
            if (!command.text.empty()) out_ << "controls " << command.text << ":\n";
            for (const auto& target : tapTargets(*window))
                out_ << "control " << describeView(*target.view) << " at " << target.point.x << ' ' << target.point.y
                     << '\n';
            out_.flush();
            break;
        case Kind::Shot:
            if (!needsWindow()) return failure("shot: the app has no window");
            if (!window->writePng(command.text)) outcome = failure("shot: cannot write " + command.text);
            break;
        case Kind::Memory:
            out_ << "memory " << command.text << ": " << residentMemoryReport() << '\n';
            out_.flush();
            break;
        case Kind::Background:
            platform::ui::Application::shared().enterBackground();
            break;
        case Kind::Foreground:
            platform::ui::Application::shared().enterForeground();
            break;
        case Kind::Interrupt:
            // A phone call or another app's sound, as far as the app can tell.
            if (command.text == "begin")
                platform::media::AudioSession::shared().beginInterruption();
            else
                platform::media::AudioSession::shared().endInterruption();
            break;
        case Kind::Rotate: {
            using platform::ui::InterfaceOrientation;
            const bool landscape = command.text == "landscape";
            if (!platform::ui::Application::shared().rotateToInterfaceOrientation(
                    landscape ? InterfaceOrientation::LandscapeLeft : InterfaceOrientation::Portrait))
                outcome = failure("rotate: the screen on top does not turn to " + command.text);
            break;
        }
        case Kind::Quit:
            outcome.quit = true;
            break;
        case Kind::Check:
            // A screen sliding in or still loading may fail for a moment: the line looks again
            // in steps until it passes or its time is up, as a wait-for does.
            pending_ = Pending{{}, command.seconds, loop.now(), platform::seconds(command.seconds), lineNumber_};
            pending_->checkScreen = true;
            return outcome;
        case Kind::PromoPage:
        case Kind::PromoPushPreferences:
            // The toolkit asks its services first; the line ends when the screen is open.
            pending_ = Pending{command.text, kDefaultWaitForSeconds, loop.now(),
                               platform::seconds(kDefaultWaitForSeconds), lineNumber_};
            pending_->promo = command.kind == Kind::PromoPage ? promoScreens_.openPage(command.text)
                                                              : promoScreens_.openPushPreferences();
            return outcome;
    }
    loop.drain();
    if (afterCommand_) afterCommand_();
    return outcome;
}

Outcome ScriptRunner::waitOutcome(const Pending& pending) const {
    if (pending.promo) {
        if (!pending.promo->done)
            return failure("promo: the screen did not open within " + std::to_string(pending.seconds) + " s");
        if (!pending.promo->failure.empty()) return failure(pending.promo->failure);
        return {};
    }
    if (pending.checkScreen) {
        if (pending.met) return {};
        return failure("check: " + pending.fault + " (still after " + std::to_string(pending.seconds) + " s)");
    }
    if (pending.met || (pending.text.empty() && pending.drawnLabel.empty())) return {};
    if (!pending.drawnLabel.empty()) {
        const auto missing = !pending.text.empty() && !screenShowsText(pending.text)
                                 ? "\"" + pending.text + "\" did not show"
                                 : screenContentMissing(pending.needsMap).value_or("it was not drawn");
        return failure("drawn " + pending.drawnLabel + ": " + missing + " within " + std::to_string(pending.seconds) +
                       " s");
    }
    if (pending.gesture)
        return failure(gestureName(*pending.gesture) + ": no visible view shows \"" + pending.text + "\"");
    if (pending.untilGone)
        return failure("wait-gone: \"" + pending.text + "\" still showed after " + std::to_string(pending.seconds) +
                       " s");
    return failure("wait-for: \"" + pending.text + "\" did not show within " + std::to_string(pending.seconds) + " s");
}

void ScriptRunner::continueWaiting(int depth) {
    auto& loop = platform::RunLoop::main();
    loop.drain();
    Pending& pending = *pending_;
    const auto elapsed = loop.now() - pending.start;
    platform::ui::View* target = nullptr;
    if (pending.gesture) {
        auto* window = keyWindow();
        target = window ? window->findViewWithText(pending.text) : nullptr;
        pending.met = target != nullptr;
    } else if (pending.promo) {
        pending.met = pending.promo->done;
    } else if (pending.checkScreen) {
        pending.fault.clear();
        pending.known.clear();
        for (const auto& fault : screenFaults(keyWindow())) {
            if (knownFaultsMet_.count(fault)) continue;
            if (isKnownFault(fault))
                pending.known.push_back(fault);
            else if (pending.fault.empty())
                pending.fault = fault;
        }
        pending.met = pending.fault.empty() && pending.known.empty();
    } else if (pending.untilGone) {
        pending.met = !screenShowsText(pending.text);
    } else if (!pending.drawnLabel.empty()) {
        pending.met =
            (pending.text.empty() || screenShowsText(pending.text)) && !screenContentMissing(pending.needsMap);
    } else {
        pending.met = !pending.text.empty() && screenShowsText(pending.text);
    }
    if (pending.met || elapsed >= pending.limit) {
        Pending ended = std::move(pending);
        // Ended before the gesture: a tap that opens a loop of its own (a modal alert) goes on
        // with the script inside it.
        pending_.reset();
        if (target) lastInput_ = loop.now();
        if (target && !touchView(*ended.gesture, *target)) {
            endLine(ended.line,
                    failure(gestureName(*ended.gesture) + ": no visible view shows \"" + ended.text + "\""));
            return;
        }
        if (ended.met && !ended.drawnLabel.empty()) reportDrawn(ended);
        // A fault being fixed elsewhere that stayed is told once, and the run goes on.
        if (ended.checkScreen && !ended.met && ended.fault.empty()) {
            for (const auto& fault : ended.known) {
                err_ << "line " << ended.line << ": known fault: " << fault << '\n';
                knownFaultsMet_.insert(fault);
            }
            ended.met = true;
        }
        // A screen that failed the checks is reported whole: which view lies where tells a
        // cover from a screen that never came.
        if (ended.checkScreen && !ended.met) {
            if (auto* window = keyWindow()) err_ << "line " << ended.line << ": the tree:\n" << window->dumpText();
        }
        if (afterCommand_) afterCommand_();
        endLine(ended.line, waitOutcome(ended));
        return;
    }
    const double interval = pending.drawnLabel.empty() ? kPollInterval : kDrawnPollInterval;
    runLoopFor(std::min(platform::seconds(interval), pending.limit - elapsed), depth);
    if (afterCommand_) afterCommand_();
}

bool ScriptRunner::isKnownFault(const std::string& fault) const {
    return std::any_of(knownFaults_.begin(), knownFaults_.end(),
                       [&](const std::regex& known) { return std::regex_search(fault, known); });
}

void ScriptRunner::runLoopFor(platform::Duration span, int depth) {
    auto& loop = platform::RunLoop::main();
    const int served = servedAbove_;
    if (loop.clock()->isVirtual()) {
        servedAbove_ = depth;
        loop.advance(span);
    } else {
        // runUntil is a level of its own; the app's loops nest above it.
        servedAbove_ = depth + 1;
        loop.runUntil([] { return false; }, span);
    }
    servedAbove_ = served;
}

Outcome ScriptRunner::swipe(const ScriptCommand& command) {
    auto* window = keyWindow();
    if (!window) return failure("swipe: the app has no window");
    const auto bounds = platform::ui::Screen::main().bounds();
    const Point from = command.hasPoint ? Point{command.x, command.y} : screenCenter();
    const double dx = bounds.size.width / 2;
    const double dy = bounds.size.height / 3;
    Point to = from;
    switch (command.direction) {
        case ScriptCommand::Direction::Left:
            to.x -= dx;
            break;
        case ScriptCommand::Direction::Right:
            to.x += dx;
            break;
        case ScriptCommand::Direction::Up:
            to.y -= dy;
            break;
        case ScriptCommand::Direction::Down:
            to.y += dy;
            break;
    }
    performGesture([&] { window->swipe(from, to); });
    return {};
}

bool ScriptRunner::touchView(const ScriptCommand& command, platform::ui::View& view) {
    auto* window = keyWindow();
    const auto point = window ? window->touchPointOf(&view) : std::nullopt;
    if (!point) return false;
    if (command.kind == ScriptCommand::Kind::LongPressText)
        longPress(*point, command);
    else
        window->tapAt(*point);
    return true;
}

void ScriptRunner::longPress(Point point, const ScriptCommand& command) {
    // Held past the platform's press time (0.5 s), as a finger that means to lift a row.
    constexpr double kHoldSeconds = 0.8;
    performGesture([&] { keyWindow()->longPressAt(point, kHoldSeconds, {command.dragX, command.dragY}); });
}

Outcome ScriptRunner::scroll(double dy) {
    auto* window = keyWindow();
    if (!window) return failure("scroll: the app has no window");
    // Content moves up when the finger does, so scrolling down by dy drags upwards; a slow
    // drag ends without a fling, leaving the content where the finger left it.
    const auto from = screenCenter();
    performGesture([&] { window->swipe(from, {from.x, from.y - dy}, 0.6, 12); });
    return {};
}

void ScriptRunner::performGesture(const std::function<void()>& gesture) {
    // A gesture runs the loop between its finger's moves, a level deeper than this line: the
    // next line must wait for the finger to lift, or a tap would join the gesture's touches.
    // A loop the app nests inside the gesture (a modal alert) is one level deeper still, and
    // is served as usual; so is one the lift's action nests at the gesture's own level (a
    // long press on a button that asks modally), which no line would ever answer otherwise.
    const int depth = platform::runLoopNestingDepth();
    const int served = std::exchange(servedAbove_, depth + 1);
    const auto outer = std::exchange(gestureDepth_, depth);
    gesture();
    gestureDepth_ = outer;
    servedAbove_ = served;
}

bool ScriptRunner::insideGestureLift(int depth) const {
    auto* window = keyWindow();
    return gestureDepth_ && depth > *gestureDepth_ && !(window && window->isFingerDown());
}

Outcome ScriptRunner::pressKey(ScriptCommand::Key key) {
    auto& keyboard = platform::ui::Keyboard::shared();
    if (key == ScriptCommand::Key::Tab) {
        auto* window = keyWindow();
        if (!window || !window->focusNextTextInput()) return failure("key Tab: no text field on screen");
        return {};
    }
    if (!keyboard.isVisible()) return failure("key: no text field has the keyboard");
    switch (key) {
        case ScriptCommand::Key::Return:
            keyboard.pressReturn();
            break;
        case ScriptCommand::Key::Backspace:
            keyboard.deleteBackward();
            break;
        case ScriptCommand::Key::Escape:
            keyboard.dismiss();
            break;
        case ScriptCommand::Key::Tab:
            break;
    }
    return {};
}

Outcome ScriptRunner::deliverPush(const std::string& file) {
    auto payload = platform::push::PushCenter::readPayloadFile(file);
    if (!payload) return failure("push: " + payload.error().description);
    platform::push::PushCenter::shared().deliver(std::move(payload).value());
    return {};
}

void ScriptRunner::reportDrawn(const Pending& pending) {
    const auto elapsed = platform::RunLoop::main().now() - lastInput_;
    out_ << "drawn " << pending.drawnLabel << ": "
         << std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count() << " ms after the last input\n";
    out_.flush();
}

void ScriptRunner::start(std::istream& in, bool interactive) {
    auto& loop = platform::RunLoop::main();
    lastInput_ = loop.now();
    in_ = &in;
    interactive_ = interactive;
    finished_ = quitRequested_ = false;
    status_ = lineNumber_ = 0;
    pending_.reset();
    servedAbove_ = platform::runLoopNestingDepth();
    if (!slice_) slice_ = loop.addSlice([this] { return nestedSlice(); });
}

int ScriptRunner::finish() {
    auto& loop = platform::RunLoop::main();
    const int depth = platform::runLoopNestingDepth();
    servedAbove_ = depth;
    while (!finished_) {
        if (!endIfAsked()) step(depth);
    }
    if (slice_) loop.removeSource(*slice_);
    slice_.reset();
    in_ = nullptr;
    return status_;
}

int ScriptRunner::run(std::istream& in, bool interactive) {
    start(in, interactive);
    return finish();
}

void ScriptRunner::step(int depth) {
    if (pending_)
        continueWaiting(depth);
    else
        runNextLine();
}

bool ScriptRunner::endIfAsked() {
    if (!endWhen_ || !endWhen_()) return false;
    pending_.reset();
    quitRequested_ = finished_ = true;
    status_ = 0;
    return true;
}

void ScriptRunner::runNextLine() {
    if (interactive_) err_ << "station> " << std::flush;
    const auto line = readScriptLine(*in_);
    if (!line || !*line) {
        finished_ = true;
        // A script that cannot be read on ends the run, interactive or not: what follows is
        // unknown.
        if (!line) {
            err_ << "line " << lineNumber_ + 1 << ": " << line.error().description << '\n';
            status_ = 1;
        }
        return;
    }
    const int number = ++lineNumber_;
    const auto parsed = parseScriptLine(**line);
    if (std::holds_alternative<std::monostate>(parsed)) return;
    if (const auto* bad = std::get_if<ScriptError>(&parsed)) {
        endLine(number, failure(bad->reason));
        return;
    }
    const Outcome outcome = execute(std::get<ScriptCommand>(parsed));
    // A wait is ended by later steps; a line served in a loop the command nested has
    // already moved the script on.
    if (pending_ && pending_->line == number) return;
    endLine(number, outcome);
}

void ScriptRunner::endLine(int number, const Outcome& outcome) {
    if (outcome.quit) {
        quitRequested_ = finished_ = true;
        status_ = 0;
        return;
    }
    if (outcome.ok) return;
    err_ << "line " << number << ": " << outcome.reason << '\n';
    err_ << "line " << number << ": the screen showed: " << shownTexts() << '\n';
    if (interactive_) return;
    finished_ = true;
    status_ = 1;
}

std::optional<platform::Duration> ScriptRunner::nestedSlice() {
    if (finished_ || !in_) return std::nullopt;
    const int depth = platform::runLoopNestingDepth();
    if (depth <= servedAbove_ && !insideGestureLift(depth)) return std::nullopt;
    const int served = std::exchange(servedAbove_, depth);
    if (!endIfAsked()) step(depth);
    servedAbove_ = served;
    if (finished_) {
        if (endInsideNestedLoop_) endInsideNestedLoop_(status_);
        return std::nullopt;
    }
    // The next line comes at the loop's next turn, after it checked whether it is done.
    return platform::Duration::zero();
}

}  // namespace runner
