/*
 * Keeps the map's sweep arm matched to the active layer. A tile change leads to
 * checkRadarsForLayer(), which removes the arm annotations present, reads the arm's settings from
 * the active layer's first sublayer, adds a new annotation and moves the map to it. The map is
 * held weakly, so the methods that use it do nothing once it is gone.
 */
#include "engine/radar/SweepingArmManager.hpp"

#include "engine/foundation/layers/KZJMultiLayer.hpp"
#include "engine/foundation/settings/KZJSettings.hpp"
#include "engine/foundation/util/KZJConstants.hpp"
#include "engine/foundation/util/KZJUnitsConvertor.hpp"
#include "engine/mapview/KZJMapView.hpp"
#include "engine/radar/SweepingArmAnnotation.hpp"
#include "engine/radar/SweepingArmView.hpp"

namespace engine {

bool SweepingArmManager::checkIfLayersContainRadars(const KZJSettings& settings) {
    // Looks at the first sublayer only, as checkRadarsForLayer() does; an arm set on a later
    // sublayer does not count.
    for (const auto& layer : settings.layersArray()) {
        if (layer && !layer->layers().empty() && layer->layers().front()->armNeedDrawArm()) return true;
    }
    return false;
}

std::shared_ptr<SweepingArmManager> SweepingArmManager::create(std::shared_ptr<KZJMapView> map) {
    // Taken before the move below, which leaves map null.
    const KZJSettings& settings = map->settings();
    std::shared_ptr<SweepingArmManager> manager(new SweepingArmManager(std::move(map)));
    std::weak_ptr<SweepingArmManager> weak = manager;
    manager->tileWasChanged_ = platform::observeNotification(
        platform::NotificationCenter::defaultCenter(), gTileWasChanged, &settings,
        [weak](bool) {
            if (auto self = weak.lock()) self->checkRadarsForLayer();
        },
        platform::NotificationCenter::Delivery::MainQueue);
    return manager;
}

void SweepingArmManager::checkRadarsForLayer() {
    auto map = mapView_.lock();
    if (!map) return;
    // A copy of the list, so that removing annotations does not disturb the loop.
    const auto annotations = map->annotations();
    for (const auto& annotation : annotations) {
        // Old arms go before the new layer is examined, so changing to a layer without an arm
        // leaves none behind. Other kinds of annotation stay.
        if (std::dynamic_pointer_cast<SweepingArmAnnotation>(annotation)) map->removeAnnotation(annotation);
    }
    auto& settings = map->settings();
    auto layer = settings.mapLayerAtIndex(settings.activeLayer());
    if (!layer || layer->layers().empty() || !layer->layers().front()->armNeedDrawArm()) return;
    const auto& arm = layer->layers().front();
    addRadarToPosition({arm->armPosition().first, arm->armPosition().second}, arm->armLength(), arm->armSpeed(),
                       arm->armOpaqueness());
}

// Does not remove earlier arms; a direct call adds one more beside those checkRadarsForLayer()
// placed.
void SweepingArmManager::addRadarToPosition(platform::map::LocationCoordinate2D position, float radiusMiles,
                                            double speedSeconds, float alpha) {
    auto map = mapView_.lock();
    if (!map) return;
    auto annotation = std::make_shared<SweepingArmAnnotation>(position, map);
    annotation->setLength(radiusMiles);
    annotation->setSpeed(speedSeconds);
    annotation->setAlpha(alpha);
    // Added only after its values are set, because a view made for it copies them once.
    map->addAnnotation(annotation);
    centerMapOnSweepingArmPosition(position, radiusMiles);
}

void SweepingArmManager::centerMapOnSweepingArmPosition(platform::map::LocationCoordinate2D position,
                                                        float radiusMiles) {
    auto map = mapView_.lock();
    if (!map) return;
    // Uses 1.2 times the radius for both sides of the region: 100 miles becomes 120 miles, about
    // 193 km.
    const double metres = KZJUnitsConvertor::kilometersFromMiles(radiusMiles * 1.2f) * 1000.0;
    map->setRegion(platform::map::coordinateRegionMakeWithDistance(position, metres, metres), true);
}

std::shared_ptr<platform::map::AnnotationView> SweepingArmManager::createSweepingArmViewFor(
    const std::shared_ptr<platform::map::Annotation>& annotation) {
    return SweepingArmView::create(annotation);
}

}  // namespace engine
