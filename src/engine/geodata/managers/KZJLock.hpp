#pragma once

#include <mutex>
#include <string>

namespace engine {

/// A named, non-recursive lock. The caller names passed to the operations are accepted for
/// the sake of the callers that pass them and not read. Also a standard lockable, so
/// `std::lock_guard` and `std::unique_lock` take it. The name may be changed while other
/// threads hold the lock or read the name, so it has a guard of its own.
class KZJLock {
public:
    explicit KZJLock(std::string name) : name_(std::move(name)) {}
    KZJLock(const KZJLock&) = delete;
    KZJLock& operator=(const KZJLock&) = delete;

    std::string name() const {
        std::lock_guard guard(nameMutex_);
        return name_;
    }
    void setName(std::string name) {
        std::lock_guard guard(nameMutex_);
        name_ = std::move(name);
    }

    void lockFrom(const char* /*caller*/) { mutex_.lock(); }
    void unlockFrom(const char* /*caller*/) { mutex_.unlock(); }
    bool tryLockFrom(const char* /*caller*/) { return mutex_.try_lock(); }

    void lock() { mutex_.lock(); }
    void unlock() { mutex_.unlock(); }
    bool try_lock() { return mutex_.try_lock(); }

private:
    mutable std::mutex nameMutex_;
    std::string name_;
    std::mutex mutex_;
};

}  // namespace engine
