#pragma once

#include "platform/foundation/Clock.hpp"
#include "platform/foundation/TypedNotification.hpp"

namespace platform {

class UserDefaults;

/// Posted once, on the thread that ends the process's work, before it waits for that work: a
/// network client wakes its transfer thread, so that the transfers under way end at once.
inline constexpr NotificationKind<NoPayload> kProcessWorkWillEndNotification{"platform.ProcessWorkWillEnd"};

/// Whether the process has begun to end its work (`endProcessWork`): transfers under way give
/// up and new ones are refused. Any thread.
bool processWorkEnding();

/// Ends the process's background work before `main` returns `status`, while everything that
/// work may reach still stands: static destruction and the libraries' exit handlers (OpenSSL's
/// frees what every digest and TLS connection uses) run only after it. In this order: new
/// transfers are refused and those under way aborted; threads waiting for the main loop are
/// released; the shared worker pool takes no more jobs, the operations waiting in its queues
/// finish as cancelled (their completions run here), the jobs not yet started are dropped;
/// the running ones get `grace` to end, and the workers are joined.
///
/// When a running job has not ended within `grace`, the process ends here with `status`
/// (`_Exit`), after `choices` (the store of the user's choices; null: none) is written and the
/// standard streams flushed, without the exit handlers that would free what the job still
/// uses. Called by `main` on the main thread, after the app has heard that it terminates; a
/// second call does nothing.
void endProcessWork(int status, Duration grace, UserDefaults* choices);

}  // namespace platform
