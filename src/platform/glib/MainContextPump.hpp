#pragma once

#include <glib.h>

#include <optional>
#include <vector>

#include "platform/foundation/RunLoop.hpp"

namespace platform::glib {

/// Runs a GLib main context (the web engine's, GStreamer's bus) inside our run loop, the
/// way a browser's message pump for GLib does: each turn it prepares the context, hands
/// GLib's descriptors and timeout to the loop's poll, then checks and dispatches what is
/// ready. So GLib's sources run on the loop's thread without a second loop and without
/// polling in a busy loop; a thread waking the context (g_main_context_wakeup,
/// g_main_context_invoke) wakes our loop through GLib's own wake-up descriptor.
///
/// The pump acquires the context on the loop's thread at its first turn and releases it
/// when destroyed; remove it from the loop and destroy it on that thread.
class MainContextPump : public RunLoopSource {
public:
    /// `context` null: GLib's default context.
    explicit MainContextPump(GMainContext* context = nullptr);
    ~MainContextPump() override;
    MainContextPump(const MainContextPump&) = delete;
    MainContextPump& operator=(const MainContextPump&) = delete;

    std::optional<Duration> prepare(std::vector<pollfd>& fds) override;
    void dispatch(std::span<const pollfd> fds) override;

    GMainContext* context() const { return context_; }

private:
    GMainContext* context_;
    bool acquired_ = false;
    bool prepared_ = false;
    gint priority_ = 0;
    std::vector<GPollFD> pollFds_;
};

}  // namespace platform::glib
