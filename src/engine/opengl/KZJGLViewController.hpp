#pragma once

#include <memory>

#include "engine/opengl/KZJGLView.hpp"
#include "platform/gl/DisplayLink.hpp"
#include "platform/ui/Geometry.hpp"

namespace engine {

/// What a GL view controller's subclass supplies: the animation step and one frame's
/// drawing (with the GL lock held and the context current).
class KZJGLDrawingProtocol {
public:
    virtual ~KZJGLDrawingProtocol() = default;
    virtual void updateAnimation(double elapsed) = 0;
    virtual void draw() = 0;
};

/// Owns a `KZJGLView` and draws it from the display-refresh timer: started (context and
/// buffers made), paused, resumed and stopped (context and buffers gone). Main thread.
class KZJGLViewController : public KZJGLDrawingProtocol {
public:
    explicit KZJGLViewController(platform::ui::Rect frame = {});
    ~KZJGLViewController() override;
    KZJGLViewController(const KZJGLViewController&) = delete;
    KZJGLViewController& operator=(const KZJGLViewController&) = delete;

    /// The GL view, made on first use: an empty frame or one equal to the screen's bounds
    /// becomes one point wider than the screen.
    const std::shared_ptr<KZJGLView>& view();
    bool isViewLoaded() const { return view_ != nullptr; }
    const platform::ui::Rect& frame() const { return frame_; }
    void setNewFrame(platform::ui::Rect frame);
    bool viewportDirty() const { return viewportDirty_; }
    bool excludePauseDuration() const { return excludePauseDuration_; }
    void setExcludePauseDuration(bool exclude) { excludePauseDuration_ = exclude; }
    const std::shared_ptr<platform::gl::DisplayLink>& displayLink() const { return displayLink_; }

    bool checkGLErrors(const char* label) { return KZJGLView::checkGLErrors(label); }
    void forceClearFrame();
    void drawFrame();
    void drawFrameHandler(platform::gl::DisplayLink& link);

    /// Starts drawing every `frameInterval` refreshes (nothing when already started).
    virtual void drawAnimatedWithFrameInterval(double frameInterval);
    virtual void stopDrawAnimation();
    void pauseAnimation();
    void resumeAnimation();

    void didReceiveMemoryWarning();

private:
    platform::ui::Rect frame_;
    bool returnedFromPause_ = false;
    bool viewportDirty_ = true;
    bool excludePauseDuration_ = false;
    std::shared_ptr<platform::gl::DisplayLink> displayLink_;
    std::shared_ptr<KZJGLView> view_;
};

}  // namespace engine
