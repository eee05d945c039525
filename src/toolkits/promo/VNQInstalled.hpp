#pragma once

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace promo {

/// The one object of type `T` that the host's assembly made and installed, which the
/// toolkit's class accessors (`VNQDataStore::sharedStore` and the like) answer. They never
/// make one: the objects are made with what they need handed in, and the toolkit's own
/// objects use what they were handed, never an accessor.
template <class T>
class VNQInstalled {
public:
    /// The installed object; asking before one is installed is a programming error.
    static T& object(const char* accessor) {
        T* installed = slot().load();
        if (!installed) {
            std::fprintf(stderr, "%s: nothing installed; the host's assembly installs the object first\n", accessor);
            std::abort();
        }
        return *installed;
    }
    /// Installs `object` for the guard's lifetime, then what was installed before.
    class Guard {
    public:
        explicit Guard(T& object) : previous_(slot().exchange(&object)) {}
        ~Guard() { slot().store(previous_); }
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;

    private:
        T* previous_;
    };

private:
    static std::atomic<T*>& slot();
};

template <class T>
std::atomic<T*>& VNQInstalled<T>::slot() {
    static std::atomic<T*> installed{nullptr};
    return installed;
}

}  // namespace promo
