/*
 * Puts one map view behind the `KZJSDKMapView` interface. Calls that change the map check for the
 * main thread and go on to the map view; the map's callbacks travel the other way, ending at a
 * weakly held delegate that may already be gone. Location runs through `locationManager_`, which
 * is also the on/off flag: a fix moves the marker, recentres the map if tracking asks for it, and
 * is then reported to the delegate. Instances come from `create`, since setup needs a controller
 * already owned by a shared pointer.
 */
#include "engine/mapview/KZJSDKMapViewController.hpp"

#include "engine/connectivity/KZJCache.hpp"
#include "engine/context/KZJEngineContext.hpp"
#include "engine/foundation/settings/KZJSettings.hpp"
#include "engine/foundation/settings/MapLegendConfig.hpp"
#include "engine/geodata/overlay/KZJGeoOverlayView.hpp"
#include "engine/geodata/overlay/KZJGeoOverlayViewController.hpp"
#include "engine/mapview/CustomLegend.hpp"
#include "engine/mapview/KZJMapView.hpp"
#include "engine/mapview/KZJUserLocationView.hpp"
#include "engine/mapview/TapGestureDelegate.hpp"
#include "platform/foundation/MainThread.hpp"
#include "platform/map/AnnotationView.hpp"
#include "platform/map/BaseMap.hpp"
#include "platform/map/Overlay.hpp"
#include "platform/map/OverlayView.hpp"

