#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "engine/geodata/drawing/RadarSiteSelector.hpp"
#include "engine/radar/KZJSweepingRadarManager.hpp"

namespace engine {

/// The radar-site overlay's view of a map's sweeping radar manager: a tap on a site becomes
/// `displayRadar`, and the manager's update callbacks reach the site drawer. Made by the
/// sweeping radar accessory and handed to its map's geo overlay controller.
class KZJSweepingRadarSiteSelector : public RadarSiteSelector,
                                     public RadarUpdateProtocol,
                                     public std::enable_shared_from_this<KZJSweepingRadarSiteSelector> {
public:
    /// Joins the manager's update delegates.
    static std::shared_ptr<KZJSweepingRadarSiteSelector> create(
        const std::shared_ptr<KZJSweepingRadarManager>& manager);

    void displayRadar(const std::string& radarID, const std::string& radarSite,
                      platform::map::LocationCoordinate2D coordinate) override;
    std::optional<std::string> selectedRadarID() const override;
    void removeRadar() override;
    void addListener(const std::shared_ptr<RadarSiteListener>& listener) override;
    void removeListener(const RadarSiteListener* listener) override;

    void radarWillChange(const RadarSite& site) override;
    void radarDidChange() override;
    void radarChangeCanceled(const RadarSite& site) override;
    void radarSettingsWillUpdate() override;
    void radarSettingsDidUpdate() override;

private:
    explicit KZJSweepingRadarSiteSelector(std::weak_ptr<KZJSweepingRadarManager> manager)
        : manager_(std::move(manager)) {}
    std::vector<std::shared_ptr<RadarSiteListener>> listeners() const;

    std::weak_ptr<KZJSweepingRadarManager> manager_;
    mutable std::mutex mutex_;
    std::vector<std::weak_ptr<RadarSiteListener>> listeners_;
};

}  // namespace engine
