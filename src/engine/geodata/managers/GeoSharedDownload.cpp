/*
 * Lets many loads share one fetch under one mutex: a load whose join succeeds must call leave once
 * when it ends, and the last leave closes the object and drops the reply.
 */
#include "engine/geodata/managers/GeoSharedDownload.hpp"

namespace engine {

bool GeoSharedDownload::join() {
    std::lock_guard lock(mutex_);
    if (closed_) return false;
    ++loads_;
    return true;
}

void GeoSharedDownload::leave() {
    std::lock_guard lock(mutex_);
    if (--loads_ > 0) return;
    closed_ = true;
    reply_.reset();
}

bool GeoSharedDownload::isClosed() const {
    std::lock_guard lock(mutex_);
    return closed_;
}

platform::Result<std::string> GeoSharedDownload::fetch(const Fetch& fetch) {
    std::unique_lock lock(mutex_);
    if (fetching_) {
        replied_.wait(lock, [this] { return reply_.has_value(); });
        return *reply_;
    }
    fetching_ = true;
    // Other loads can join, leave or start waiting while the fetch runs.
    lock.unlock();
    auto reply = fetch();
    lock.lock();
    reply_ = reply;
    replied_.notify_all();
    return reply;
}

}  // namespace engine
