#pragma once

#include <memory>

#include "engine/radar/KZJSweepingRadarGLViewController.hpp"
#include "engine/radar/RadarOverlay.hpp"
#include "platform/map/OverlayView.hpp"

namespace engine {

/// The map's view of the radar overlay. The map draws overlays tile by tile, which suits
/// no animation, so this view draws no tiles: it lays the GL view over the map (above the
/// tiles, below the annotations), covering the map's bounds at the screen's scale, and
/// places the disc on the radar's map rectangle before every frame, so the sweep stays on
/// its site while the map pans and zooms. Main thread.
class RadarOverlayView : public platform::map::OverlayView {
public:
    static constexpr double kFrameInterval = 2.0;

    /// Starts the frame loop; the overlay's scan, if it has one, is shown at once.
    explicit RadarOverlayView(std::shared_ptr<RadarOverlay> overlay);
    ~RadarOverlayView() override;

    bool canDrawMapRect(const platform::map::MapRect&, platform::map::ZoomScale) override { return false; }

    const std::shared_ptr<RadarOverlay>& radarOverlay() const { return radarOverlay_; }
    KZJSweepingRadarGLViewController& radarViewController() { return *radarViewController_; }

    /// Aligns the GL view with the map and draws a frame.
    void updateFrame();
    void updateRadarPosition();
    /// A new site's scan: the disc starts empty and the arm reveals the scan.
    void setRadarData(std::shared_ptr<const RadarData> data);
    /// A newer scan of the same site, revealed over the old one.
    void updateWithNewRadarData(std::shared_ptr<const RadarData> data);
    void dataWasUpdated();

    void pauseAnimation() { radarViewController_->pauseAnimation(); }
    void resumeAnimation() { radarViewController_->resumeAnimation(); }
    void stopDrawAnimation() { radarViewController_->stopDrawAnimation(); }
    void startDrawAnimation();
    void setRadarBGTransparency(float transparency) { radarViewController_->setBackgroundTransparency(transparency); }
    void setHidden(bool hidden);
    bool isHidden() const;

private:
    std::shared_ptr<RadarOverlay> radarOverlay_;
    std::unique_ptr<KZJSweepingRadarGLViewController> radarViewController_;
    double originalGLViewContentScaleFactor_;
};

}  // namespace engine
