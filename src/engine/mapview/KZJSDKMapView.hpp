#pragma once

#include <functional>
#include <memory>

#include "platform/ui/Geometry.hpp"
#include "platform/ui/GestureRecognizer.hpp"
#include "platform/ui/View.hpp"

namespace engine {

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
};

/// Receives what the map view reports to its owner. The facade hands its own delegate
/// through, so the host app hears the map's user-location updates (on the main thread).
class KZJMapViewDelegate {
public:
    virtual ~KZJMapViewDelegate() = default;
    /// Whether the delegate handles the map-view callback of that selector name.
    virtual bool answers(std::string_view selector) const {
        (void)selector;
        return false;
    }
    /// "mapView:didUpdateUserLocation:": the map's view and the user's position.
    virtual void mapViewDidUpdateUserLocation(platform::ui::View& mapView, double latitude, double longitude) {
        (void)mapView;
        (void)latitude;
        (void)longitude;
    }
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
};

/// Makes the map view of a new facade. The map-view library installs it at start-up;
/// until one is installed a facade has no map and its map operations do nothing.
using KZJSDKMapViewFactory = std::function<std::shared_ptr<KZJSDKMapView>()>;
void setKZJSDKMapViewFactory(KZJSDKMapViewFactory factory);
std::shared_ptr<KZJSDKMapView> makeKZJSDKMapView();

}  // namespace engine
