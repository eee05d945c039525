#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/gl/Framebuffer.hpp"
#include "platform/gl/GLContext.hpp"
#include "platform/ui/View.hpp"

namespace platform::ui {
class Image;
}

namespace engine {

/// The engine's GL context: the platform's ES 2.0 context; its lock is the process-wide GL
/// lock, taken with the context current through `KZJGLContext::Scope`.
using KZJGLContext = platform::gl::Context;

/// A view drawn with OpenGL ES 2.0: one frame buffer with one colour render buffer of the
/// view's size in pixels (points x content scale). Each presented frame is read back and
/// shown in the view tree, so the view draws like any other (screenshots, the window).
/// Main thread only, except what runs inside a `KZJGLContext::Scope` on its context.
class KZJGLView : public platform::ui::View {
public:
    explicit KZJGLView(platform::ui::Rect frame);
    ~KZJGLView() override;

    const std::shared_ptr<KZJGLContext>& context() const { return context_; }
    unsigned renderBuffer() const { return framebuffer_ ? framebuffer_->renderBuffer() : 0; }
    unsigned frameBuffer() const { return framebuffer_ ? framebuffer_->frameBuffer() : 0; }
    int renderBufferWidth() const { return renderBufferWidth_; }
    int renderBufferHeight() const { return renderBufferHeight_; }

    double contentScaleFactor() const { return contentScale_; }
    void setContentScaleFactor(double scale);

    /// Sets the frame; a new size gives the render buffer new storage at once.
    void setGLFrame(platform::ui::Rect frame);

    /// Creates the context, the frame buffer and the render buffer (once; a second call
    /// only logs "Warning! Attempt to initialize openGL in second time").
    void setupGL();
    void destroyGL();
    /// With the context current: storage of the view's pixel size; false after logging
    /// "Wrong framebuffer status: %x" when the frame buffer is incomplete.
    bool allocateRenderbuffer();
    static bool checkGLErrors(const char* label);
    /// With the context current: clears to transparent.
    void clearContent();
    /// With the context current: shows the render buffer's pixels in the view.
    void presentContent();
    /// The last presented frame (null before the first).
    const std::shared_ptr<platform::ui::Image>& presentedImage() const { return presented_; }

    void drawRect(_cairo* cr, platform::ui::Rect rect) override;

    /// What the view shows, in words, for screen readers and view dumps; none by default.
    void setAccessibilityLabel(std::optional<std::string> label) { accessibilityLabel_ = std::move(label); }
    std::optional<std::string> dumpText() const override { return accessibilityLabel_; }

private:
    std::shared_ptr<KZJGLContext> context_;
    std::unique_ptr<platform::gl::Framebuffer> framebuffer_;
    int renderBufferWidth_ = 0;
    int renderBufferHeight_ = 0;
    double contentScale_;
    std::shared_ptr<platform::ui::Image> presented_;
    std::optional<std::string> accessibilityLabel_;
};

}  // namespace engine
