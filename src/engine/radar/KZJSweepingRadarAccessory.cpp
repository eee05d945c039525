/*
 * Ties the sweeping radar to a map view controller. Each accessory holds the radar manager of one
 * map, shares it with the site selector and passes the map's requests for overlay and annotation
 * views to the object that can make them. The sweep-arm manager is optional: it is tried for in
 * the constructor and again at layer changes until it exists, and the other methods work without
 * it.
 */
#include "engine/radar/KZJSweepingRadarAccessory.hpp"

#include "engine/context/KZJEngineContext.hpp"
#include "engine/foundation/settings/KZJSettings.hpp"
#include "engine/foundation/util/KZJConstants.hpp"
#include "engine/geodata/overlay/KZJGeoOverlayViewController.hpp"
#include "engine/mapview/KZJMapView.hpp"
#include "engine/mapview/MapViewController.hpp"
#include "engine/radar/KZJSweepingRadarManager.hpp"
#include "engine/radar/KZJSweepingRadarSiteSelector.hpp"
#include "engine/radar/RadarDataController.hpp"
#include "engine/radar/RangeRingsAnnotationView.hpp"
#include "engine/radar/SweepingArmManager.hpp"
#include "engine/radar/SweepingArmView.hpp"
#include "platform/map/Annotation.hpp"
#include "platform/map/OverlayView.hpp"
#include "platform/ui/View.hpp"

namespace engine {

// manager_ is declared before siteSelector_ in the class, so it is built first and can be handed
// to the selector; keep that order.
KZJSweepingRadarAccessory::KZJSweepingRadarAccessory(MapViewController& controller,
                                                     std::shared_ptr<RadarDataController> radarData)
    : mapView_(controller.mapView()),
      manager_(KZJSweepingRadarManager::create(
          controller.mapView(), radarData ? std::move(radarData)
                                          : RadarDataController::create(RadarDataController::Environment::forContext(
                                                controller.engineContext())))),
      siteSelector_(KZJSweepingRadarSiteSelector::create(manager_)) {
    // A tap on a radar-site icon of this map shows that site's sweep on this map.
    if (const auto& geo = controller.geoOverlayViewController()) geo->setRadarSiteSelector(siteSelector_);
    makeSweepingArmManagerIfNeeded();
    // The configuration may be read after the map is made: a layer change looks again.
    if (!armManager_) {
        // The callback captures a plain this, so its token is a member and must not outlive the
        // accessory.
        tileWasChanged_ = platform::observeNotification(
            platform::NotificationCenter::defaultCenter(), gTileWasChanged, &controller.mapView()->settings(),
            [this](bool) { makeSweepingArmManagerIfNeeded(); }, platform::NotificationCenter::Delivery::MainQueue);
    }
}

KZJSweepingRadarAccessory::~KZJSweepingRadarAccessory() = default;

void KZJSweepingRadarAccessory::makeSweepingArmManagerIfNeeded() {
    auto map = mapView_.lock();
    if (armManager_ || !map || !SweepingArmManager::checkIfLayersContainRadars(map->settings())) return;
    armManager_ = SweepingArmManager::create(map);
    // Once the arm manager exists, layer changes need no more watching here. On the call from the
    // constructor the token is still empty.
    tileWasChanged_.reset();
    armManager_->checkRadarsForLayer();
}

void KZJSweepingRadarAccessory::registerWithMapViews(KZJEngineContext& context) {
    context.registerMapAccessoryMaker("KZJSweepingRadarAccessory", [](MapViewController& controller) {
        // No radar data is passed, so the constructor builds a data controller for each accessory
        // on the engine context of its map.
        return std::make_shared<KZJSweepingRadarAccessory>(controller);
    });
}

std::shared_ptr<KZJSweepingRadarManager> KZJSweepingRadarAccessory::sweepingRadarManager(
    const MapViewController& controller) {
    for (const auto& accessory : controller.accessories()) {
        if (auto radar = std::dynamic_pointer_cast<KZJSweepingRadarAccessory>(accessory)) return radar->manager();
    }
    return nullptr;
}

std::shared_ptr<platform::map::OverlayView> KZJSweepingRadarAccessory::viewForOverlay(
    const std::shared_ptr<platform::map::Overlay>& overlay) {
    return manager_->viewForOverlay(overlay);
}

std::shared_ptr<platform::map::AnnotationView> KZJSweepingRadarAccessory::viewForAnnotation(
    const std::shared_ptr<platform::map::Annotation>& annotation) {
    // Range rings need no arm manager and are tried first. While there is no arm manager, any
    // other annotation gets null.
    if (auto rings = RangeRingsAnnotationView::create(annotation)) return rings;
    return armManager_ ? armManager_->createSweepingArmViewFor(annotation) : nullptr;
}

void KZJSweepingRadarAccessory::didAddAnnotationViews(
    const std::vector<std::shared_ptr<platform::map::AnnotationView>>& views) {
    // The whole container is looked at, not only the views just added: rings shown after
    // the arm would otherwise cover it.
    platform::ui::View* container = nullptr;
    for (const auto& view : views) {
        if (view && view->superview()) container = view->superview();
    }
    if (!container) return;
    // A copy of the list is walked, because bringSubviewToFront changes the order of the
    // container's subviews.
    const auto subviews = container->subviews();
    for (const auto& view : subviews) {
        if (std::dynamic_pointer_cast<RangeRingsAnnotationView>(view)) container->bringSubviewToFront(view.get());
    }
    // The arm needs a second pass to end up last, and so on top: [arm, pin, rings] becomes [pin,
    // rings, arm].
    for (const auto& view : subviews) {
        if (std::dynamic_pointer_cast<SweepingArmView>(view)) container->bringSubviewToFront(view.get());
    }
}

void KZJSweepingRadarAccessory::regionDidChange() {
    manager_->updateScreenPosition();
}

}  // namespace engine
