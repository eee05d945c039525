#pragma once

#include <memory>
#include <vector>

#include "engine/radar/SweepingArmAnnotation.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/map/AnnotationView.hpp"
#include "platform/map/MapGeometry.hpp"
#include "platform/ui/Geometry.hpp"

namespace platform::ui {
class Image;
}

namespace engine {

class SweepingArmBackGrid;

/// The picture of the arm, turning clockwise about its lower left corner, which lies on
/// the view's centre (the radar's position).
class SweepingArmImageView : public platform::ui::View {
public:
    explicit SweepingArmImageView(std::shared_ptr<platform::ui::Image> image);
    const std::shared_ptr<platform::ui::Image>& image() const { return image_; }
    /// Clockwise from north, radians.
    void setAngle(double angle);
    double angle() const { return angle_; }
    /// The arm's length in points (the picture keeps its aspect ratio).
    void setArmLength(double length);
    void drawRect(_cairo* cr, platform::ui::Rect rect) override;

private:
    std::shared_ptr<platform::ui::Image> image_;
    double angle_ = 0;
    double armLength_ = 0;
};

/// A sweep arm over a radar layer: a square of twice the arm's length centred on the
/// radar, holding the range grid and the arm, which turns once every `speed` seconds of
/// the run loop's clock. It follows zooms, pauses (and hides) while the radar loop plays,
/// and stops while the layer's newest frame is older than ten minutes. Main thread.
class SweepingArmView : public platform::map::AnnotationView {
public:
    static constexpr double kStaleSeconds = 600;
    static constexpr double kFrameSeconds = 1.0 / 30;

    /// Null unless `annotation` is a `SweepingArmAnnotation`.
    static std::shared_ptr<SweepingArmView> create(const std::shared_ptr<platform::map::Annotation>& annotation);
    ~SweepingArmView() override;

    float getLengthInPixels() const;
    void calculateFrame(float length);
    void calculateArmFrame(float length);
    void startAnimation();
    void stopAnimation();
    void pause();
    void resume();
    bool isAnimating() const { return animating_; }
    bool isPaused() const { return paused_; }
    /// The arm's angle now, clockwise from north, radians.
    double currentAngle() const;
    void updateFrames();
    void doubleTapOrTwoFingerZoom(int type);
    void doubleTap();
    void twoFingerTap();
    void pinchTwoFingerZoom();
    void mapWasRefreshed();
    void switchLooping(bool on);
    void checkIfDataIsUpToDate();
    float mapSize() const;

    const std::shared_ptr<SweepingArmImageView>& armView() const { return armView_; }
    const std::shared_ptr<SweepingArmBackGrid>& gridView() const { return gridView_; }

private:
    explicit SweepingArmView(std::shared_ptr<SweepingArmAnnotation> annotation);
    void internalInitialization();
    void registerNotifications();
    void setRadarGridFrame(platform::ui::Rect frame, int zoomType, bool animated);
    void tick();
    double clockSeconds() const;

    platform::map::LocationCoordinate2D position_;
    float length_;
    double speed_;
    std::weak_ptr<KZJMapView> mapView_;
    std::shared_ptr<SweepingArmImageView> armView_;
    std::shared_ptr<SweepingArmBackGrid> gridView_;
    bool zoomAnimationInProcess_ = false;
    bool animating_ = false;
    bool paused_ = false;
    double turnedSeconds_ = 0;  // of the turn, before the current run
    double runStart_ = 0;
    platform::TimerId timer_ = 0;
    std::vector<platform::ObserverToken> observers_;
};

}  // namespace engine
