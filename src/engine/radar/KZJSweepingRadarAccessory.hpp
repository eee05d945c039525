#pragma once

#include <memory>

#include "engine/mapview/KZJMapAccessory.hpp"
#include "platform/foundation/NotificationCenter.hpp"

namespace engine {

class KZJEngineContext;
class KZJMapView;
class KZJSweepingRadarManager;
class KZJSweepingRadarSiteSelector;
class MapViewController;
class RadarDataController;
class SweepingArmManager;

/// What a map view controller gets of this folder: the sweeping radar manager of its map
/// (which the radar-site selection calls), the sweep arm of radar layers and the views of
/// range rings. The sweep-arm manager is made only once the configured layers have a layer
/// that sweeps, so a map without one never places an arm. Main thread.
class KZJSweepingRadarAccessory : public KZJMapAccessory {
public:
    /// `radarData` defaults to a site-data controller on the map's engine (its registry and
    /// connection manager).
    explicit KZJSweepingRadarAccessory(MapViewController& controller,
                                       std::shared_ptr<RadarDataController> radarData = nullptr);

    /// Gives every map view controller made from now on over `context` its accessory.
    static void registerWithMapViews(KZJEngineContext& context);
    ~KZJSweepingRadarAccessory() override;

    /// The sweeping radar manager of a controller's map; null when it has none.
    static std::shared_ptr<KZJSweepingRadarManager> sweepingRadarManager(const MapViewController& controller);

    const std::shared_ptr<KZJSweepingRadarManager>& manager() const { return manager_; }
    const std::shared_ptr<SweepingArmManager>& sweepingArmManager() const { return armManager_; }

    std::shared_ptr<platform::map::OverlayView> viewForOverlay(
        const std::shared_ptr<platform::map::Overlay>& overlay) override;
    std::shared_ptr<platform::map::AnnotationView> viewForAnnotation(
        const std::shared_ptr<platform::map::Annotation>& annotation) override;
    void regionDidChange() override;
    /// The sweep arm lies above the range rings, both above the other annotation views.
    void didAddAnnotationViews(const std::vector<std::shared_ptr<platform::map::AnnotationView>>& views) override;
    /// Makes the sweep-arm manager once the layers have one that sweeps, and lets it place
    /// the arm of the active layer.
    void makeSweepingArmManagerIfNeeded();

private:
    std::weak_ptr<KZJMapView> mapView_;
    std::shared_ptr<KZJSweepingRadarManager> manager_;
    std::shared_ptr<SweepingArmManager> armManager_;
    std::shared_ptr<KZJSweepingRadarSiteSelector> siteSelector_;
    platform::ObserverToken tileWasChanged_;
};

}  // namespace engine
