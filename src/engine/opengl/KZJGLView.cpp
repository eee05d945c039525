/*
 * Renders off screen and shows the result as an ordinary image. setupGL makes the context and
 * frame buffer, presentContent copies the drawn pixels into a cairo-backed image and asks for a
 * redraw, and drawRect paints that image. The context and frame buffer live from setupGL to
 * destroyGL, while the last image outlives them.
 */
#include "engine/opengl/KZJGLView.hpp"

#include <GLES2/gl2.h>
#include <cairo.h>

#include <cmath>

#include "platform/foundation/Log.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Screen.hpp"

namespace engine {

KZJGLView::KZJGLView(platform::ui::Rect frame)
    : platform::ui::View(frame), contentScale_(platform::ui::Screen::main().scale()) {
    setOpaque(false);
}

KZJGLView::~KZJGLView() {
    destroyGL();
}

void KZJGLView::setContentScaleFactor(double scale) {
    if (scale <= 0 || scale == contentScale_) return;
    contentScale_ = scale;
    if (context_) {
        KZJGLContext::Scope scope(*context_);
        allocateRenderbuffer();
    }
}

void KZJGLView::setGLFrame(platform::ui::Rect frame) {
    const bool resized = frame.size.width != this->frame().size.width || frame.size.height != this->frame().size.height;
    setFrame(frame);
    // Moving the view keeps the storage; before setupGL there is none, and setupGL will use the
    // frame set here.
    if (resized && context_) {
        KZJGLContext::Scope scope(*context_);
        allocateRenderbuffer();
    }
}

void KZJGLView::setupGL() {
    if (context_) {
        platform::log("Warning! Attempt to initialize openGL in second time");
        return;
    }
    auto context = KZJGLContext::create();
    if (!context.ok()) {
        platform::log("Warning! No OpenGL ES 2.0 context: " + context.error().description);
        return;
    }
    context_ = context.value();
    KZJGLContext::Scope scope(*context_);
    framebuffer_ = std::make_unique<platform::gl::Framebuffer>();
    allocateRenderbuffer();
}

void KZJGLView::destroyGL() {
    if (!context_) return;
    {
        // The frame buffer must go while its context is current, and the inner block ends the
        // scope before the context it refers to is released.
        KZJGLContext::Scope scope(*context_);
        framebuffer_.reset();
    }
    renderBufferWidth_ = renderBufferHeight_ = 0;
    context_.reset();
}

bool KZJGLView::allocateRenderbuffer() {
    if (!framebuffer_) return false;
    const auto size = frame().size;
    // Rounds up so that a partial pixel is still covered: 33.4 points at scale 2 need 66.8 pixels
    // and get 67.
    const bool complete = framebuffer_->allocate(static_cast<int>(std::ceil(size.width * contentScale_)),
                                                 static_cast<int>(std::ceil(size.height * contentScale_)));
    renderBufferWidth_ = framebuffer_->width();
    renderBufferHeight_ = framebuffer_->height();
    return complete;
}

bool KZJGLView::checkGLErrors(const char* label) {
    return platform::gl::checkGLErrors(label);
}

void KZJGLView::clearContent() {
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
}

void KZJGLView::presentContent() {
    if (!framebuffer_ || renderBufferWidth_ <= 0 || renderBufferHeight_ <= 0) return;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, renderBufferWidth_, renderBufferHeight_);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return;
    }
    cairo_surface_flush(surface);
    framebuffer_->readPixels(cairo_image_surface_get_data(surface), cairo_image_surface_get_stride(surface));
    // Cairo must be told that its memory was written directly, or it may keep using older cached
    // content.
    cairo_surface_mark_dirty(surface);
    // Each frame gets a new image, so a holder of the previous one keeps its pixels.
    presented_ = platform::ui::Image::adopt(surface, contentScale_);
    setNeedsDisplay();
}

void KZJGLView::drawRect(_cairo* cr, platform::ui::Rect) {
    if (!presented_) return;
    presented_->drawInRect(cr, {0, 0, presented_->size().width, presented_->size().height});
}

}  // namespace engine
