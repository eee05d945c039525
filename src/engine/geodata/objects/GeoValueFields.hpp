#pragma once

#include <atomic>
#include <mutex>
#include <utility>

namespace engine {

// Feature objects are plain values: a copy is the compiler's member-wise copy. The few
// members that must not be copied that way say so by their type.

/// A value read on the main thread while a load thread may still write it; a copy takes what
/// it holds at that moment.
template <class T>
class CopyableAtomic {
public:
    using value_type = T;
    CopyableAtomic(T value = T{}) : value_(value) {}
    CopyableAtomic(const CopyableAtomic& other) : value_(other.load()) {}
    CopyableAtomic& operator=(const CopyableAtomic& other) {
        store(other.load());
        return *this;
    }
    T load() const { return value_.load(); }
    void store(T value) { value_.store(value); }

private:
    std::atomic<T> value_;
};

/// A member that a copy does not take: the copy starts from the member's first value (a
/// kind derived from a text only when the text is set, views made for one object).
template <class T>
class Uncopied {
public:
    Uncopied(T initial = T{}) : initial_(initial), value_(std::move(initial)) {}
    Uncopied(const Uncopied& other) : initial_(other.initial_), value_(other.initial_) {}
    Uncopied& operator=(const Uncopied&) { return *this; }
    Uncopied& operator=(T value) {
        value_ = std::move(value);
        return *this;
    }
    const T& value() const { return value_; }
    T& value() { return value_; }

private:
    T initial_;
    T value_;
};

/// A value written by a request on a worker thread and read on the main thread, behind its
/// own lock; a copy takes the value under the source's lock.
template <class T>
class Guarded {
public:
    Guarded() = default;
    Guarded(const Guarded& other) : value_(other.get()) {}
    Guarded& operator=(const Guarded& other) {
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
    template <class Read>
    auto with(Read&& read) const {
        std::lock_guard lock(mutex_);
        return read(value_);
    }
    /// Runs `change` on the value under the lock.
    template <class Change>
    void update(Change&& change) {
        std::lock_guard lock(mutex_);
        change(value_);
    }

private:
    mutable std::mutex mutex_;
    T value_{};
};

}  // namespace engine
