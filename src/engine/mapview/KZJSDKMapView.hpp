#pragma once

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/foundation/Error.hpp"
#include "platform/ui/Geometry.hpp"
#include "platform/ui/GestureRecognizer.hpp"
#include "platform/ui/View.hpp"

namespace platform::map {
class Annotation;
class AnnotationView;
class Overlay;
class OverlayView;
}  // namespace platform::map

namespace engine {

class KZJEngineContext;
class MapLegendConfig;

/// A map region: centre and spans, in degrees.
struct KZJMapRegion {
    double latitude = 0;
    double longitude = 0;
    double latitudeSpan = 0;
    double longitudeSpan = 0;
};

/// Map types of the platform's map view.
enum : int { kKZJMapTypeStandard = 0, kKZJMapTypeHybrid = 2 };

/// The target of the map's gesture recognizers: each action turns a gesture into the map
/// notification of its kind with the touch points. The map-view library implements it.
class KZJMapGestureTarget {
public:
    virtual ~KZJMapGestureTarget() = default;
    virtual void onFingerTapped(platform::ui::GestureRecognizer& recognizer) = 0;
    virtual void onDoubleTapped(platform::ui::GestureRecognizer& recognizer) = 0;
    virtual void on2FingerTapped(platform::ui::GestureRecognizer& recognizer) = 0;
    virtual void onPinch(platform::ui::GestureRecognizer& recognizer) = 0;
    virtual void onPan(platform::ui::GestureRecognizer& recognizer) = 0;
    /// Whether the recognizers the facade adds take a touch on that view (buttons on the map
    /// keep their taps).
    virtual bool shouldReceiveTouch(const platform::ui::View* touched) const {
        (void)touched;
        return true;
    }
};

/// Receives what the map view reports to its owner. The facade hands its own delegate
/// through, so the host app hears the map's user-location updates (on the main thread).
/// The map calls each one after its own handling; the defaults do nothing, so a delegate
/// takes part in a callback by overriding it.
class KZJMapViewDelegate {
public:
    virtual ~KZJMapViewDelegate() = default;
    /// "mapView:didUpdateUserLocation:": the map's view and the user's position.
    virtual void mapViewDidUpdateUserLocation(platform::ui::View& mapView, double latitude, double longitude) {
        (void)mapView;
        (void)latitude;
        (void)longitude;
    }
    /// "mapView:regionWillChangeAnimated:" and "mapView:regionDidChangeAnimated:".
    virtual void mapViewRegionWillChange(platform::ui::View&, bool /*animated*/) {}
    virtual void mapViewRegionDidChange(platform::ui::View&, bool /*animated*/) {}
    /// "mapView:viewForAnnotation:" and "mapView:viewForOverlay:": asked only for what the
    /// engine does not show itself.
    virtual std::shared_ptr<platform::map::AnnotationView> mapViewViewForAnnotation(
        platform::ui::View&, const std::shared_ptr<platform::map::Annotation>&) {
        return nullptr;
    }
    virtual std::shared_ptr<platform::map::OverlayView> mapViewViewForOverlay(
        platform::ui::View&, const std::shared_ptr<platform::map::Overlay>&) {
        return nullptr;
    }
    /// "mapView:didAddAnnotationViews:" and "mapView:didAddOverlayViews:".
    virtual void mapViewDidAddAnnotationViews(platform::ui::View&,
                                              const std::vector<std::shared_ptr<platform::map::AnnotationView>>&) {}
    virtual void mapViewDidAddOverlayViews(platform::ui::View&,
                                           const std::vector<std::shared_ptr<platform::map::OverlayView>>&) {}
    /// "mapView:didSelectAnnotationView:" and "mapView:didDeselectAnnotationView:".
    virtual void mapViewDidSelectAnnotationView(platform::ui::View&, platform::map::AnnotationView&) {}
    virtual void mapViewDidDeselectAnnotationView(platform::ui::View&, platform::map::AnnotationView&) {}
    /// "mapViewWillStartLoadingMap:" and "mapViewDidFinishLoadingMap:".
    virtual void mapViewWillStartLoadingMap(platform::ui::View&) {}
    virtual void mapViewDidFinishLoadingMap(platform::ui::View&) {}
    /// "mapViewDidFailLoadingMap:withError:": the map's own data could not be loaded.
    virtual void mapViewDidFailLoadingMap(platform::ui::View&, const platform::Error&) {}
    /// "mapView:didChangeUserTrackingMode:animated:" (0 none, 1 follow).
    virtual void mapViewDidChangeUserTrackingMode(platform::ui::View&, int /*mode*/, bool /*animated*/) {}
    /// "mapViewWillStartLocatingUser:", "mapViewDidStopLocatingUser:" and
    /// "mapView:didFailToLocateUserWithError:" (location services off or no position).
    virtual void mapViewWillStartLocatingUser(platform::ui::View&) {}
    virtual void mapViewDidStopLocatingUser(platform::ui::View&) {}
    virtual void mapViewDidFailToLocateUser(platform::ui::View&, const platform::Error&) {}
};

/// What the engine facade asks of the map it embeds: the controller's map view, as the
/// map-view library provides it. Main thread only.
class KZJSDKMapView {
public:
    virtual ~KZJSDKMapView() = default;

    /// The view the host app places in its view tree; the facade sets its frame.
    virtual std::shared_ptr<platform::ui::View> view() = 0;
    virtual void setMapType(int type) = 0;
    virtual void setRegion(const KZJMapRegion& region, bool animated) = 0;
    virtual void setCenterCoordinate(double latitude, double longitude, bool animated) = 0;
    /// Reloads the tiles of the visible area.
    virtual void refresh() = 0;
    /// A new target for the map's gesture recognizers (the facade installs them).
    virtual std::shared_ptr<KZJMapGestureTarget> makeGestureTarget() = 0;
    /// The legend view of a layer's legend configuration, or null.
    virtual std::shared_ptr<platform::ui::View> legendViewWithConfig(const MapLegendConfig& config) = 0;
    /// Where the map's own callbacks go (not owned).
    virtual void setDelegate(std::weak_ptr<KZJMapViewDelegate> delegate) = 0;
    /// Shows the user's position (the device's location service) and reports each fix to
    /// the delegate as "mapView:didUpdateUserLocation:".
    virtual void setShowsUserLocation(bool shows) { (void)shows; }
    virtual bool showsUserLocation() const { return false; }
    /// The user's last known position (latitude, longitude), when the map has one.
    virtual std::optional<std::pair<double, double>> userLocationCoordinate() const { return std::nullopt; }
    /// 0 leaves the map where it is; 1 follows the user: each fix centres the map on it.
    virtual void setUserTrackingMode(int mode) { (void)mode; }
    /// Whether the map's loop is switched on, whoever switched it; each change posts
    /// "LoopStateDidChangeNotificationName" with `view()` as the sender.
    virtual bool isLooping() const { return false; }
    /// Keeps the map's callouts below a band of that height along its top edge, where the
    /// host lays controls of its own over the map.
    virtual void setCalloutTopInset(double points) { (void)points; }
};

/// The map view of a new facade over `context`, made by the context's map-view factory;
/// none while the context has none.
std::shared_ptr<KZJSDKMapView> makeKZJSDKMapView(const std::shared_ptr<KZJEngineContext>& context);
/// Makes the engine's own map (`KZJSDKMapViewController` over the facade's context) the map
/// of the facades made over `context` from now on.
void installKZJSDKMapView(KZJEngineContext& context);

}  // namespace engine
