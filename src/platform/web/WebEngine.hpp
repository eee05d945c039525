#pragma once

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
namespace engine {

/// Starts the private display and the toolkit once; answers false (and logs) when either
/// cannot be started, in which case no page can be made.
bool start();

/// The private display's name (":N") once started.
std::optional<std::string> displayName();

/// Marks work the engine owes us (a load, a script result, a snapshot): while any is
/// outstanding the GLib context is given a turn on every pass of the run loop, so loads
/// progress while a caller waits with `runUntil`, also on a virtual clock.
void beginWork();
void endWork();

/// Live pages: on a virtual clock the context turns on every pass of the loop while any
/// page exists, since the idle timer does not fire while a test waits.
void pageCreated();
void pageDestroyed();

/// Makes sure the run loop gives the GLib context its turns (called by every page operation;
/// survives a run loop that was reset between tests).
void ensurePumping();

/// One turn of the GLib context: dispatches what is ready and, when `waitMs` > 0, waits at
/// most that long for the engine's descriptors.
void pump(int waitMs);

}  // namespace engine
}  // namespace platform::web
