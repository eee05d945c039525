/*
 * Runs the frame loop of a GL view. A start makes the GL objects and a display link, whose ticks
 * go through drawFrameHandler to updateAnimation and then drawFrame, where the subclass's draw
 * runs between a clear and a present. A non-null displayLink_ marks the loop as started, paused or
 * not; stopping drops the link and the GL objects.
 */
#include "engine/opengl/KZJGLViewController.hpp"

#include <GLES2/gl2.h>

#include "platform/ui/Screen.hpp"

namespace engine {

KZJGLViewController::KZJGLViewController(platform::ui::Rect frame) : frame_(frame) {}

KZJGLViewController::~KZJGLViewController() {
    if (displayLink_) {
        // The link's callback holds a bare this pointer, so the link is invalidated before
        // anything else goes.
        displayLink_->invalidate();
        displayLink_.reset();
    }
    if (view_) view_->destroyGL();
}

const std::shared_ptr<KZJGLView>& KZJGLViewController::view() {
    if (!view_) {
        const auto screen = platform::ui::Screen::main().bounds();
        // One point wider than the screen, never equal to it.
        if (frame_.size.width <= 0 || frame_.size.height <= 0 || frame_ == screen)
            frame_ = {0, 0, screen.width() + 1, screen.height()};
        view_ = std::make_shared<KZJGLView>(frame_);
    }
    return view_;
}

void KZJGLViewController::setNewFrame(platform::ui::Rect frame) {
    if (frame == frame_) return;
    frame_ = frame;
    view()->setGLFrame(frame);
    viewportDirty_ = true;
}

void KZJGLViewController::forceClearFrame() {
    auto& glView = view();
    if (!glView->context()) return;
    KZJGLContext::Scope scope(*glView->context());
    glView->clearContent();
    glFinish();
    glView->presentContent();
}

void KZJGLViewController::drawFrame() {
    auto& glView = view();
    if (!glView->context()) return;
    KZJGLContext::Scope scope(*glView->context());
    if (!scope.isCurrent()) return;
    glBindFramebuffer(GL_FRAMEBUFFER, glView->frameBuffer());
    if (viewportDirty_) {
        glViewport(0, 0, glView->renderBufferWidth(), glView->renderBufferHeight());
        viewportDirty_ = false;
    }
    glView->clearContent();
    draw();
    glView->presentContent();
}

void KZJGLViewController::drawFrameHandler(platform::gl::DisplayLink& link) {
    double elapsed = link.duration();
    // The first tick after a start or resume still advances by link.duration() unless pauses are
    // excluded; then it advances by 0, and the following tick is normal.
    if (returnedFromPause_) {
        returnedFromPause_ = false;
        if (excludePauseDuration_) elapsed = 0;
    }
    updateAnimation(elapsed);
    drawFrame();
}

void KZJGLViewController::drawAnimatedWithFrameInterval(double frameInterval) {
    if (displayLink_) return;
    view()->setupGL();
    // A fresh context has its own viewport state, so it must be set again even when the frame is
    // unchanged.
    viewportDirty_ = true;
    displayLink_ =
        platform::gl::DisplayLink::create([this](platform::gl::DisplayLink& link) { drawFrameHandler(link); });
    displayLink_->setFrameInterval(static_cast<int>(frameInterval));
    displayLink_->addToRunLoop();
    displayLink_->setPaused(false);
    returnedFromPause_ = true;
}

void KZJGLViewController::stopDrawAnimation() {
    if (displayLink_) {
        displayLink_->setPaused(true);
        displayLink_->invalidate();
        displayLink_.reset();
    }
    if (view_) view_->destroyGL();
}

void KZJGLViewController::pauseAnimation() {
    if (displayLink_) displayLink_->setPaused(true);
}

void KZJGLViewController::resumeAnimation() {
    if (!displayLink_) return;
    displayLink_->setPaused(false);
    returnedFromPause_ = true;
}

void KZJGLViewController::didReceiveMemoryWarning() {
    // A view that is in a window or has a display link is kept; a dropped one is made again by
    // view() from frame_.
    if (view_ && !view_->window() && !displayLink_) view_.reset();
}

}  // namespace engine
