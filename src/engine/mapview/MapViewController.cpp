/*
 * Acts as the map view's delegate and ties the map to its tile cache, geo features, station marker
 * and accessories. The factory builds or takes a map, then wires it; from there control arrives
 * through delegate calls, notifications and two timers. The start of a region change cancels the
 * delayed refresh; its end refreshes the tiles, informs the accessories, re-centres the carrier
 * annotation and posts the ended notification, in that order. Accessories are asked before the
 * controller's own views are considered.
 */
#include "engine/mapview/MapViewController.hpp"

#include <algorithm>

#include "engine/connectivity/KZJCache.hpp"
#include "engine/connectivity/KZJConnectionManager.hpp"
#include "engine/context/KZJEngineContext.hpp"
#include "engine/foundation/settings/KZJSettings.hpp"
#include "engine/foundation/util/KZJConstants.hpp"
#include "engine/foundation/util/KZJUnitsConvertor.hpp"
#include "engine/geodata/overlay/KZJGeoOverlayView.hpp"
#include "engine/geodata/overlay/KZJGeoOverlayViewController.hpp"
#include "engine/mapview/KZJAnnotation.hpp"
#include "engine/mapview/KZJAnnotationGeoView.hpp"
#include "engine/mapview/KZJAnnotationStationLocation.hpp"
#include "engine/mapview/KZJMapAccessory.hpp"
#include "engine/mapview/KZJMapView.hpp"
#include "engine/mapview/KZJTilesOverlayView.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/foundation/MainThread.hpp"
#include "platform/map/AnnotationView.hpp"
#include "platform/map/MapGeometry.hpp"
#include "platform/map/OverlayView.hpp"

