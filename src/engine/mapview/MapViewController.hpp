#pragma once

#include <memory>

#include "platform/foundation/RunLoop.hpp"
#include "platform/map/MapViewDelegate.hpp"
#include "platform/ui/Geometry.hpp"

namespace engine {

class KZJCache;
class KZJGeoOverlayViewController;
class KZJMapView;
class KZJSettings;
class TapGestureDelegate;

/// Owns a facade's map: makes the `KZJMapView`, registers it with the tile cache, gives the
/// map its tiles overlay view and refreshes the tiles after every region change (once at
/// its end and once more half a second later, unless another change starts first).
class MapViewController : public platform::map::MapViewDelegate,
                          public std::enable_shared_from_this<MapViewController> {
public:
    static constexpr double kDelayedRefreshSeconds = 0.5;

    /// Makes the map (`loadView`, unless one is given) and wires it (`viewDidLoad`),
    /// registering it with the tile cache (null: the shared cache).
    static std::shared_ptr<MapViewController> create(platform::ui::Rect frame, KZJSettings& settings,
                                                     std::shared_ptr<KZJMapView> map = nullptr,
                                                     KZJCache* cache = nullptr);
    ~MapViewController() override;

    const std::shared_ptr<KZJMapView>& mapView() const { return mapView_; }
    const std::shared_ptr<TapGestureDelegate>& tapGestureDelegate() const { return tapDelegate_; }
    /// The controller of the geo features drawn over the map.
    const std::shared_ptr<KZJGeoOverlayViewController>& geoOverlayViewController() const {
        return geoOverlayViewController_;
    }

    void regionWillChangeAnimated(platform::map::MapView& map, bool animated) override;
    void regionDidChangeAnimated(platform::map::MapView& map, bool animated) override;
    std::shared_ptr<platform::map::OverlayView> viewForOverlay(
        platform::map::MapView& map, const std::shared_ptr<platform::map::Overlay>& overlay) override;

    void didReceiveMemoryWarning();

private:
    explicit MapViewController(std::shared_ptr<KZJMapView> map) : mapView_(std::move(map)) {}
    void viewDidLoad(KZJCache& cache, KZJSettings& settings);

    std::shared_ptr<KZJMapView> mapView_;
    std::shared_ptr<TapGestureDelegate> tapDelegate_;
    std::shared_ptr<KZJGeoOverlayViewController> geoOverlayViewController_;
    platform::TimerId timer_ = 0;
};

}  // namespace engine
