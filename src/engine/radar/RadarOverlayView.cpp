/*
 * Keeps a GL view over the map that shows the overlay's scan. A new scan is stored in the overlay
 * first, then placed and handed to the controller, which this view owns. On each animation update
 * the controller calls back to place the disc again. The map is reached through the overlay's weak
 * pointer, so every use locks it anew and copes with its absence.
 */
#include "engine/radar/RadarOverlayView.hpp"

#include "engine/foundation/localization/KZJLocalization.hpp"
#include "engine/foundation/settings/KZJSettings.hpp"
#include "engine/foundation/util/KZJUtilString.hpp"
#include "engine/mapview/KZJMapView.hpp"
#include "engine/opengl/KZJGLView.hpp"

namespace engine {

namespace {

// The GL view's placement follows the map on every frame, not only after region changes.
class PlacingController : public KZJSweepingRadarGLViewController {
public:
    PlacingController(RadarOverlayView& owner, KZJStationResources resources)
        : KZJSweepingRadarGLViewController({}, std::move(resources)), owner_(owner) {}
    void updateAnimation(double elapsed) override {
        KZJSweepingRadarGLViewController::updateAnimation(elapsed);
        owner_.updateRadarPosition();
    }

private:
    // A plain reference is enough because the owner holds this controller through a unique_ptr.
    RadarOverlayView& owner_;
};

KZJStationResources resourcesOfMap(const RadarOverlay& overlay) {
    auto map = overlay.mapView();
    return map ? map->settings().stationResources() : KZJStationResources{};
}

}  // namespace

// The base takes its copy of the pointer before the move, and the controller's resources are read
// through radarOverlay_, so that member must stay declared ahead of radarViewController_.
RadarOverlayView::RadarOverlayView(std::shared_ptr<RadarOverlay> overlay)
    : platform::map::OverlayView(overlay),
      radarOverlay_(std::move(overlay)),
      radarViewController_(std::make_unique<PlacingController>(*this, resourcesOfMap(*radarOverlay_))) {
    auto& glView = radarViewController_->view();
    // Read before the first setViewFrame call, then passed again on every later resize.
    originalGLViewContentScaleFactor_ = glView->contentScaleFactor();
    glView->setUserInteractionEnabled(false);
    if (auto map = radarOverlay_->mapView()) {
        // Above the map's tiles and below its annotation views.
        map->insertSubview(glView, 0);
    }
    radarViewController_->drawAnimatedWithFrameInterval(kFrameInterval);
    updateFrame();
    if (radarOverlay_->radarData()) dataWasUpdated();
}

RadarOverlayView::~RadarOverlayView() {
    // The frame loop calls back into this object, so it is stopped before the view is detached.
    radarViewController_->stopDrawAnimation();
    radarViewController_->view()->removeFromSuperview();
}

void RadarOverlayView::updateFrame() {
    auto map = radarOverlay_->mapView();
    if (!map) return;
    const auto bounds = map->bounds();
    radarViewController_->setViewFrame({0, 0, bounds.width(), bounds.height()}, originalGLViewContentScaleFactor_);
    updateRadarPosition();
    radarViewController_->drawFrame();
}

void RadarOverlayView::updateRadarPosition() {
    auto map = radarOverlay_->mapView();
    auto data = radarOverlay_->radarData();
    if (!map || !data) return;
    // The beam length serves as both distances, so the rectangle depends only on the scan's centre
    // and reach.
    const auto radarRect =
        map->getMKMapRectForDistanceWithCenterPoint(data->centerPoint, data->beamLength, data->beamLength);
    // The qualified name calls the base map's version directly, bypassing any override in
    // KZJMapView.
    radarViewController_->updatePositionRadarRect(radarRect, map->platform::map::MapView::visibleMapRect());
}

void RadarOverlayView::setRadarData(std::shared_ptr<const RadarData> data) {
    if (!data) return;
    // Clearing comes first so the old site's scan does not stay under the new one. A null scan
    // returns earlier and leaves the display as it is.
    radarViewController_->clearCurrentData();
    updateWithNewRadarData(std::move(data));
}

void RadarOverlayView::updateWithNewRadarData(std::shared_ptr<const RadarData> data) {
    if (!data) return;
    radarOverlay_->setRadarData(std::move(data));
    dataWasUpdated();
}

void RadarOverlayView::dataWasUpdated() {
    updateRadarPosition();
    auto data = radarOverlay_->radarData();
    if (!data) return;
    radarViewController_->setRadarData(*data);
    // Named once the scan is on screen, so a reader (or a script) that finds the name sees the sweep.
    std::weak_ptr<KZJGLView> view = radarViewController_->view();
    // The site code is read now, not when the frame is drawn, so the overlay's site must be set
    // before its scan is passed in.
    const auto label = KZJUtilString::stringWithFormat(
        KZJLocalization::localizedString("radar_sweep_accessibility_label"), {radarOverlay_->radarSite()});
    // The weak pointer keeps a pending callback from prolonging the GL view's life.
    radarViewController_->whenNextFrameDrawn([view, label] {
        if (auto shown = view.lock()) shown->setAccessibilityLabel(label);
    });
}

void RadarOverlayView::startDrawAnimation() {
    radarViewController_->drawAnimatedWithFrameInterval(kFrameInterval);
    // Hands the overlay's stored scan to the controller again once the loop is restarted.
    dataWasUpdated();
}

void RadarOverlayView::setHidden(bool hidden) {
    radarViewController_->view()->setHidden(hidden);
}

bool RadarOverlayView::isHidden() const {
    return radarViewController_->view()->isHidden();
}

}  // namespace engine
