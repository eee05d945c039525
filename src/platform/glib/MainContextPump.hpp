#pragma once

#include <glib.h>

#include <memory>
#include <optional>
#include <vector>

#include "platform/foundation/Result.hpp"
#include "platform/foundation/RunLoop.hpp"

namespace platform::glib {

/// Runs a GLib main context (the web engine's, GStreamer's bus) inside our run loop, the
/// way a browser's message pump for GLib does: each turn it prepares the context, hands
/// GLib's descriptors and timeout to the loop's poll, then checks and dispatches what is
/// ready. So GLib's sources run on the loop's thread without a second loop and without
/// polling in a busy loop; a thread waking the context (g_main_context_wakeup,
/// g_main_context_invoke) wakes our loop through GLib's own wake-up descriptor.
///
/// The pump owns the context from its making, on the loop's thread, and releases it when
/// destroyed; remove it from the loop and destroy it on that thread.
class MainContextPump : public RunLoopSource {
public:
    static constexpr const char* kErrorDomain = "platform.glib";
    static constexpr long kErrorContextOwned = 1;

    /// A pump of `context` (null: GLib's default context), made on the thread whose loop runs
    /// it; an error when another thread owns the context, which then cannot be pumped here.
    static Result<std::shared_ptr<MainContextPump>> acquire(GMainContext* context = nullptr);
    ~MainContextPump() override;
    MainContextPump(const MainContextPump&) = delete;
    MainContextPump& operator=(const MainContextPump&) = delete;

    std::optional<Duration> prepare(std::vector<pollfd>& fds) override;
    void dispatch(std::span<const pollfd> fds) override;

    GMainContext* context() const { return context_; }

private:
    /// `context` is referenced and acquired by the caller.
    explicit MainContextPump(GMainContext* context) : context_(context) {}

    GMainContext* context_;
    bool prepared_ = false;
    gint priority_ = 0;
    std::vector<GPollFD> pollFds_;
};

}  // namespace platform::glib
