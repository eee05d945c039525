#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/NotificationCenter.hpp"
#include "platform/map/AnnotationView.hpp"
#include "platform/ui/Geometry.hpp"
#include "platform/ui/ImageView.hpp"

namespace engine {

class KZJMapView;
class KZJSettings;

/// The user's position: the host's location dot, and around it a compass ring whose cone
/// points where the user faces (shown only when the compass is allowed, the settings show
/// the direction and the selected location is the GPS one). Main thread only.
class KZJUserLocationView : public platform::ui::View {
public:
    /// `settings` (the map's) must outlive the view.
    static std::shared_ptr<KZJUserLocationView> create(platform::ui::Rect frame, const KZJSettings& settings);

    bool isCompassAllowed() const { return isCompassAllowed_; }
    void setIsCompassAllowed(bool allowed) { isCompassAllowed_ = allowed; }
    float userDirection() const { return userDirection_; }
    void setUserDirection(float degrees) { userDirection_ = degrees; }
    const std::shared_ptr<platform::ui::ImageView>& blueDotView() const { return blueDotView_; }
    const std::shared_ptr<platform::ui::ImageView>& directionView() const { return directionView_; }
    const std::shared_ptr<platform::ui::ImageView>& compassCone() const { return compassCone_; }

    /// The dot image is read again from the host.
    void locationDidChanged();
    /// Shows or hides the ring and turns the cone to `userDirection`.
    void redrawDirection();
    /// Turns the cone to the direction (degrees from north) on the current screen orientation.
    void drawUserOrientation(float direction);
    /// A map host's zoom and hover hooks. The marker keeps its size and its cone through a
    /// zoom and has no hover state, so they change nothing.
    void setZoomDirectionDeltaScale(int direction, float deltaScale) {
        (void)direction;
        (void)deltaScale;
    }
    void setZoomDirection(int direction) { (void)direction; }
    void stopHover() {}
    /// The cone's angle in radians for a direction on a device orientation (1 portrait,
    /// 2 upside down, 3 and 4 landscape).
    static float coneAngle(int deviceOrientation, float direction);
    /// For screen readers and view dumps: "Your location", with ", heading N°" while the
    /// compass shows.
    std::optional<std::string> dumpText() const override;

private:
    KZJUserLocationView(platform::ui::Rect frame, const KZJSettings& settings);
    void observe();

    std::atomic<bool> isCompassAllowed_{false};
    std::atomic<float> userDirection_{0};
    const KZJSettings& settings_;
    std::shared_ptr<platform::ui::ImageView> blueDotView_;
    std::shared_ptr<platform::ui::ImageView> directionView_;
    std::shared_ptr<platform::ui::ImageView> compassCone_;
    platform::ObserverToken redrawObserver_, locationObserver_;
};

/// The annotation view of the user's position on an engine map: a `KZJUserLocationView` the
/// size of the compass ring.
class KZJUserLocationAnnotationView : public platform::map::AnnotationView {
public:
    static constexpr double kSize = 44;
    static std::shared_ptr<KZJUserLocationAnnotationView> create(std::shared_ptr<platform::map::Annotation> annotation,
                                                                 const std::shared_ptr<KZJMapView>& map);
    const std::shared_ptr<KZJUserLocationView>& locationView() const { return locationView_; }
    void drawRect(_cairo* cr, platform::ui::Rect rect) override;

private:
    using AnnotationView::AnnotationView;
    std::shared_ptr<KZJUserLocationView> locationView_;
};

}  // namespace engine
