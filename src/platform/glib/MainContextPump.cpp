/*
 * Lets an outside poll loop run a GLib main context. `prepare` hands out the descriptors and
 * timeout to wait with, and `dispatch` takes the poll results and runs what is due. The two share
 * `priority_` and `pollFds_`, so each `dispatch` needs a fresh `prepare`.
 */
#include "platform/glib/MainContextPump.hpp"

#include <chrono>

namespace platform::glib {

Result<std::shared_ptr<MainContextPump>> MainContextPump::acquire(GMainContext* context) {
    GMainContext* owned = context ? context : g_main_context_default();
    if (!g_main_context_acquire(owned))
        return Error{kErrorDomain, kErrorContextOwned, "GLib main context is owned by another thread; not pumping it"};
    // Not make_shared: the constructor is private.
    return std::shared_ptr<MainContextPump>(new MainContextPump(g_main_context_ref(owned)));
}

MainContextPump::~MainContextPump() {
    // Released before the reference is dropped, since dropping the last one frees the context.
    g_main_context_release(context_);
    g_main_context_unref(context_);
}

std::optional<Duration> MainContextPump::prepare(std::vector<pollfd>& fds) {
    prepared_ = false;
    const bool ready = g_main_context_prepare(context_, &priority_);
    gint timeout = -1;
    gint needed = 0;
    // The query returns how many entries it needs, which can exceed the room given; then the array
    // grows and the query runs again.
    while ((needed = g_main_context_query(context_, priority_, &timeout, pollFds_.data(),
                                          static_cast<gint>(pollFds_.size()))) > static_cast<gint>(pollFds_.size()))
        pollFds_.resize(static_cast<std::size_t>(needed));
    pollFds_.resize(static_cast<std::size_t>(needed));
    for (const auto& fd : pollFds_) fds.push_back({fd.fd, static_cast<short>(fd.events), 0});
    prepared_ = true;
    if (ready) return Duration::zero();
    // GLib's -1 means no timeout, passed on as an empty optional; a ready source gives zero
    // instead.
    if (timeout < 0) return std::nullopt;
    return std::chrono::milliseconds(timeout);
}

void MainContextPump::dispatch(std::span<const pollfd> fds) {
    if (!prepared_) return;
    prepared_ = false;
    // Results are matched by position, so `fds` must start at the first entry `prepare` appended
    // and keep its order.
    for (std::size_t i = 0; i < pollFds_.size() && i < fds.size(); ++i)
        pollFds_[i].revents = static_cast<gushort>(fds[i].revents);
    if (g_main_context_check(context_, priority_, pollFds_.data(), static_cast<gint>(pollFds_.size())))
        g_main_context_dispatch(context_);
}

}  // namespace platform::glib