namespace engine {

std::shared_ptr<MapViewController> MapViewController::create(platform::ui::Rect frame,
                                                             const std::shared_ptr<KZJEngineContext>& context,
                                                             std::shared_ptr<KZJMapView> map) {
    if (!map) map = KZJMapView::create(frame, context);
    // The protected constructor is out of reach of make_shared. A shared pointer must own the
    // controller before viewDidLoad runs, because the wiring hands out weak_from_this, which would
    // be empty otherwise.
    std::shared_ptr<MapViewController> controller(new MapViewController(std::move(map)));
    controller->viewDidLoad(context->cache(), context->settings(),
                            KZJGeoOverlaysDataSource::Environment::forContext(context));
    return controller;
}

const std::shared_ptr<KZJEngineContext>& MapViewController::engineContext() const {
    return mapView_->engineContext();
}

MapViewController::~MapViewController() {
    platform::RunLoop::main().cancel(timer_);
    platform::RunLoop::main().cancel(carrierTimer_);
    // The map is shared and can outlive the controller, so the annotations that belong to the
    // controller are taken off it here.
    if (kzjGeoAnnotation_) mapView_->removeAnnotation(kzjGeoAnnotation_);
    if (kzjAnnotationStationLocation_) mapView_->removeAnnotation(kzjAnnotationStationLocation_);
}

void MapViewController::viewDidLoad(KZJCache& cache, KZJSettings& settings, KZJGeoOverlaysDataSource::Environment geo) {
    platform::checkMainThread("MapViewController::viewDidLoad");
    cache_ = &cache;
    // Copied before `geo` is moved into the overlay controller below; the region handler needs it
    // later.
    isConnectionEnabled_ = geo.isConnectionEnabled;
    mapView_->setDelegate(weak_from_this());
    cache.set_mapView(mapView_);
    mapView_->registerComponents();
    // The geo features are drawn in a view as large as the map; the carrier annotation's view
    // shows it, so it moves with the map's content while the user pans.
    geoOverlayViewController_ = std::make_shared<KZJGeoOverlayViewController>(settings, std::move(geo));
    auto geoView = geoOverlayViewController_->geoOverlayView();
    geoView->setFrame(mapView_->bounds());
    geoView->setAutoresizingMask(platform::ui::AutoresizingFlexibleWidth | platform::ui::AutoresizingFlexibleHeight);
    // The feature view covers the whole map, so it must not take the touches meant for the map.
    geoView->setUserInteractionEnabled(false);
    geoOverlayViewController_->setMapView(mapView_, mapView_);
    mapView_->setGeoView(geoView);
    // The timer and the observers hold the controller weakly: they neither keep it alive nor call
    // into it once it is gone.
    std::weak_ptr<MapViewController> weak = weak_from_this();
    carrierTimer_ = platform::dispatchAfter(kCarrierDelaySeconds, [weak] {
        if (auto self = weak.lock()) {
            self->carrierTimer_ = 0;
            self->createKZJTileAnnotationCarrier();
        }
    });
    auto& center = platform::NotificationCenter::defaultCenter();
    stationObserver_ = platform::observeNotification(center, gUpdateStationLocationNotificationName, nullptr,
                                                     [weak](platform::location::Coordinate station) {
                                                         if (auto self = weak.lock())
                                                             self->updateStationLocation(station);
                                                     });
    centerObserver_ = platform::observeNotification(center, gCenterOnLocationNotification, nullptr,
                                                    [weak](const KZJCenterOnLocation& location) {
                                                        if (auto self = weak.lock())
                                                            self->centerOnLocationNotification(location);
                                                    });
    // Registered with this map's settings object, the same one the controller passes when it posts
    // its own notifications.
    geoPositionObserver_ = center.addObserver(gUpdateGeoViewScreenPosNotificationName, &mapView_->settings(),
                                              [weak](const platform::Notification&) {
                                                  if (auto self = weak.lock()) self->updateGeoOverlayViewPosition();
                                              });
    // Runs last, so that a maker receives a controller whose map, geo overlay controller and
    // observers are already in place. The carrier annotation comes later, from the timer.
    for (const auto& make : engineContext()->mapAccessoryMakers()) addAccessory(make(*this));
}

void MapViewController::addAccessory(std::shared_ptr<KZJMapAccessory> accessory) {
    platform::checkMainThread("MapViewController::addAccessory");
    // A maker may return null to add nothing; the loops over the accessories rely on there being
    // no null entry.
    if (accessory) accessories_.push_back(std::move(accessory));
}

// Annotations made here are marked as not removable, which is what makes resetAnnotations pass
// over them.
std::shared_ptr<KZJAnnotation> MapViewController::makeAnnotation(double latitude, double longitude) const {
    auto annotation = std::make_shared<KZJAnnotation>(platform::map::LocationCoordinate2D{latitude, longitude});
    annotation->setMapView(mapView_);
    annotation->setIsRemovable(false);
    return annotation;
}

void MapViewController::createKZJTileAnnotationCarrier() {
    // Taking off an earlier carrier first keeps a single one on the map, even if this is called
    // again.
    if (kzjGeoAnnotation_) mapView_->removeAnnotation(kzjGeoAnnotation_);
    const auto centre = mapView_->region().center;
    // The member is set before the annotation is added, because viewForAnnotation recognises the
    // carrier by comparing pointers with it.
    kzjGeoAnnotation_ = makeAnnotation(centre.latitude, centre.longitude);
    mapView_->addAnnotation(kzjGeoAnnotation_);
}

// Before the carrier exists only the redraw at the end takes place. The carrier's view is a
// separate check, since it is made only when the map asks for it in viewForAnnotation.
void MapViewController::updateGeoOverlayViewPosition() {
    if (kzjGeoAnnotation_) {
        kzjGeoAnnotation_->setCoordinate(mapView_->region().center);
        mapView_->setNeedsLayout();
        if (kzjGeoAnnotationView_) kzjGeoAnnotationView_->setNeedsLayout();
    }
    // The map's centre moved under the carrier: the features are drawn again for it.
    if (const auto& geo = mapView_->geoView()) geo->setNeedsDisplay();
}

// The marker is replaced, not moved: the old annotation goes first, so (0, 0) needs nothing more
// than the early return below.
void MapViewController::updateStationLocation(platform::location::Coordinate station) {
    platform::checkMainThread("MapViewController::updateStationLocation");
    if (kzjAnnotationStationLocation_) {
        mapView_->removeAnnotation(kzjAnnotationStationLocation_);
        kzjAnnotationStationLocation_.reset();
    }
    if (station.latitude == 0 && station.longitude == 0) return;
    // Stored before it is added, for the same pointer comparison in viewForAnnotation as with the
    // carrier.
    kzjAnnotationStationLocation_ = makeAnnotation(station.latitude, station.longitude);
    mapView_->addAnnotation(kzjAnnotationStationLocation_);
}

void MapViewController::centerOnLocationNotification(const KZJCenterOnLocation& location) {
    platform::checkMainThread("MapViewController::centerOnLocationNotification");
    const platform::map::LocationCoordinate2D centre{location.center.latitude, location.center.longitude};
    // The distances come in miles and the region is built from metres, hence the factor 1000 after
    // the conversion to kilometres: 10 miles are about 16.09 km, so the span becomes about 16,090.
    // North to south gives the latitude span, east to west the longitude span.
    if (const auto& distances = location.distances) {
        const double dLat =
            KZJUnitsConvertor::kilometersFromMiles(static_cast<float>(distances->northToSouthMiles)) * 1000.0;
        const double dLong =
            KZJUnitsConvertor::kilometersFromMiles(static_cast<float>(distances->eastToWestMiles)) * 1000.0;
        mapView_->setRegion(platform::map::coordinateRegionMakeWithDistance(centre, dLat, dLong), true);
        return;
    }
    mapView_->setRegion({centre, {2.0, 2.0}}, false);
}

void MapViewController::resetAnnotations() {
    platform::checkMainThread("MapViewController::resetAnnotations");
    // A copy of the list, so removing annotations from the map does not disturb the loop.
    const auto annotations = mapView_->annotations();
    for (const auto& annotation : annotations) {
        auto own = std::dynamic_pointer_cast<KZJAnnotation>(annotation);
        // Annotations of another type have no removable flag and are removed as well.
        if (!own || own->isRemovable()) mapView_->removeAnnotation(annotation);
    }
}

void MapViewController::regionWillChangeAnimated(platform::map::MapView&, bool) {
    platform::checkMainThread("MapViewController::regionWillChangeAnimated");
    // A refresh still pending from the previous change would run in the middle of this one.
    // Resetting the id also lets the end of this change schedule a new refresh.
    platform::RunLoop::main().cancel(timer_);
    timer_ = 0;
    platform::NotificationCenter::defaultCenter().post(gMapViewChangeStartedNotification, &mapView_->settings());
}

void MapViewController::regionDidChangeAnimated(platform::map::MapView&, bool) {
    platform::checkMainThread("MapViewController::regionDidChangeAnimated");
    // An empty function counts as no connection: the tiles are not refreshed and no timer starts,
    // but the accessories, the carrier and the listeners below are still served.
    if (isConnectionEnabled_ && isConnectionEnabled_()) {
        mapView_->refresh();
        // Kept after it fired: the next delayed refresh waits for the next region change.
        if (timer_ == 0) {
            // The delayed refresh needs only the map, so it holds that weakly and not the
            // controller.
            std::weak_ptr<KZJMapView> map = mapView_;
            timer_ = platform::dispatchAfter(kDelayedRefreshSeconds, [map] {
                if (auto m = map.lock()) m->refresh();
            });
        }
    }
    for (const auto& accessory : accessories_) accessory->regionDidChange();
    updateGeoOverlayViewPosition();
    platform::NotificationCenter::defaultCenter().post(gMapViewChangeEndedNotification, &mapView_->settings());
}

std::shared_ptr<platform::map::AnnotationView> MapViewController::viewForAnnotation(
    platform::map::MapView&, const std::shared_ptr<platform::map::Annotation>& annotation) {
    // The first accessory that returns a view wins, even for the carrier or the station marker, so
    // the order in which accessories were added matters.
    for (const auto& accessory : accessories_)
        if (auto view = accessory->viewForAnnotation(annotation)) return view;
    // Until the carrier is created its member is null, and without the first test a null
    // annotation would match it.
    if (annotation && annotation == kzjGeoAnnotation_) {
        kzjGeoAnnotationView_ = KZJAnnotationGeoView::create(kzjGeoAnnotation_);
        return kzjGeoAnnotationView_;
    }
    if (annotation && annotation == kzjAnnotationStationLocation_) {
        if (!stationLocationView_) {
            stationLocationView_ = KZJAnnotationStationLocation::create(annotation, mapView_->settings());
            stationLocationView_->setCanShowCallout(false);
        }
        return stationLocationView_;
    }
    return nullptr;
}

std::shared_ptr<platform::map::OverlayView> MapViewController::viewForOverlay(
    platform::map::MapView&, const std::shared_ptr<platform::map::Overlay>& overlay) {
    // An accessory can supply the view for an overlay; whatever none of them claims is passed to
    // the map's tiles overlay view.
    for (const auto& accessory : accessories_)
        if (auto view = accessory->viewForOverlay(overlay)) return view;
    return mapView_->makeTilesOverlayView(overlay);
}

void MapViewController::didAddAnnotationViews(
    platform::map::MapView&, const std::vector<std::shared_ptr<platform::map::AnnotationView>>& views) {
    // Searches from the end, so the last carrier view of the batch is used. It is sent behind its
    // siblings because it is as large as the map and its features would otherwise be drawn over
    // the other annotations.
    auto carrier = std::find_if(views.rbegin(), views.rend(), [](const auto& view) {
        return std::dynamic_pointer_cast<KZJAnnotationGeoView>(view) != nullptr;
    });
    if (carrier != views.rend() && (*carrier)->superview()) (*carrier)->superview()->sendSubviewToBack(carrier->get());
    for (const auto& accessory : accessories_) accessory->didAddAnnotationViews(views);
}

void MapViewController::didReceiveMemoryWarning() {
    platform::checkMainThread("MapViewController::didReceiveMemoryWarning");
    // The cache is null until viewDidLoad has run.
    if (cache_) cache_->didReceiveMemoryWarning();
    platform::log("===================== MAP VIEW MEMORY WARNING!!! =====================");
    platform::NotificationCenter::defaultCenter().post(gCloseCalloutNotificationName, &mapView_->settings());
}

}  // namespace engine
