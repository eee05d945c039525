#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/foundation/RunLoop.hpp"
#include "platform/map/MapViewDelegate.hpp"
#include "platform/ui/Geometry.hpp"

namespace engine {

class KZJCache;
class KZJMapAccessory;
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

    void regionWillChangeAnimated(platform::map::MapView& map, bool animated) override;
    void regionDidChangeAnimated(platform::map::MapView& map, bool animated) override;
    std::shared_ptr<platform::map::OverlayView> viewForOverlay(
        platform::map::MapView& map, const std::shared_ptr<platform::map::Overlay>& overlay) override;
    std::shared_ptr<platform::map::AnnotationView> viewForAnnotation(
        platform::map::MapView& map, const std::shared_ptr<platform::map::Annotation>& annotation) override;

    /// Parts above this folder that draw over every map (the sweeping radar): each maker
    /// registered gives every controller made later one accessory.
    using AccessoryMaker = std::function<std::shared_ptr<KZJMapAccessory>(MapViewController&)>;
    static void registerAccessoryMaker(AccessoryMaker maker);
    void addAccessory(std::shared_ptr<KZJMapAccessory> accessory);
    const std::vector<std::shared_ptr<KZJMapAccessory>>& accessories() const { return accessories_; }

    void didReceiveMemoryWarning();

private:
    explicit MapViewController(std::shared_ptr<KZJMapView> map) : mapView_(std::move(map)) {}
    void viewDidLoad(KZJCache& cache);

    std::shared_ptr<KZJMapView> mapView_;
    std::shared_ptr<TapGestureDelegate> tapDelegate_;
    platform::TimerId timer_ = 0;
    std::vector<std::shared_ptr<KZJMapAccessory>> accessories_;
};

}  // namespace engine
