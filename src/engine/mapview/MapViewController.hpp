#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/foundation/util/KZJConstants.hpp"
#include "engine/geodata/overlay/KZJGeoOverlaysDataSource.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/map/MapViewDelegate.hpp"
#include "platform/ui/Geometry.hpp"

namespace engine {

class KZJAnnotation;
class KZJAnnotationGeoView;
class KZJAnnotationStationLocation;
class KZJCache;
class KZJEngineContext;
class KZJGeoOverlayViewController;
class KZJMapAccessory;
class KZJMapView;
class KZJSettings;

/// Owns a facade's map: makes the `KZJMapView`, registers it with the tile cache, gives the
/// map its tiles overlay view and refreshes the tiles after every region change (once at
/// its end and once more half a second later, unless another change starts first). It
/// keeps the geo overlay view riding on the map in a carrier annotation re-centred after
/// every change, and the station marker where the host puts it.
class MapViewController : public platform::map::MapViewDelegate,
                          public std::enable_shared_from_this<MapViewController> {
public:
    static constexpr double kDelayedRefreshSeconds = 0.5;
    static constexpr double kCarrierDelaySeconds = 0.1;

    /// The map of an engine context (its settings, tile cache, providers and connection):
    /// makes the map (`loadView`, unless one made over the same context is given) and wires
    /// it (`viewDidLoad`), registering it with the context's tile cache.
    static std::shared_ptr<MapViewController> create(platform::ui::Rect frame,
                                                     const std::shared_ptr<KZJEngineContext>& context,
                                                     std::shared_ptr<KZJMapView> map = nullptr);
    ~MapViewController() override;

    const std::shared_ptr<KZJMapView>& mapView() const { return mapView_; }
    /// The controller of the geo features drawn over the map.
    const std::shared_ptr<KZJGeoOverlayViewController>& geoOverlayViewController() const {
        return geoOverlayViewController_;
    }

    void regionWillChangeAnimated(platform::map::MapView& map, bool animated) override;
    void regionDidChangeAnimated(platform::map::MapView& map, bool animated) override;
    std::shared_ptr<platform::map::AnnotationView> viewForAnnotation(
        platform::map::MapView& map, const std::shared_ptr<platform::map::Annotation>& annotation) override;
    std::shared_ptr<platform::map::OverlayView> viewForOverlay(
        platform::map::MapView& map, const std::shared_ptr<platform::map::Overlay>& overlay) override;
    void didAddAnnotationViews(platform::map::MapView& map,
                               const std::vector<std::shared_ptr<platform::map::AnnotationView>>& views) override;

    /// Puts a fresh carrier annotation on the map's centre (done once, shortly after loading).
    void createKZJTileAnnotationCarrier();
    /// Moves the carrier to the map's centre and redraws the geo overlay view.
    void updateGeoOverlayViewPosition();
    /// The station marker moves to `station` ((0, 0) removes it).
    void updateStationLocation(platform::location::Coordinate station);
    /// The map shows the region asked for (2 x 2 degrees around its centre without distances).
    void centerOnLocationNotification(const KZJCenterOnLocation& location);
    /// Removes every annotation but the carrier, the station marker and other fixed ones.
    void resetAnnotations();
    void didReceiveMemoryWarning();

    /// Adds an accessory (those of its engine context's makers are added when it is made).
    void addAccessory(std::shared_ptr<KZJMapAccessory> accessory);
    const std::vector<std::shared_ptr<KZJMapAccessory>>& accessories() const { return accessories_; }
    /// The engine context the map was made over, for its accessories.
    const std::shared_ptr<KZJEngineContext>& engineContext() const;
    static bool shouldAutorotateToInterfaceOrientation(int orientation) { return orientation == 1 || orientation == 2; }

    const std::shared_ptr<KZJAnnotation>& geoAnnotation() const { return kzjGeoAnnotation_; }
    const std::shared_ptr<KZJAnnotationGeoView>& geoAnnotationView() const { return kzjGeoAnnotationView_; }
    const std::shared_ptr<KZJAnnotation>& stationAnnotation() const { return kzjAnnotationStationLocation_; }

protected:
    explicit MapViewController(std::shared_ptr<KZJMapView> map) : mapView_(std::move(map)) {}
    /// Wires the map; subclasses made through their own factory call it once. The geo
    /// overlays read the engine through `geo`.
    void viewDidLoad(KZJCache& cache, KZJSettings& settings, KZJGeoOverlaysDataSource::Environment geo);

private:
    std::shared_ptr<KZJAnnotation> makeAnnotation(double latitude, double longitude) const;

    std::shared_ptr<KZJMapView> mapView_;
    KZJCache* cache_ = nullptr;  // the cache the map is registered with; outlives the controller
    std::function<bool()> isConnectionEnabled_;
    std::shared_ptr<KZJGeoOverlayViewController> geoOverlayViewController_;
    platform::TimerId timer_ = 0;
    std::vector<std::shared_ptr<KZJMapAccessory>> accessories_;
    platform::TimerId carrierTimer_ = 0;
    std::shared_ptr<KZJAnnotation> kzjAnnotationStationLocation_;
    std::shared_ptr<KZJAnnotationStationLocation> stationLocationView_;
    std::shared_ptr<KZJAnnotation> kzjGeoAnnotation_;
    std::shared_ptr<KZJAnnotationGeoView> kzjGeoAnnotationView_;
    platform::ObserverToken stationObserver_, centerObserver_, geoPositionObserver_;
};

}  // namespace engine
