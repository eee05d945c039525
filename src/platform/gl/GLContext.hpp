#pragma once

#include <memory>
#include <mutex>

#include "platform/foundation/Result.hpp"

namespace platform::gl {

/// The one process-wide GL lock: every sequence of GL calls holds it, on whatever thread it
/// runs, so no two threads ever drive the GL implementation at once. Recursive, so a GL
/// helper may be called from code that already holds it.
std::recursive_mutex& glLock();

/// An OpenGL ES 2.0 context on Mesa's surfaceless EGL platform: no window, no display
/// server and no GPU needed (llvmpipe renders on the CPU). It has no surface of its own;
/// everything is drawn into frame buffer objects (`Framebuffer`) and read back.
///
/// A context is current on at most one thread at a time. `Scope` takes the GL lock, makes
/// the context current and, when it ends, makes no context current again before releasing
/// the lock, so the next holder may use it from any thread.
class Context {
public:
    /// Domain of the errors `create` gives.
    static constexpr const char* kErrorDomain = "platform.gl";

    /// A new context sharing nothing with others; an error when EGL or the ES 2.0 context
    /// cannot be had on this machine.
    static Result<std::shared_ptr<Context>> create();
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    /// Makes this context current on the calling thread (the GL lock must be held).
    bool makeCurrent();
    /// Makes no context current on the calling thread.
    static void clearCurrent();
    /// Whether this context is current on the calling thread.
    bool isCurrent() const;

    /// The GL lock with this context current, for as long as it lives.
    class Scope {
    public:
        explicit Scope(Context& context);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        /// False when the context could not be made current (nothing may be drawn then).
        bool isCurrent() const { return current_; }

    private:
        std::unique_lock<std::recursive_mutex> lock_;
        Context* previous_;
        Context& context_;
        bool current_;
    };

private:
    explicit Context(void* handle) : handle_(handle) {}
    void* handle_;
};

}  // namespace platform::gl
