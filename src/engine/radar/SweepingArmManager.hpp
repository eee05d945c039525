#pragma once

#include <memory>

#include "platform/foundation/NotificationCenter.hpp"
#include "platform/map/MapGeometry.hpp"

namespace platform::map {
class Annotation;
class AnnotationView;
}  // namespace platform::map

namespace engine {

class KZJMapView;
class KZJSettings;
class SweepingArmAnnotation;

/// Places one sweep arm for the active layer when that layer is configured with one, and
/// centres the map on it; every active-layer change replaces it. Main thread.
class SweepingArmManager : public std::enable_shared_from_this<SweepingArmManager> {
public:
    /// Whether any configured layer's first sublayer draws an arm.
    static bool checkIfLayersContainRadars(const KZJSettings& settings);
    static std::shared_ptr<SweepingArmManager> create(std::shared_ptr<KZJMapView> map);

    void checkRadarsForLayer();
    void addRadarToPosition(platform::map::LocationCoordinate2D position, float radiusMiles, double speedSeconds,
                            float alpha);
    void centerMapOnSweepingArmPosition(platform::map::LocationCoordinate2D position, float radiusMiles);
    std::shared_ptr<platform::map::AnnotationView> createSweepingArmViewFor(
        const std::shared_ptr<platform::map::Annotation>& annotation);

private:
    explicit SweepingArmManager(std::shared_ptr<KZJMapView> map) : mapView_(std::move(map)) {}
    std::weak_ptr<KZJMapView> mapView_;
    platform::ObserverToken tileWasChanged_;
};

}  // namespace engine
