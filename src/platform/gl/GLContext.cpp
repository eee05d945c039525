/*
 * Opens one EGL display for the process, creates OpenGL ES contexts on it and tracks which one
 * each thread has current. Contexts are made and destroyed under the process-wide lock. A `Scope`
 * holds that lock while it switches contexts, and uses the thread's record to put the earlier one
 * back.
 */
#include "platform/gl/GLContext.hpp"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <string>

#include "platform/foundation/Log.hpp"

namespace platform::gl {

namespace {

// The context current on this thread through a `Scope`, so nested scopes restore it.
thread_local Context* tCurrent = nullptr;

struct Display {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLConfig config = nullptr;
    std::string failure;
};

// Mesa's surfaceless platform, opened once for the process: plain eglGetDisplay needs an
// X server, the surfaceless one needs nothing.
const Display& display() {
    // A failed opening is kept as well: it is not tried again, and each later `create` answers
    // with the same text.
    static const Display instance = [] {
        Display d;
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (!getPlatformDisplay) {
            d.failure = "EGL has no eglGetPlatformDisplayEXT";
            return d;
        }
        EGLDisplay candidate = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        EGLint major = 0, minor = 0;
        if (candidate == EGL_NO_DISPLAY || !eglInitialize(candidate, &major, &minor)) {
            d.failure = "the surfaceless EGL display cannot be initialized";
            return d;
        }
        // The surface type is set to 0 because EGL otherwise asks for window support, which a
        // configuration used without surfaces need not have.
        const EGLint attributes[] = {EGL_SURFACE_TYPE, 0, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
                                     EGL_RED_SIZE,     8, EGL_GREEN_SIZE,      8,
                                     EGL_BLUE_SIZE,    8, EGL_ALPHA_SIZE,      8,
                                     EGL_NONE};
        EGLint count = 0;
        if (!eglChooseConfig(candidate, attributes, &d.config, 1, &count) || count < 1) {
            d.failure = "no EGL configuration for OpenGL ES 2.0";
            return d;
        }
        if (!eglBindAPI(EGL_OPENGL_ES_API)) {
            d.failure = "the OpenGL ES API cannot be bound";
            return d;
        }
        // Set last, so a display other than `EGL_NO_DISPLAY` means that every step above
        // succeeded.
        d.display = candidate;
        return d;
    }();
    return instance;
}

}  // namespace

std::recursive_mutex& glLock() {
    static std::recursive_mutex lock;
    return lock;
}

Result<std::shared_ptr<Context>> Context::create() {
    const Display& d = display();
    if (d.display == EGL_NO_DISPLAY) return Error{kErrorDomain, 1, d.failure, {}};
    const EGLint attributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    std::lock_guard lock(glLock());
    EGLContext context = eglCreateContext(d.display, d.config, EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT) return Error{kErrorDomain, 2, "an OpenGL ES 2.0 context cannot be created", {}};
    return std::shared_ptr<Context>(new Context(context));
}

Context::~Context() {
    std::lock_guard lock(glLock());
    // EGL puts off destroying a context that is still current, and `tCurrent` would be left
    // pointing at a dead object.
    if (tCurrent == this) clearCurrent();
    eglDestroyContext(display().display, static_cast<EGLContext>(handle_));
}

bool Context::makeCurrent() {
    if (!eglMakeCurrent(display().display, EGL_NO_SURFACE, EGL_NO_SURFACE, static_cast<EGLContext>(handle_))) {
        platform::log("Warning! The GL context cannot be made current");
        return false;
    }
    // Recorded only on success; after a failure the thread's record still names the earlier
    // context.
    tCurrent = this;
    return true;
}

void Context::clearCurrent() {
    if (display().display != EGL_NO_DISPLAY)
        eglMakeCurrent(display().display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    tCurrent = nullptr;
}

bool Context::isCurrent() const {
    // The record alone is not enough: EGL calls made outside this class can change the current
    // context without updating it.
    return tCurrent == this && eglGetCurrentContext() == static_cast<EGLContext>(handle_);
}

// Members initialise in declaration order, so the lock is held before `previous_` is read and the
// context switched. It is released last, after the destructor's body.
Context::Scope::Scope(Context& context)
    : lock_(glLock()), previous_(tCurrent), context_(context), current_(context.makeCurrent()) {}

Context::Scope::~Scope() {
    // Hand the thread back as it was: the enclosing scope's context, or none, so another
    // thread may make this one current next.
    if (previous_ && previous_ != &context_) {
        // With B nested in A, leaving B makes A current again; with A nested in A, neither branch
        // runs and A stays current.
        previous_->makeCurrent();
    } else if (!previous_) {
        clearCurrent();
    }
}

}  // namespace platform::gl
