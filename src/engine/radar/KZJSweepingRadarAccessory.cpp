#include "engine/radar/KZJSweepingRadarAccessory.hpp"

#include <mutex>

#include "engine/geodata/KZJGeoOverlayViewController.hpp"
#include "engine/mapview/KZJMapView.hpp"
#include "engine/mapview/MapViewController.hpp"
#include "engine/radar/KZJSweepingRadarManager.hpp"
#include "engine/radar/KZJSweepingRadarSiteSelector.hpp"
#include "engine/radar/RangeRingsAnnotationView.hpp"
#include "engine/radar/SweepingArmManager.hpp"
#include "platform/map/OverlayView.hpp"

namespace engine {

KZJSweepingRadarAccessory::KZJSweepingRadarAccessory(MapViewController& controller,
                                                     std::shared_ptr<RadarDataController> radarData)
    : manager_(KZJSweepingRadarManager::create(controller.mapView(), std::move(radarData))),
      // Made whether or not the layers have arms yet: the configuration may be read after
      // the map is made, and the arm manager acts only on a layer that has one.
      armManager_(SweepingArmManager::create(controller.mapView())),
      siteSelector_(KZJSweepingRadarSiteSelector::create(manager_)) {
    // A tap on a radar-site icon of this map shows that site's sweep on this map.
    if (const auto& geo = controller.geoOverlayViewController()) geo->setRadarSiteSelector(siteSelector_);
}

void KZJSweepingRadarAccessory::registerWithMapViews() {
    static std::once_flag once;
    std::call_once(once, [] {
        MapViewController::registerAccessoryMaker(
            [](MapViewController& controller) { return std::make_shared<KZJSweepingRadarAccessory>(controller); });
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
    if (auto rings = RangeRingsAnnotationView::create(annotation)) return rings;
    return armManager_->createSweepingArmViewFor(annotation);
}

void KZJSweepingRadarAccessory::regionDidChange() {
    manager_->updateScreenPosition();
}

}  // namespace engine
