#pragma once

#include <memory>
#include <vector>

#include "engine/mapview/KZJSDKMapView.hpp"
#include "engine/mapview/MapViewController.hpp"
#include "platform/location/LocationManager.hpp"
#include "platform/map/Annotation.hpp"

namespace engine {

/// The user's position on an engine map.
class KZJUserLocationAnnotation : public platform::map::PointAnnotation {
public:
    using PointAnnotation::PointAnnotation;
};

/// The facade's map controller: the engine's map controller whose every map-view call is
/// passed on to the facade's delegate after the engine's own handling, and the map the
/// facade drives (`KZJSDKMapView`). The engine's own annotation and overlay views win; the
/// delegate is asked for a view only where the engine has none. Main thread only.
class KZJSDKMapViewController : public MapViewController,
                                public KZJSDKMapView,
                                public platform::location::LocationManagerDelegate {
public:
    /// The facade's map of an engine context.
    static std::shared_ptr<KZJSDKMapViewController> create(platform::ui::Rect frame,
                                                           const std::shared_ptr<KZJEngineContext>& context);
    ~KZJSDKMapViewController() override;

    std::shared_ptr<KZJMapViewDelegate> delegate() const { return delegate_.lock(); }

    // KZJSDKMapView.
    std::shared_ptr<platform::ui::View> view() override;
    void setMapType(int type) override;
    void setRegion(const KZJMapRegion& region, bool animated) override;
    void setCenterCoordinate(double latitude, double longitude, bool animated) override;
    void refresh() override;
    std::shared_ptr<KZJMapGestureTarget> makeGestureTarget() override;
    std::shared_ptr<platform::ui::View> legendViewWithConfig(const MapLegendConfig& config) override;
    void setDelegate(std::weak_ptr<KZJMapViewDelegate> delegate) override { delegate_ = std::move(delegate); }
    void setShowsUserLocation(bool shows) override;
    bool showsUserLocation() const override { return locationManager_ != nullptr; }
    std::optional<std::pair<double, double>> userLocationCoordinate() const override;
    /// A change is told to the delegate.
    void setUserTrackingMode(int mode) override;
    bool isLooping() const override;
    void setCalloutTopInset(double points) override;
    int userTrackingMode() const { return userTrackingMode_; }

    // The map's calls, passed on.
    void regionWillChangeAnimated(platform::map::MapView& map, bool animated) override;
    void regionDidChangeAnimated(platform::map::MapView& map, bool animated) override;
    std::shared_ptr<platform::map::AnnotationView> viewForAnnotation(
        platform::map::MapView& map, const std::shared_ptr<platform::map::Annotation>& annotation) override;
    std::shared_ptr<platform::map::OverlayView> viewForOverlay(
        platform::map::MapView& map, const std::shared_ptr<platform::map::Overlay>& overlay) override;
    void didAddAnnotationViews(platform::map::MapView& map,
                               const std::vector<std::shared_ptr<platform::map::AnnotationView>>& views) override;
    void didAddOverlayViews(platform::map::MapView& map,
                            const std::vector<std::shared_ptr<platform::map::OverlayView>>& views) override;
    void didSelectAnnotationView(platform::map::MapView& map, platform::map::AnnotationView& view) override;
    void didDeselectAnnotationView(platform::map::MapView& map, platform::map::AnnotationView& view) override;
    void willStartLoadingMap(platform::map::MapView& map) override;
    void didFinishLoadingMap(platform::map::MapView& map) override;
    void didFailLoadingMap(platform::map::MapView& map, const platform::Error& error) override;

    /// A position fix of the user: the marker moves there and the delegate hears it.
    void didUpdateUserLocation(double latitude, double longitude);
    const std::shared_ptr<KZJUserLocationAnnotation>& userLocationAnnotation() const { return userLocation_; }

    // The device's location service.
    void locationManagerDidUpdateLocations(platform::location::LocationManager& manager,
                                           const std::vector<platform::location::Location>& locations) override;
    /// Location services off, or no position known: the delegate hears it.
    void locationManagerDidFailWithError(platform::location::LocationManager& manager,
                                         const platform::Error& error) override;

private:
    using MapViewController::MapViewController;
    /// The delegate, while it lives: it hears every callback, an override being its choice
    /// to take part.
    std::shared_ptr<KZJMapViewDelegate> mapDelegate() const;

    std::weak_ptr<KZJMapViewDelegate> delegate_;
    std::shared_ptr<platform::location::LocationManager> locationManager_;
    std::shared_ptr<KZJUserLocationAnnotation> userLocation_;
    int userTrackingMode_ = 0;
};

}  // namespace engine
