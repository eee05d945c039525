/*
 * Passes posted notifications to the observers whose name and sender filters match, on the posting
 * thread or through the main run loop. An entry is shared by the center's list, the observer's
 * token and the deliveries under way, so it outlives its removal while one of them still needs it.
 * The center's lock guards the list, and each entry's own lock covers its callback.
 */
#include "platform/foundation/NotificationCenter.hpp"

#include <algorithm>

#include "platform/foundation/RunLoop.hpp"

namespace platform {

struct ObserverToken::Entry {
    std::string name;
    const void* sender;
    NotificationCenter::Callback callback;
    NotificationCenter::Delivery delivery;
    std::atomic<bool> alive{true};
    // Held while the callback runs, so removal waits for a callback running elsewhere;
    // recursive because an observer may remove itself from inside its own callback.
    std::recursive_mutex running;

    void deliver(const Notification& n) {
        std::lock_guard lock(running);
        if (alive) callback(n);
    }
};

ObserverToken::ObserverToken(NotificationCenter* center, std::shared_ptr<Entry> entry)
    : center_(center), entry_(std::move(entry)) {}

ObserverToken::~ObserverToken() {
    reset();
}

ObserverToken::ObserverToken(ObserverToken&& other) noexcept : center_(other.center_), entry_(std::move(other.entry_)) {
    other.center_ = nullptr;
}

ObserverToken& ObserverToken::operator=(ObserverToken&& other) noexcept {
    if (this != &other) {
        reset();
        center_ = other.center_;
        entry_ = std::move(other.entry_);
        other.center_ = nullptr;
    }
    return *this;
}

void ObserverToken::reset() {
    if (!entry_) return;
    // Cleared first, so a delivery that already picked this entry finds it dead once it gets the
    // entry's lock. Taking that lock below then waits out a callback that began earlier; clearing
    // the flag after the wait would let another start in between.
    entry_->alive = false;
    if (center_) center_->remove(entry_);
    { std::lock_guard wait(entry_->running); }
    entry_.reset();
    center_ = nullptr;
}

NotificationCenter& NotificationCenter::defaultCenter() {
    // Never destroyed: observers held by other statics may unregister during exit.
    static auto* center = new NotificationCenter();
    return *center;
}

ObserverToken NotificationCenter::addObserver(std::string name, const void* sender, Callback callback,
                                              Delivery delivery) {
    auto entry = std::make_shared<ObserverToken::Entry>();
    entry->name = std::move(name);
    entry->sender = sender;
    entry->callback = std::move(callback);
    entry->delivery = delivery;
    {
        std::lock_guard lock(mutex_);
        entries_.push_back(entry);
    }
    return ObserverToken(this, entry);
}

void NotificationCenter::post(const Notification& notification) {
    // Matches are copied out under the lock and called after its release, so a callback may post,
    // add or remove observers without blocking on the center's mutex.
    std::vector<std::shared_ptr<ObserverToken::Entry>> targets;
    {
        std::lock_guard lock(mutex_);
        for (const auto& e : entries_) {
            if (!e->name.empty() && e->name != notification.name) continue;
            if (e->sender && e->sender != notification.sender) continue;
            targets.push_back(e);
        }
    }
    for (const auto& e : targets) {
        // On the main thread even a MainQueue observer is called at once. From elsewhere the
        // queued call keeps its own copy of the notification, as the poster's may be gone by then.
        if (e->delivery == Delivery::MainQueue && !isMainThread()) {
            dispatchMain([e, n = notification] { e->deliver(n); });
        } else {
            e->deliver(notification);
        }
    }
}

void NotificationCenter::post(std::string name, const void* sender) {
    Notification n;
    n.name = std::move(name);
    n.sender = sender;
    post(n);
}

std::size_t NotificationCenter::observerCount() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

void NotificationCenter::remove(const std::shared_ptr<ObserverToken::Entry>& entry) {
    std::lock_guard lock(mutex_);
    entries_.erase(std::remove(entries_.begin(), entries_.end(), entry), entries_.end());
}

}  // namespace platform
