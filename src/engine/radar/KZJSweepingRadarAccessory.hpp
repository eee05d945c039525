#pragma once

#include <memory>

#include "engine/mapview/KZJMapAccessory.hpp"

namespace engine {

class KZJSweepingRadarManager;
class KZJSweepingRadarSiteSelector;
class MapViewController;
class RadarDataController;
class SweepingArmManager;

/// What a map view controller gets of this folder: the sweeping radar manager of its map
/// (which the radar-site selection calls), the sweep arm of radar layers and the views of
/// range rings. Main thread.
class KZJSweepingRadarAccessory : public KZJMapAccessory {
public:
    /// `radarData` defaults to a site-data controller on the engine's providers.
    explicit KZJSweepingRadarAccessory(MapViewController& controller,
                                       std::shared_ptr<RadarDataController> radarData = nullptr);

    /// Gives every map view controller made from now on its accessory (once per process).
    static void registerWithMapViews();
    /// The sweeping radar manager of a controller's map; null when it has none.
    static std::shared_ptr<KZJSweepingRadarManager> sweepingRadarManager(const MapViewController& controller);

    const std::shared_ptr<KZJSweepingRadarManager>& manager() const { return manager_; }
    const std::shared_ptr<SweepingArmManager>& sweepingArmManager() const { return armManager_; }

    std::shared_ptr<platform::map::OverlayView> viewForOverlay(
        const std::shared_ptr<platform::map::Overlay>& overlay) override;
    std::shared_ptr<platform::map::AnnotationView> viewForAnnotation(
        const std::shared_ptr<platform::map::Annotation>& annotation) override;
    void regionDidChange() override;

private:
    std::shared_ptr<KZJSweepingRadarManager> manager_;
    std::shared_ptr<SweepingArmManager> armManager_;
    std::shared_ptr<KZJSweepingRadarSiteSelector> siteSelector_;
};

}  // namespace engine
