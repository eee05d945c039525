#pragma once

#include <string>
#include <vector>

#include "platform/ui/Geometry.hpp"

namespace platform::ui {
class View;
class Window;
}  // namespace platform::ui

namespace runner {

/// A control a user can see and tap: an enabled control, or a view with an enabled tap
/// recognizer, shown in a chain of views that all take touches.
struct TapTarget {
    platform::ui::View* view = nullptr;
    /// The centre of the part the window and the clipping superviews show, in window
    /// coordinates: where a finger aims at it.
    platform::ui::Point point;
};

/// The tap targets of the window's tree in drawing order, leaving out those wholly under a
/// view drawn above them (`ScreenVisibility::Covered`: a screen, the splash, an alert's dimming).
std::vector<TapTarget> tapTargets(platform::ui::Window& window);

/// What is wrong with the screen a user sees now, as the whole-app walker judges it; none when
/// nothing is:
/// - the window shows no screen (no root screen, its view gone, or nothing drawn in it): then
///   only that;
/// - an alert has no button to leave it by, or a presented screen with no alert over it offers
///   no control to tap;
/// - each tap target that is not hit at its centre by itself or its own subviews: another view
///   lies over it and takes its taps (a screen's transparent view over its buttons). What a
///   modal dimming view takes is left out on purpose: it covers the screen behind it so that a
///   tap there closes what it dims.
std::vector<std::string> screenFaults(platform::ui::Window* window);

/// Whether the window shows no screen (the first fault above).
bool showsNoScreen(platform::ui::Window* window);

/// A short name of a view for reports: its class and its text, or else the first text or
/// else the first picture its subviews show (a button's title label, its image); a switch
/// with its state ("Switch (on)").
std::string describeView(const platform::ui::View& view);

}  // namespace runner
