/*
 * Forwards the host's queries and its location and radius changes to one overlay. The position
 * search is a free function because the category adapter uses it for its container too. Both
 * setters hand the settings on with the value.
 */
#include "engine/sdk/KZJOverlayAdapter.hpp"

#include <algorithm>

#include "engine/foundation/layers/KZJOverlay.hpp"
#include "engine/foundation/settings/KZJSettings.hpp"
#include "platform/foundation/Bundle.hpp"

namespace engine {

int indexOfOverlay(const KZJSettings& settings, const std::shared_ptr<KZJOverlay>& overlay) {
    // Kept in a local so that begin and end belong to the same list even if the call returns a
    // fresh one.
    const auto overlays = settings.overlayArray();
    // Matches by pointer, so an equally named overlay object is not found.
    auto it = std::find(overlays.begin(), overlays.end(), overlay);
    return it == overlays.end() ? KZJMapObjectWrapper::kNotFound : static_cast<int>(it - overlays.begin());
}

KZJOverlayAdapter::KZJOverlayAdapter(std::shared_ptr<KZJOverlay> overlay, const KZJSettings& settings)
    : overlay_(std::move(overlay)), settings_(settings) {}

int KZJOverlayAdapter::index() const {
    return indexOfOverlay(settings_, overlay_);
}

std::optional<std::string> KZJOverlayAdapter::getName() const {
    return platform::localized(overlay_->name());
}

std::optional<std::string> KZJOverlayAdapter::getID() const {
    return overlay_->name();
}

bool KZJOverlayAdapter::isActive() const {
    return overlay_->isActive();
}

bool KZJOverlayAdapter::hasLocation() const {
    return overlay_->hasLocation();
}

bool KZJOverlayAdapter::hasRadius() const {
    return overlay_->hasRadius();
}

void KZJOverlayAdapter::setLocation(double latitude, double longitude) {
    overlay_->setLocation(latitude, longitude, &settings_);
}

void KZJOverlayAdapter::setRadius(float radius) {
    overlay_->setRadius(radius, &settings_);
}

}  // namespace engine
