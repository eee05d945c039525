#pragma once

#include <functional>
#include <memory>

#include "engine/foundation/images/KZJStationResources.hpp"
#include "engine/opengl/KZJGLProgram.hpp"
#include "engine/opengl/KZJGLViewController.hpp"
#include "platform/map/MapGeometry.hpp"

namespace engine {

class KZJGLSweepingRadarProgram;
struct RadarData;

/// Draws the sweep: owns the radar program (the polar one, or the texture one on slow
/// machines), turns the arm by pi/3 radians a second, places the disc and loads scans.
/// Main thread; its GL work holds the GL lock with the view's context current.
class KZJSweepingRadarGLViewController : public KZJGLViewController {
public:
    /// Radians the arm turns per second of refresh time: with a frame every second 60 Hz
    /// refresh, pi/180 a frame, one turn in 12 seconds.
    static constexpr double kArmSpeed = 1.0471976;

    /// The arm picture of the texture program is found in `resources`, its engine's.
    KZJSweepingRadarGLViewController(platform::ui::Rect frame, KZJStationResources resources);
    ~KZJSweepingRadarGLViewController() override;

    void drawAnimatedWithFrameInterval(double frameInterval) override;
    void stopDrawAnimation() override;

    void setViewFrame(platform::ui::Rect frame, double scaleFactor);
    /// A new scan to reveal over one turn of the arm.
    void setRadarData(const RadarData& data);
    /// Empties the disc at once.
    void clearCurrentData();
    void setBackgroundTransparency(float transparency);
    /// Places the unit square of the programs on `radarRect` within `mapRect` (map points).
    void updatePositionRadarRect(const platform::map::MapRect& radarRect, const platform::map::MapRect& mapRect);
    static KZJGLMatrix placementMatrix(const platform::map::MapRect& radarRect, const platform::map::MapRect& mapRect);

    KZJGLSweepingRadarProgram* sweepingRadarProgram() const { return program_.get(); }
    float armAngle() const;
    void setArmAngle(float angle);

    void updateAnimation(double elapsed) override;
    void draw() override;
    /// Runs `callback` on the main loop once the next frame has been drawn and presented, so
    /// what announces a scan (its view's label) never runs ahead of the picture.
    void whenNextFrameDrawn(std::function<void()> callback);

private:
    KZJStationResources resources_;
    std::unique_ptr<KZJGLSweepingRadarProgram> program_;
    std::function<void()> nextFrameDrawn_;
    float transparency_ = 0;
};

}  // namespace engine
