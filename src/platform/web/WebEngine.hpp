#pragma once

#include <functional>
#include <optional>
#include <string>

namespace platform::web {

/// The web engine's process-wide side: its private display and the GLib main context the
/// engine runs its work on. Main thread only.
///
/// The engine needs an X display even for offscreen pages. The first page made starts a
/// private Xvfb on a free display number (the server picks it and tells us through a pipe);
/// it is stopped when the process exits, so nothing is left running. The user's own display
/// is never touched.
///
/// The engine's GLib context joins the main run loop as one of its sources
/// (`platform::glib::MainContextPump`): the loop sleeps on GLib's descriptors together with
/// its own, so loads, script results and snapshots arrive while a caller waits in `run` or
/// `runUntil` (also on a virtual clock), and nothing polls the engine on a timer.
namespace engine {

/// Starts the private display, the toolkit and the context's pump once; answers false (and
/// logs) when the display or the toolkit cannot be started, in which case no page can be made.
/// Waits for a display that `startInBackground` is still starting.
bool start();

/// Starts the engine without holding up the main loop: the private display starts on a
/// thread of its own (its server can take a second to come up on a loaded machine), then the
/// toolkit joins on the main thread. `done` runs on the main thread with `start`'s answer; at once when the
/// engine has already been started (or failed to).
void startInBackground(std::function<void(bool started)> done = {});

/// The private display's name (":N") once started.
std::optional<std::string> displayName();

}  // namespace engine
}  // namespace platform::web
