#include "cli/runner/ScriptRunner.hpp"

#include <algorithm>
#include <istream>
#include <ostream>

#include "platform/foundation/NotificationCenter.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/push/PushCenter.hpp"
#include "platform/ui/AlertView.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/Keyboard.hpp"
#include "platform/ui/Render.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/Window.hpp"

namespace runner {

namespace {

using platform::ui::Point;
using Outcome = ScriptRunner::Outcome;

Outcome failure(std::string reason) {
    return {false, false, std::move(reason)};
}

bool jsonTreeShows(const nlohmann::json& node, const std::string& text) {
    if (const auto found = node.find("text"); found != node.end() && found->is_string()) {
        if (found->get<std::string>().find(text) != std::string::npos) return true;
    }
    if (const auto children = node.find("children"); children != node.end() && children->is_array()) {
        for (const auto& child : *children) {
            if (jsonTreeShows(child, text)) return true;
        }
    }
    return false;
}

platform::ui::Window* keyWindow() {
    return platform::ui::Window::keyWindow();
}

Point screenCenter() {
    const auto bounds = platform::ui::Screen::main().bounds();
    return {bounds.size.width / 2, bounds.size.height / 2};
}

}  // namespace

bool screenShowsText(const std::string& text) {
    auto* window = keyWindow();
    if (!window) return false;
    if (window->findViewWithText(text)) return true;
    if (jsonTreeShows(platform::ui::dumpViewTreeJson(*window), text)) return true;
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

ScriptRunner::ScriptRunner(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}

Outcome ScriptRunner::execute(const ScriptCommand& command) {
    using Kind = ScriptCommand::Kind;
    auto& loop = platform::RunLoop::main();
    auto* window = keyWindow();
    auto needsWindow = [&]() -> bool { return window != nullptr; };
    Outcome outcome;

    switch (command.kind) {
        case Kind::Wait:
            loop.runFor(platform::seconds(command.seconds));
            break;
        case Kind::WaitFor:
            outcome = waitFor(command.text, command.seconds);
            break;
        case Kind::TapPoint:
            if (!needsWindow()) return failure("tap: the app has no window");
            window->tapAt({command.x, command.y});
            break;
        case Kind::TapText:
            if (!needsWindow()) return failure("tap: the app has no window");
            if (!window->tapText(command.text))
                outcome = failure("tap: no visible view shows \"" + command.text + "\"");
            break;
        case Kind::Swipe:
            outcome = swipe(command);
            break;
        case Kind::Scroll:
            outcome = scroll(command.dy);
            break;
        case Kind::Type:
            if (!platform::ui::Keyboard::shared().isVisible()) return failure("type: no text field has the keyboard");
            platform::ui::Keyboard::shared().typeText(command.text);
            break;
        case Kind::AlertButton: {
            auto alerts = platform::ui::AlertView::visibleAlerts();
            const bool pressed = std::any_of(alerts.rbegin(), alerts.rend(),
                                             [&](const auto& alert) { return alert->pressButton(command.text); });
            if (!pressed) outcome = failure("alert-button: no alert on screen has the button \"" + command.text + "\"");
            break;
        }
        case Kind::Menu:
            platform::NotificationCenter::defaultCenter().post(kSetCenterViewControllerNotification, nullptr,
                                                               {{"menuType", std::to_string(command.menuType)}});
            break;
        case Kind::Push:
            outcome = deliverPush(command.text);
            break;
        case Kind::Restart:
            platform::NotificationCenter::defaultCenter().post(kRestartAppNotification, nullptr,
                                                               {{"station", command.text}});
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
        case Kind::Shot:
            if (!needsWindow()) return failure("shot: the app has no window");
            if (!window->writePng(command.text)) outcome = failure("shot: cannot write " + command.text);
            break;
        case Kind::Background:
            platform::ui::Application::shared().enterBackground();
            break;
        case Kind::Foreground:
            platform::ui::Application::shared().enterForeground();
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
    }
    loop.drain();
    if (afterCommand_) afterCommand_();
    return outcome;
}

Outcome ScriptRunner::waitFor(const std::string& text, double seconds) {
    auto& loop = platform::RunLoop::main();
    const auto start = loop.now();
    const auto limit = platform::seconds(seconds);
    while (true) {
        loop.drain();
        if (screenShowsText(text)) return {};
        if (loop.now() - start >= limit) break;
        loop.runFor(std::min(platform::seconds(kPollInterval), limit - (loop.now() - start)));
        if (afterCommand_) afterCommand_();
    }
    return failure("wait-for: \"" + text + "\" did not show within " + std::to_string(seconds) + " s");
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
    window->swipe(from, to);
    return {};
}

Outcome ScriptRunner::scroll(double dy) {
    auto* window = keyWindow();
    if (!window) return failure("scroll: the app has no window");
    // Content moves up when the finger does, so scrolling down by dy drags upwards; a slow
    // drag ends without a fling, leaving the content where the finger left it.
    const auto from = screenCenter();
    window->swipe(from, {from.x, from.y - dy}, 0.6, 12);
    return {};
}

Outcome ScriptRunner::deliverPush(const std::string& file) {
    auto payload = platform::push::PushCenter::readPayloadFile(file);
    if (!payload) return failure("push: " + payload.error().description);
    platform::push::PushCenter::shared().deliver(std::move(payload).value());
    return {};
}

int ScriptRunner::run(std::istream& in, bool interactive) {
    std::string line;
    int lineNumber = 0;
    while (true) {
        if (interactive) err_ << "station> " << std::flush;
        if (!std::getline(in, line)) break;
        ++lineNumber;
        const auto parsed = parseScriptLine(line);
        if (std::holds_alternative<std::monostate>(parsed)) continue;
        Outcome outcome;
        if (const auto* bad = std::get_if<ScriptError>(&parsed)) {
            outcome = failure(bad->reason);
        } else {
            outcome = execute(std::get<ScriptCommand>(parsed));
        }
        if (outcome.quit) {
            quitRequested_ = true;
            return 0;
        }
        if (!outcome.ok) {
            err_ << "line " << lineNumber << ": " << outcome.reason << '\n';
            if (!interactive) return 1;
        }
    }
    return 0;
}

}  // namespace runner
