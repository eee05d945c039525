#pragma once

#include <any>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

struct Notification {
    std::string name;
    /// Identity of the sender, for observers that filter by sender; never dereferenced.
    const void* sender = nullptr;
    /// What a typed post carries (`postNotification`); empty for a notification that carries
    /// nothing.
    std::any object;
};

class NotificationCenter;

/// Keeps an observer registered; unregisters it when destroyed or reset. After `reset`
/// returns, the observer's callback is not running on any other thread and never runs again.
class ObserverToken {
public:
    ObserverToken() = default;
    ~ObserverToken();
    ObserverToken(ObserverToken&& other) noexcept;
    ObserverToken& operator=(ObserverToken&& other) noexcept;
    ObserverToken(const ObserverToken&) = delete;
    ObserverToken& operator=(const ObserverToken&) = delete;

    void reset();
    bool isActive() const { return entry_ != nullptr; }

private:
    friend class NotificationCenter;
    struct Entry;
    ObserverToken(NotificationCenter* center, std::shared_ptr<Entry> entry);
    NotificationCenter* center_ = nullptr;
    std::shared_ptr<Entry> entry_;
};

class NotificationCenter {
public:
    enum class Delivery {
        PostingThread,  // synchronously, on the thread that posts
        MainQueue,      // later, on the main run loop
    };
    using Callback = std::function<void(const Notification&)>;

    static NotificationCenter& defaultCenter();

    /// Registers `callback` for `name` (empty: every name), from `sender` only when it is
    /// not null. Keep the token as long as the observer lives.
    [[nodiscard]] ObserverToken addObserver(std::string name, const void* sender, Callback callback,
                                            Delivery delivery = Delivery::PostingThread);

    void post(const Notification& notification);
    /// Posts a notification that carries nothing; a payload goes through `postNotification`.
    void post(std::string name, const void* sender = nullptr);

    std::size_t observerCount() const;

private:
    friend class ObserverToken;
    void remove(const std::shared_ptr<ObserverToken::Entry>& entry);

    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<ObserverToken::Entry>> entries_;
};

}  // namespace platform
