#include "engine/mapview/MapViewController.hpp"

#include "engine/connectivity/KZJCache.hpp"
#include "engine/geodata/KZJGeoOverlayView.hpp"
#include "engine/geodata/KZJGeoOverlayViewController.hpp"
#include "engine/mapview/KZJMapView.hpp"
#include "engine/mapview/KZJTilesOverlayView.hpp"
#include "engine/mapview/TapGestureDelegate.hpp"
#include "engine/services/KZJConstants.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/foundation/NotificationCenter.hpp"

namespace engine {

std::shared_ptr<MapViewController> MapViewController::create(platform::ui::Rect frame, KZJSettings& settings,
                                                             std::shared_ptr<KZJMapView> map, KZJCache* cache) {
    if (!map) map = KZJMapView::create(frame, settings);
    std::shared_ptr<MapViewController> controller(new MapViewController(std::move(map)));
    controller->mapView_->setDelegate(controller);
    controller->viewDidLoad(cache ? *cache : KZJCache::sharedCache(), settings);
    return controller;
}

MapViewController::~MapViewController() {
    platform::RunLoop::main().cancel(timer_);
}

void MapViewController::viewDidLoad(KZJCache& cache, KZJSettings& settings) {
    cache.set_mapView(mapView_);
    mapView_->registerComponents();
    tapDelegate_ = TapGestureDelegate::install(mapView_);
    // The geo features are drawn in a view over the whole map, following its size.
    geoOverlayViewController_ = std::make_shared<KZJGeoOverlayViewController>(settings);
    auto geoView = geoOverlayViewController_->geoOverlayView();
    geoView->setFrame(mapView_->bounds());
    geoView->setAutoresizingMask(platform::ui::AutoresizingFlexibleWidth | platform::ui::AutoresizingFlexibleHeight);
    geoView->setUserInteractionEnabled(false);
    geoOverlayViewController_->setMapView(mapView_, mapView_);
    mapView_->addSubview(geoView);
}

void MapViewController::regionWillChangeAnimated(platform::map::MapView&, bool) {
    platform::RunLoop::main().cancel(timer_);
    timer_ = 0;
    platform::NotificationCenter::defaultCenter().post(gMapViewChangeStartedNotification);
}

void MapViewController::regionDidChangeAnimated(platform::map::MapView&, bool) {
    mapView_->refresh();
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
    return mapView_->makeTilesOverlayView(overlay);
}

void MapViewController::didReceiveMemoryWarning() {
    KZJCache::sharedCache().didReceiveMemoryWarning();
    platform::log("===================== MAP VIEW MEMORY WARNING!!! =====================");
    platform::NotificationCenter::defaultCenter().post(gCloseCalloutNotificationName);
}

}  // namespace engine
