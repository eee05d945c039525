#include "engine/mapview/MapViewController.hpp"

#include <mutex>

#include "engine/connectivity/KZJCache.hpp"
#include "engine/mapview/KZJMapAccessory.hpp"
#include "engine/mapview/KZJMapView.hpp"
#include "engine/mapview/KZJTilesOverlayView.hpp"
#include "engine/mapview/TapGestureDelegate.hpp"
#include "engine/services/KZJConstants.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/map/AnnotationView.hpp"
#include "platform/map/OverlayView.hpp"

namespace engine {

namespace {

std::mutex gAccessoryMakersMutex;
std::vector<MapViewController::AccessoryMaker>& accessoryMakers() {
    static std::vector<MapViewController::AccessoryMaker> makers;
    return makers;
}

}  // namespace

std::shared_ptr<MapViewController> MapViewController::create(platform::ui::Rect frame, KZJSettings& settings,
                                                             std::shared_ptr<KZJMapView> map, KZJCache* cache) {
    if (!map) map = KZJMapView::create(frame, settings);
    std::shared_ptr<MapViewController> controller(new MapViewController(std::move(map)));
    controller->mapView_->setDelegate(controller);
    controller->viewDidLoad(cache ? *cache : KZJCache::sharedCache());
    return controller;
}

MapViewController::~MapViewController() {
    platform::RunLoop::main().cancel(timer_);
}

void MapViewController::viewDidLoad(KZJCache& cache) {
    cache.set_mapView(mapView_);
    mapView_->registerComponents();
    tapDelegate_ = TapGestureDelegate::install(mapView_);
    std::vector<AccessoryMaker> makers;
    {
        std::lock_guard lock(gAccessoryMakersMutex);
        makers = accessoryMakers();
    }
    for (const auto& make : makers) addAccessory(make(*this));
}

void MapViewController::registerAccessoryMaker(AccessoryMaker maker) {
    std::lock_guard lock(gAccessoryMakersMutex);
    accessoryMakers().push_back(std::move(maker));
}

void MapViewController::addAccessory(std::shared_ptr<KZJMapAccessory> accessory) {
    if (accessory) accessories_.push_back(std::move(accessory));
}

void MapViewController::regionWillChangeAnimated(platform::map::MapView&, bool) {
    platform::RunLoop::main().cancel(timer_);
    timer_ = 0;
    platform::NotificationCenter::defaultCenter().post(gMapViewChangeStartedNotification);
}

void MapViewController::regionDidChangeAnimated(platform::map::MapView&, bool) {
    mapView_->refresh();
    for (const auto& accessory : accessories_) accessory->regionDidChange();
    if (timer_ == 0) {
        std::weak_ptr<KZJMapView> map = mapView_;
        timer_ = platform::dispatchAfter(kDelayedRefreshSeconds, [map] {
            if (auto m = map.lock()) m->refresh();
        });
    }
    platform::NotificationCenter::defaultCenter().post(gMapViewChangeEndedNotification);
}

std::shared_ptr<platform::map::OverlayView> MapViewController::viewForOverlay(
    platform::map::MapView&, const std::shared_ptr<platform::map::Overlay>& overlay) {
    for (const auto& accessory : accessories_)
        if (auto view = accessory->viewForOverlay(overlay)) return view;
    return mapView_->makeTilesOverlayView(overlay);
}

std::shared_ptr<platform::map::AnnotationView> MapViewController::viewForAnnotation(
    platform::map::MapView&, const std::shared_ptr<platform::map::Annotation>& annotation) {
    for (const auto& accessory : accessories_)
        if (auto view = accessory->viewForAnnotation(annotation)) return view;
    return nullptr;
}

void MapViewController::didReceiveMemoryWarning() {
    KZJCache::sharedCache().didReceiveMemoryWarning();
    platform::log("===================== MAP VIEW MEMORY WARNING!!! =====================");
    platform::NotificationCenter::defaultCenter().post(gCloseCalloutNotificationName);
}

}  // namespace engine
