#pragma once

#include <memory>
#include <vector>

#include "engine/geodata/overlay/KZJGeoOverlaysDataSource.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/ui/ViewController.hpp"

namespace platform::map {
class MapView;
}

namespace engine {

class KZJGeoOverlayView;
class KZJMapSettingsProtocol;
class KZJOverlay;
class KZJSettings;
class RadarSiteSelector;

/// Switches the geo overlays of one map on and off as the engine announces overlay changes,
/// and moves the objects of every active overlay into the geo overlay view. It owns the
/// overlays data source, which starts the loads. Every handler runs on the main thread: the
/// notifications that load threads post (a manager's refresh, the data source's view update)
/// are delivered there, so the view and the overlays are only touched where the UI lives.
class KZJGeoOverlayViewController : public platform::ui::ViewController {
public:
    /// `settings` (the engine's overlays) must outlive the controller.
    KZJGeoOverlayViewController(KZJSettings& settings, KZJGeoOverlaysDataSource::Environment environment);
    ~KZJGeoOverlayViewController() override;

    std::shared_ptr<KZJGeoOverlayView> geoOverlayView();
    /// The map the features are drawn over and whose zoom level they follow.
    void setMapView(std::shared_ptr<platform::map::MapView> map, std::weak_ptr<KZJMapSettingsProtocol> mapSettings);

    void loadView() override;
    void viewDidLoad() override;

    KZJGeoOverlaysDataSource* dataSource() const { return dataSource_.get(); }
    /// The map's sweeping radar, which a tap on a radar site asks to show that site.
    void setRadarSiteSelector(std::shared_ptr<RadarSiteSelector> selector);

    void switchLooping(bool looping);
    void updateOverlay(const std::shared_ptr<KZJOverlay>& overlay);
    void updateOverlays();
    void updateGeoView();
    void updateGeoViewForOverlay(const std::shared_ptr<KZJOverlay>& overlay);
    void addObjectsForOverlay(const std::shared_ptr<KZJOverlay>& overlay);
    void removeObjectsForOverlay(const std::shared_ptr<KZJOverlay>& overlay);
    void activateOverlay(const std::shared_ptr<KZJOverlay>& overlay);
    void deactivateOverlay(const std::shared_ptr<KZJOverlay>& overlay);

private:
    void postRedraw();
    void clearClassOfManager(const std::shared_ptr<KZJOverlay>& overlay);
    void attachRadarSiteSelector();

    KZJSettings& settings_;
    KZJGeoOverlaysDataSource::Environment environment_;
    std::unique_ptr<KZJGeoOverlaysDataSource> dataSource_;
    std::vector<platform::ObserverToken> observers_;
    std::shared_ptr<RadarSiteSelector> radarSiteSelector_;
};

}  // namespace engine
