#pragma once

#include <mutex>
#include <utility>

namespace platform {

// A member shared between a worker that writes it and the main thread that reads it, in an
// object that must still copy as a value (a feature object fetching its own details).

/// A value read and written under its own lock; copies take the source's lock.
template <typename T>
class Locked {
public:
    Locked() = default;
    Locked(const Locked& other) : value_(other.get()) {}
    Locked& operator=(const Locked& other) {
        if (this != &other) set(other.get());
        return *this;
    }
    T get() const {
        std::lock_guard lock(mutex_);
        return value_;
    }
    void set(T value) {
        std::lock_guard lock(mutex_);
        value_ = std::move(value);
    }
    /// Runs `read` on the value under the lock.
    template <typename Read>
    auto read(Read&& read) const {
        std::lock_guard lock(mutex_);
        return read(value_);
    }
    /// Runs `change` on the value under the lock.
    template <typename Change>
    void change(Change&& change) {
        std::lock_guard lock(mutex_);
        change(value_);
    }
    /// The value itself, for a reader that fills it before any other thread sees it.
    T& unguarded() { return value_; }
    const T& unguarded() const { return value_; }

private:
    mutable std::mutex mutex_;
    T value_{};
};

}  // namespace platform
