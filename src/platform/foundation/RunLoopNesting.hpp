#pragma once

namespace platform {

/// How many `RunLoop::runUntil` and `RunLoop::run` calls are under way on the calling
/// thread: 1 in a plain run, more inside a task that nests one (a modal alert's loop). A loop
/// runs on one thread only, so this is that loop's depth. `advance` does not count, as it
/// waits for nothing.
int runLoopNestingDepth();

}  // namespace platform