namespace engine {

// The factory captures nothing and is handed the context on each call, so a context that stores it
// does not end up holding a reference to itself.
void installKZJSDKMapView(KZJEngineContext& context) {
    context.setMapViewFactory([](const std::shared_ptr<KZJEngineContext>& made) -> std::shared_ptr<KZJSDKMapView> {
        return KZJSDKMapViewController::create({}, made);
    });
}

std::shared_ptr<KZJSDKMapViewController> KZJSDKMapViewController::create(
    platform::ui::Rect frame, const std::shared_ptr<KZJEngineContext>& context) {
    std::shared_ptr<KZJSDKMapViewController> controller(
        new KZJSDKMapViewController(KZJMapView::create(frame, context)));
    // Runs only once the shared pointer owns the controller: `shared_from_this()` and the
    // overrides of this class are usable here but would not be in the base constructor. `context`
    // is dereferenced, so it must not be null.
    controller->viewDidLoad(context->cache(), context->settings(),
                            KZJGeoOverlaysDataSource::Environment::forContext(context));
    return controller;
}

// The map view is shared through `view()` and can outlive the controller, so the marker is taken
// off it here. The delegate is not told of this stop, unlike in `setShowsUserLocation(false)`.
KZJSDKMapViewController::~KZJSDKMapViewController() {
    if (locationManager_) locationManager_->stopUpdatingLocation();
    if (userLocation_) mapView()->removeAnnotation(userLocation_);
}

// The returned pointer keeps the delegate alive for the length of the call made on it. It is null
// once the delegate is gone, which is why each caller tests it first.
std::shared_ptr<KZJMapViewDelegate> KZJSDKMapViewController::mapDelegate() const {
    return delegate_.lock();
}

std::shared_ptr<platform::ui::View> KZJSDKMapViewController::view() {
    return mapView();
}

void KZJSDKMapViewController::setMapType(int type) {
    platform::checkMainThread("KZJSDKMapViewController::setMapType");
    // Values outside 0 to `Hybrid` are dropped and the current type stays, so the cast below
    // yields no value beyond the enum's last accepted one.
    if (type < 0 || type > static_cast<int>(platform::map::MapType::Hybrid)) return;
    mapView()->setMapType(static_cast<platform::map::MapType>(type));
}

bool KZJSDKMapViewController::isLooping() const {
    return mapView()->isLooping();
}

void KZJSDKMapViewController::setCalloutTopInset(double points) {
    platform::checkMainThread("KZJSDKMapViewController::setCalloutTopInset");
    // Without a geo overlay controller the inset is dropped, not remembered for later.
    if (const auto& geo = geoOverlayViewController()) geo->geoOverlayView()->setReservedTopInset(points);
}

void KZJSDKMapViewController::setRegion(const KZJMapRegion& region, bool animated) {
    platform::checkMainThread("KZJSDKMapViewController::setRegion");
    mapView()->setRegion({{region.latitude, region.longitude}, {region.latitudeSpan, region.longitudeSpan}}, animated);
}

void KZJSDKMapViewController::setCenterCoordinate(double latitude, double longitude, bool animated) {
    platform::checkMainThread("KZJSDKMapViewController::setCenterCoordinate");
    mapView()->setCenterCoordinate({latitude, longitude}, animated);
}

void KZJSDKMapViewController::refresh() {
    platform::checkMainThread("KZJSDKMapViewController::refresh");
    mapView()->refresh();
}

std::shared_ptr<KZJMapGestureTarget> KZJSDKMapViewController::makeGestureTarget() {
    // Each call makes a new target and the controller keeps no reference to it.
    return std::make_shared<TapGestureDelegate>(mapView(), mapView()->settings());
}

std::shared_ptr<platform::ui::View> KZJSDKMapViewController::legendViewWithConfig(const MapLegendConfig& config) {
    const auto& settings = mapView()->settings();
    return CustomLegend::createLegendWithConfig(config, legend::LegendUnits::of(settings), settings.stationResources());
}

void KZJSDKMapViewController::setShowsUserLocation(bool shows) {
    platform::checkMainThread("KZJSDKMapViewController::setShowsUserLocation");
    // Repeating the current state does nothing, so the delegate gets no second start or stop. It
    // also guarantees a non-null `locationManager_` in the switch-off branch.
    if (shows == showsUserLocation()) return;
    if (!shows) {
        locationManager_->stopUpdatingLocation();
        locationManager_.reset();
        // There is no marker if location was switched off before the first fix came in.
        if (userLocation_) mapView()->removeAnnotation(userLocation_);
        userLocation_.reset();
        // Told last, so a delegate that queries the map here already sees `showsUserLocation()`
        // false and no coordinate.
        if (auto delegate = mapDelegate()) delegate->mapViewDidStopLocatingUser(*mapView());
        return;
    }
    // Told before the manager exists, so `showsUserLocation()` still returns false during this
    // call.
    if (auto delegate = mapDelegate()) delegate->mapViewWillStartLocatingUser(*mapView());
    locationManager_ = platform::location::LocationManager::create(mapView()->settings().defaults());
    // Set before authorization and start, so that an early fix or error finds its receiver. The
    // cast is needed because `shared_from_this()` returns a base class pointer.
    locationManager_->setDelegate(std::static_pointer_cast<KZJSDKMapViewController>(shared_from_this()));
    locationManager_->requestWhenInUseAuthorization();
    locationManager_->startUpdatingLocation();
}

void KZJSDKMapViewController::setUserTrackingMode(int mode) {
    platform::checkMainThread("KZJSDKMapViewController::setUserTrackingMode");
    // Setting the same mode again is silent. A new mode does not move the map by itself; it takes
    // effect with the next fix.
    if (mode == userTrackingMode_) return;
    userTrackingMode_ = mode;
    if (auto delegate = mapDelegate()) delegate->mapViewDidChangeUserTrackingMode(*mapView(), mode, false);
}

void KZJSDKMapViewController::locationManagerDidFailWithError(platform::location::LocationManager&,
                                                              const platform::Error& error) {
    // A failure that arrives after switching off is ignored. Otherwise it is only reported: the
    // manager keeps running and an existing marker stays where it is.
    if (!locationManager_) return;
    if (auto delegate = mapDelegate()) delegate->mapViewDidFailToLocateUser(*mapView(), error);
}

void KZJSDKMapViewController::locationManagerDidUpdateLocations(
    platform::location::LocationManager&, const std::vector<platform::location::Location>& locations) {
    // `back()` on an empty list is undefined, and a late batch after switching off would bring the
    // removed marker back.
    if (locations.empty() || !locationManager_) return;
    // Only the last location of a batch counts: of three, the first two never reach the marker or
    // the delegate.
    const auto& fix = locations.back().coordinate;
    didUpdateUserLocation(fix.latitude, fix.longitude);
}

std::optional<std::pair<double, double>> KZJSDKMapViewController::userLocationCoordinate() const {
    // Empty until the first fix, so this can return nothing while `showsUserLocation()` is true.
    if (!userLocation_) return std::nullopt;
    const auto coordinate = userLocation_->coordinate();
    return std::make_pair(coordinate.latitude, coordinate.longitude);
}

void KZJSDKMapViewController::didUpdateUserLocation(double latitude, double longitude) {
    platform::checkMainThread("KZJSDKMapViewController::didUpdateUserLocation");
    const platform::map::LocationCoordinate2D coordinate{latitude, longitude};
    if (!userLocation_) {
        // Assigned before the annotation is added, because `viewForAnnotation` recognises the
        // marker by comparing with `userLocation_`.
        userLocation_ = std::make_shared<KZJUserLocationAnnotation>(coordinate);
        mapView()->addAnnotation(userLocation_);
    } else {
        // The same annotation is moved, not replaced, so its identity holds for later comparisons;
        // the layout request lets the map place it anew.
        userLocation_->setCoordinate(coordinate);
        mapView()->setNeedsLayout();
    }
    // Only mode 1 follows the user; in any other mode the marker moves and the map stays put.
    if (userTrackingMode_ == 1) setCenterCoordinate(latitude, longitude, true);
    if (auto delegate = mapDelegate()) delegate->mapViewDidUpdateUserLocation(*mapView(), latitude, longitude);
}

void KZJSDKMapViewController::regionWillChangeAnimated(platform::map::MapView& map, bool animated) {
    MapViewController::regionWillChangeAnimated(map, animated);
    if (auto delegate = mapDelegate()) delegate->mapViewRegionWillChange(map, animated);
}

void KZJSDKMapViewController::regionDidChangeAnimated(platform::map::MapView& map, bool animated) {
    MapViewController::regionDidChangeAnimated(map, animated);
    if (auto delegate = mapDelegate()) delegate->mapViewRegionDidChange(map, animated);
}

std::shared_ptr<platform::map::AnnotationView> KZJSDKMapViewController::viewForAnnotation(
    platform::map::MapView& map, const std::shared_ptr<platform::map::Annotation>& annotation) {
    if (auto view = MapViewController::viewForAnnotation(map, annotation)) return view;
    // Compared by pointer, so another annotation at the same coordinate is not taken for the
    // marker. The null test matters because `userLocation_` is null while there is no marker, and
    // a null annotation would then match.
    if (annotation && annotation == userLocation_) return KZJUserLocationAnnotationView::create(annotation, mapView());
    auto delegate = mapDelegate();
    // Null tells the map that neither the engine nor the delegate supplies a view.
    return delegate ? delegate->mapViewViewForAnnotation(map, annotation) : nullptr;
}

std::shared_ptr<platform::map::OverlayView> KZJSDKMapViewController::viewForOverlay(
    platform::map::MapView& map, const std::shared_ptr<platform::map::Overlay>& overlay) {
    if (auto view = MapViewController::viewForOverlay(map, overlay)) return view;
    auto delegate = mapDelegate();
    return delegate ? delegate->mapViewViewForOverlay(map, overlay) : nullptr;
}

void KZJSDKMapViewController::didAddAnnotationViews(
    platform::map::MapView& map, const std::vector<std::shared_ptr<platform::map::AnnotationView>>& views) {
    MapViewController::didAddAnnotationViews(map, views);
    if (auto delegate = mapDelegate()) delegate->mapViewDidAddAnnotationViews(map, views);
}

void KZJSDKMapViewController::didAddOverlayViews(
    platform::map::MapView& map, const std::vector<std::shared_ptr<platform::map::OverlayView>>& views) {
    // Goes straight to the delegate with no base class call, as do the selection and loading
    // callbacks below. Handling added to the base class for any of these would have to be called
    // here too.
    if (auto delegate = mapDelegate()) delegate->mapViewDidAddOverlayViews(map, views);
}

void KZJSDKMapViewController::didSelectAnnotationView(platform::map::MapView& map,
                                                      platform::map::AnnotationView& view) {
    if (auto delegate = mapDelegate()) delegate->mapViewDidSelectAnnotationView(map, view);
}

void KZJSDKMapViewController::didDeselectAnnotationView(platform::map::MapView& map,
                                                        platform::map::AnnotationView& view) {
    if (auto delegate = mapDelegate()) delegate->mapViewDidDeselectAnnotationView(map, view);
}

void KZJSDKMapViewController::willStartLoadingMap(platform::map::MapView& map) {
    if (auto delegate = mapDelegate()) delegate->mapViewWillStartLoadingMap(map);
}

void KZJSDKMapViewController::didFinishLoadingMap(platform::map::MapView& map) {
    if (auto delegate = mapDelegate()) delegate->mapViewDidFinishLoadingMap(map);
}

void KZJSDKMapViewController::didFailLoadingMap(platform::map::MapView& map, const platform::Error& error) {
    if (auto delegate = mapDelegate()) delegate->mapViewDidFailLoadingMap(map, error);
}

}  // namespace engine
