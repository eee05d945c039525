#include "cli/runner/ScreenChecks.hpp"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/AlertView.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/GestureRecognizer.hpp"
#include "platform/ui/ScreenVisibility.hpp"
#include "platform/ui/Switch.hpp"
#include "platform/ui/View.hpp"
#include "platform/ui/ViewController.hpp"
#include "platform/ui/Window.hpp"

namespace runner {

namespace {

using platform::ui::Point;
using platform::ui::Rect;
using platform::ui::View;

bool hasTapRecognizer(const View& view) {
    for (const auto& recognizer : view.gestureRecognizers()) {
        if (recognizer->isEnabled() && dynamic_cast<const platform::ui::TapGestureRecognizer*>(recognizer.get()))
            return true;
    }
    return false;
}

bool takesTaps(const View& view) {
    if (const auto* control = dynamic_cast<const platform::ui::Control*>(&view)) return control->isEnabled();
    return hasTapRecognizer(view);
}

/// Whether hit-testing can reach the view at all: it and every superview are shown and take
/// touches (a control in a view that takes none is switched off on purpose, not covered).
bool reachable(const View& view) {
    for (const View* v = &view; v; v = v->superview()) {
        if (v->isHidden() || !v->isUserInteractionEnabled() || v->alpha() <= 0.01) return false;
    }
    return true;
}

void collect(View& view, const View& root, Rect clip, const platform::ui::VisibilityMap& visibility,
             std::vector<TapTarget>& out) {
    if (view.isHidden() || !view.isUserInteractionEnabled() || view.alpha() <= 0.01) return;
    const Rect seen = view.convertRectTo(view.bounds(), &root).intersection(clip);
    if (takesTaps(view) && seen.size.width >= 1 && seen.size.height >= 1 &&
        visibility.of(view) == platform::ui::ScreenVisibility::Visible)
        out.push_back({&view, seen.center()});
    const Rect inner = view.clipsToBounds() ? seen : clip;
    for (const auto& sub : view.subviews()) collect(*sub, root, inner, visibility, out);
}

/// Something a user sees: a text, a picture or a background that is not clear.
bool drawsSomething(const View& view) {
    const auto text = view.dumpText();
    return (text && !text->empty()) || view.dumpImageName().has_value() || view.backgroundColor().a > 0;
}

bool showsAnything(const View& view, const View& root, const platform::ui::VisibilityMap& visibility) {
    if (view.isHidden() || view.alpha() <= 0) return false;
    if (&view != &root && visibility.of(view) == platform::ui::ScreenVisibility::Visible && drawsSomething(view))
        return true;
    for (const auto& sub : view.subviews()) {
        if (showsAnything(*sub, root, visibility)) return true;
    }
    return false;
}

/// A view that lies over a screen to take the taps around something modal (a side panel's
/// cover over the page it pushed aside, a playlist's dimmed background around its player):
/// it shows nothing of its own, and its tap closes what it dims.
bool isModalDimming(const View& view) {
    const auto text = view.dumpText();
    return hasTapRecognizer(view) && view.backgroundColor().a < 1 && (!text || text->empty()) &&
           !view.dumpImageName().has_value();
}

std::optional<std::string> firstText(const View& view) {
    if (const auto text = view.dumpText(); text && !text->empty()) return text;
    for (const auto& sub : view.subviews()) {
        if (sub->isHidden()) continue;
        if (auto text = firstText(*sub)) return text;
    }
    return std::nullopt;
}

std::optional<std::string> firstImage(const View& view) {
    if (auto image = view.dumpImageName()) return image;
    for (const auto& sub : view.subviews()) {
        if (sub->isHidden()) continue;
        if (auto image = firstImage(*sub)) return image;
    }
    return std::nullopt;
}

/// Where a view lies, for reports: the nearest superview of a class of its own (" in ConditionView").
std::string placeOf(const View& view) {
    for (const View* v = view.superview(); v; v = v->superview()) {
        if (v->className() != "View") return " in " + v->className();
    }
    return {};
}

/// Whether a modal dimming view drawn above `target` (after it, outside its subtree) spans
/// `point`: what lies on the dimming (the player card on the playlist's dimmed background)
/// stands in front of the target as modally as the dimming does.
bool dimmedAt(const platform::ui::Window& window, const View& target, Point point) {
    bool passed = false;
    std::function<bool(const View&)> visit = [&](const View& view) {
        if (view.isHidden() || view.alpha() <= 0.01) return false;
        if (passed && isModalDimming(view) && view.convertRectTo(view.bounds(), &window).contains(point)) return true;
        for (const auto& sub : view.subviews()) {
            if (visit(*sub)) return true;
        }
        if (&view == &target) passed = true;
        return false;
    };
    return visit(window);
}

std::optional<std::string> windowShowsNoScreen(platform::ui::Window& window,
                                               const platform::ui::VisibilityMap& visibility) {
    auto* top = window.topmostPresentedController();
    if (!top) return "the window has no screen";
    if (!top->isViewLoaded() || !top->view()->isDescendantOf(&window))
        return "the window does not hold the view of " + top->className();
    if (!showsAnything(window, window, visibility)) return "the window shows nothing: a bare window";
    return std::nullopt;
}

std::optional<std::string> screenCannotBeLeft(platform::ui::Window& window, const std::vector<TapTarget>& targets) {
    // An alert is the way out of what it stands over: it must have a button.
    const auto alerts = platform::ui::AlertView::visibleAlerts();
    for (const auto& alert : alerts) {
        if (alert->numberOfButtons() == 0) return "the alert \"" + alert->title() + "\" has no button to leave it by";
    }
    if (!alerts.empty()) return std::nullopt;
    auto* top = window.topmostPresentedController();
    if (!top || top == window.rootViewController().get() || !top->isViewLoaded()) return std::nullopt;
    // The screen's own controls count, and those of what it put over itself in the window (a
    // player gone full screen, whose controls lead back).
    const auto& layers = window.subviews();
    const auto layerOf = [&](const View* view) {
        while (view && view->superview() != &window) view = view->superview();
        return std::find_if(layers.begin(), layers.end(), [&](const auto& layer) { return layer.get() == view; });
    };
    const auto presentedLayer = layerOf(top->view().get());
    for (const auto& target : targets) {
        const auto layer = layerOf(target.view);
        if (layer != layers.end() && presentedLayer != layers.end() && layer >= presentedLayer) return std::nullopt;
    }
    return "the presented screen " + top->className() + " offers no control to tap, so it cannot be left";
}

void addCoveredTargets(platform::ui::Window& window, const std::vector<TapTarget>& targets,
                       std::vector<std::string>& faults) {
    for (const auto& target : targets) {
        // A dimming view's tap is meant for around what it dims, which lies over its centre.
        if (!reachable(*target.view) || isModalDimming(*target.view)) continue;
        View* hit = window.hitTest(target.point);
        if (hit && (hit == target.view || hit->isDescendantOf(target.view))) continue;
        if (dimmedAt(window, *target.view, target.point)) continue;
        faults.push_back(describeView(*target.view) + placeOf(*target.view) + " at (" +
                         std::to_string(static_cast<int>(target.point.x)) + ", " +
                         std::to_string(static_cast<int>(target.point.y)) + ") is covered: a tap there reaches " +
                         (hit ? describeView(*hit) + placeOf(*hit) : std::string("nothing")));
    }
}

}  // namespace

std::string describeView(const View& view) {
    auto name = view.className();
    if (const auto* toggle = dynamic_cast<const platform::ui::Switch*>(&view))
        return name + (toggle->isOn() ? " (on)" : " (off)");
    // A control without a text of its own is named by what it shows: its title's label, its picture.
    if (const auto text = firstText(view)) return name + " \"" + *text + "\"";
    if (const auto image = firstImage(view)) return name + " [" + *image + "]";
    return name;
}

std::vector<TapTarget> tapTargets(platform::ui::Window& window) {
    window.layoutIfNeeded();
    const platform::ui::VisibilityMap visibility(window);
    std::vector<TapTarget> targets;
    for (const auto& sub : window.subviews()) collect(*sub, window, window.bounds(), visibility, targets);
    return targets;
}

std::vector<std::string> screenFaults(platform::ui::Window* window) {
    if (!window) return {"the app has no window"};
    window->layoutIfNeeded();
    const platform::ui::VisibilityMap visibility(*window);
    if (auto fault = windowShowsNoScreen(*window, visibility)) return {*fault};
    const auto targets = tapTargets(*window);
    std::vector<std::string> faults;
    if (auto fault = screenCannotBeLeft(*window, targets)) faults.push_back(*fault);
    addCoveredTargets(*window, targets, faults);
    return faults;
}

bool showsNoScreen(platform::ui::Window* window) {
    if (!window) return true;
    window->layoutIfNeeded();
    return windowShowsNoScreen(*window, platform::ui::VisibilityMap(*window)).has_value();
}

}  // namespace runner
