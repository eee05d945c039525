#pragma once

#include "engine/sdk/KZJMapObjectWrapper.hpp"

namespace engine {

class KZJOverlay;
class KZJSettings;

/// One configured geo overlay (without categories) as the host app sees it.
class KZJOverlayAdapter : public KZJMapObjectWrapper {
public:
    /// `settings` holds the overlay list the index refers to and outlives the adapter.
    KZJOverlayAdapter(std::shared_ptr<KZJOverlay> overlay, const KZJSettings& settings);

    const std::shared_ptr<KZJOverlay>& overlay() const { return overlay_; }

    /// The overlay's position in the settings' overlay list, `kNotFound` once it is gone.
    int index() const override;
    std::optional<std::string> getName() const override;
    std::optional<std::string> getID() const override;
    bool isActive() const override;
    /// Only the traffic-incidents overlay has a location and a radius; setting them on a
    /// switched-on overlay fetches its data again.
    bool hasLocation() const override;
    bool hasRadius() const override;
    void setLocation(double latitude, double longitude) override;
    void setRadius(float radius) override;

private:
    std::shared_ptr<KZJOverlay> overlay_;
    const KZJSettings& settings_;
};

/// The overlay's position in the settings' overlay list, `KZJMapObjectWrapper::kNotFound`
/// when absent.
int indexOfOverlay(const KZJSettings& settings, const std::shared_ptr<KZJOverlay>& overlay);

}  // namespace engine
