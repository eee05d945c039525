#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/radar/KZJRadarDataDownloadOperation.hpp"
#include "engine/radar/RadarDataController.hpp"
#include "engine/radar/RadarSite.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/foundation/OperationQueue.hpp"

namespace platform::map {
class Overlay;
class OverlayView;
}  // namespace platform::map

namespace platform::ui {
class AlertView;
}  // namespace platform::ui

namespace engine {

class KZJMapView;
class RadarOverlay;
class RadarOverlayView;

/// Hears of the sweeping radar's changes (every callback optional), on the thread of the
/// event: a download's thread, the settings queue or a notification's thread.
class RadarUpdateProtocol {
public:
    virtual ~RadarUpdateProtocol() = default;
    virtual void radarWillChange(const RadarSite&) {}
    virtual void radarDidChange() {}
    virtual void radarChangeCanceled(const RadarSite&) {}
    virtual void radarDataDidUpdate() {}
    virtual void radarSettingsWillUpdate() {}
    virtual void radarSettingsDidUpdate() {}
};

/// Shows one radar site's latest scan as a turning sweep over a map: downloads the scan
/// (each new site cancelling the download before it), puts the radar overlay on the map,
/// hands scans to its view, zooms to the site when the settings ask for it, and keeps the
/// sweep fresh when the tile service updates. `displayRadar` is the one call a site
/// selection (the radar-site feature family) needs; `removeRadar` takes it away.
///
/// Map and view work runs on the main thread: what arrives on download threads is handed
/// over with `dispatchMain`, so nothing races the frame loop or the map.
class KZJSweepingRadarManager : public RadarDataDownloadProtocol,
                                public RadarDataUpdateProtocol,
                                public std::enable_shared_from_this<KZJSweepingRadarManager> {
public:
    /// Registers the notifications; `controller` reads the sites' scans (the map's engine's).
    static std::shared_ptr<KZJSweepingRadarManager> create(std::shared_ptr<KZJMapView> mapView,
                                                           std::shared_ptr<RadarDataController> controller);
    ~KZJSweepingRadarManager() override;

    /// Shows `site`: nothing when it is the site shown; otherwise a download replaces any
    /// running one.
    void displayRadar(const RadarSite& site);
    void removeRadar();
    void removeRadarOverlay();
    /// The view of this manager's radar overlay (the map view controller's answer for it);
    /// null for any other overlay.
    std::shared_ptr<platform::map::OverlayView> viewForOverlay(const std::shared_ptr<platform::map::Overlay>& overlay);
    bool isRadarOverlay(const platform::map::Overlay& overlay) const;
    void updateScreenPosition();
    void setRadarOverlayVisibility(bool visible);
    void updateRadarTransparency();

    void addUpdateDelegate(const std::shared_ptr<RadarUpdateProtocol>& delegate);
    void removeUpdateDelegate(const RadarUpdateProtocol* delegate);
    void clearUpdateDelegatesArray();

    void tabWillChange(int index);
    void tabDidChange(int index);
    void orientationWasChanged();
    void onMapChangeBegan();
    void onMapChangeEnded();
    void pauseRadarAnimation();
    void resumeRadarAnimation();
    void tryResumeAnimation();

    const std::shared_ptr<KZJMapView> mapView() const { return mapView_.lock(); }
    std::optional<std::string> selectedRadarID() const;
    const std::shared_ptr<RadarDataController>& radarDataController() const { return radarDataController_; }
    const std::shared_ptr<RadarOverlay>& radarOverlay() const { return radarOverlay_; }
    const std::shared_ptr<RadarOverlayView>& radarOverlayView() const { return radarOverlayView_; }

    // RadarDataDownloadProtocol (download threads).
    void downloadStarted(const RadarSite& site) override;
    void downloadFinished(const RadarSite& site, platform::Result<std::shared_ptr<RadarData>> data) override;
    void downloadCanceled(const RadarSite& site) override;
    // RadarDataUpdateProtocol.
    void settingsDidChange(std::optional<RadarMetaDataObject> scan) override;
    void metadataDidChange() override;
    void dataDidChange() override;

private:
    KZJSweepingRadarManager(std::shared_ptr<KZJMapView> mapView, std::shared_ptr<RadarDataController> controller);
    void registerNotifications();
    std::vector<std::shared_ptr<RadarUpdateProtocol>> delegates() const;
    template <class F>
    void tellDelegates(F&& f) const {
        for (const auto& d : delegates()) f(*d);
    }
    void showScan(const RadarSite& site, std::shared_ptr<const RadarData> data);
    /// Main thread: the alert saying the site's radar has no data, unless one is up.
    void showRadarUnavailable(const RadarSite& site);
    void setVisibilityOnMain(bool visible);

    std::weak_ptr<KZJMapView> mapView_;
    std::shared_ptr<RadarDataController> radarDataController_;
    std::shared_ptr<RadarOverlay> radarOverlay_;
    std::shared_ptr<RadarOverlayView> radarOverlayView_;
    mutable std::mutex mutex_;  // the delegates, the selected site and the flags
    std::vector<std::weak_ptr<RadarUpdateProtocol>> updateDelegates_;
    std::optional<std::string> selectedRadarID_;
    // The site of the newest download, so a late scan of an earlier one is dropped without
    // asking the data controller (whose lock a refresh may hold across a request).
    std::optional<RadarSite> requestedSite_;
    int tabType_ = 0;
    bool mapIsChanging_ = false;
    bool calloutIsActive_ = false;
    std::vector<platform::ObserverToken> observers_;
    std::weak_ptr<platform::ui::AlertView> unavailableAlert_;  // main thread
    platform::OperationQueue operationQueue_{"sweeping radar downloads", 1};
};

}  // namespace engine
