#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/datasources/KZJDataProviderProtocol.hpp"
#include "engine/geodata/managers/KZJLoadGeoObjectOperation.hpp"
#include "engine/geodata/objects/GeoObject.hpp"
#include "platform/foundation/CopyableValues.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/foundation/OperationQueue.hpp"
#include "platform/foundation/Result.hpp"

namespace platform::net {
class HttpClient;
}

namespace engine {

class KZJEngineContext;
class KZJGeoObjectManager;
class KZJMapSettingsProtocol;
class KZJOverlay;
class KZJSettings;

/// The register of the geo overlays that are switched on and of the manager that loads each
/// of them (one per overlay, made on first need from the overlay's data type by the family
/// table, kept for the data source's life; an overlay refused one is refused once). It queues the managers' loads (one
/// queued or running per manager), decides what to load again when the tile service publishes new versions or the map
/// was refreshed, and answers the objects of an overlay for a zoom level.
///
/// A manager whose load failed (a download error, an error page, a document it cannot read)
/// is asked again at most once per refresh interval of its overlay: refreshes asked for
/// meanwhile (the providers' reload after an error page, new versions, map refreshes, a moved
/// centre) become one load at the interval's end.
///
/// Loads are queued on the main thread, which takes everything a load reads there: the
/// feature address (the provider builds it from the overlay's configuration, selection,
/// parameters and the map's region, and stamps the version on the overlay), a copy of the
/// overlay and the settings snapshot (`GeoLoadRequest`). A load's result comes back to the
/// main loop, where its manager applies it, or drops it when a newer load of another address
/// or other parameters was asked for meanwhile; that one is queued next. Notifications posted
/// on other threads (the provider's new versions) are handled on the main thread.
///
/// The active overlays are under the data source's lock, held only to read or change the
/// list (the refreshes walk a copy); the managers' table has a lock of its own.
class KZJGeoOverlaysDataSource {
public:
    /// What the data source reads of the engine: an engine context's (`forContext`, which
    /// the functions keep alive).
    struct Environment {
        std::function<bool()> isConnectionEnabled;
        std::function<bool()> isOfflineMode;
        KZJLoadGeoObjectOperation::ProviderForType providerForType;
        /// Reloads every provider ("UpdateGeoDataSource"); none: nothing is reloaded.
        std::function<void()> reloadAllData;
        /// The manager of an overlay; null when its data type has no family, an error (the
        /// line to log) when the overlay's configuration is incomplete.
        std::function<platform::Result<std::shared_ptr<KZJGeoObjectManager>>(const std::shared_ptr<KZJOverlay>&)>
            createManager;
        /// The client the callout cells fetch details with; null: they fetch nothing.
        std::shared_ptr<platform::net::HttpClient> http;
        static Environment forContext(const std::shared_ptr<KZJEngineContext>& context);
    };

    /// Hears the engine notifications posted from `settings` (its engine context's, which
    /// outlive it) and posts its own from them.
    KZJGeoOverlaysDataSource(const KZJSettings& settings, Environment environment);
    ~KZJGeoOverlaysDataSource();
    KZJGeoOverlaysDataSource(const KZJGeoOverlaysDataSource&) = delete;
    KZJGeoOverlaysDataSource& operator=(const KZJGeoOverlaysDataSource&) = delete;

    /// The map whose zoom level the loads and the declutter levels follow; read on the main
    /// thread and remembered for the load threads.
    void setMapSettings(std::weak_ptr<KZJMapSettingsProtocol> map);
    int mapZoomLevel();

    void addOverlay(const std::shared_ptr<KZJOverlay>& overlay);
    void removeOverlay(const std::shared_ptr<KZJOverlay>& overlay);
    bool containsActiveOverlay(const std::shared_ptr<KZJOverlay>& overlay) const;
    std::vector<std::shared_ptr<KZJOverlay>> activeOverlays() const;

    std::shared_ptr<KZJGeoObjectManager> objectManagerForOverlay(const std::shared_ptr<KZJOverlay>& overlay);
    std::shared_ptr<KZJGeoObjectManager> createObjectManagerForOverlay(const std::shared_ptr<KZJOverlay>& overlay);
    /// The overlay's objects at `zoom`: its declutter levels up to the zoom when it has
    /// decluttering, else all its objects; none without a manager (or a declutter result),
    /// and none of a decluttered overlay while the engine is in offline mode.
    /// Call it holding the manager's lock.
    std::optional<GeoObjectList> objectsForOverlay(const std::shared_ptr<KZJOverlay>& overlay, int zoom);
    void refreshGeoObjectsForOverlay(const std::shared_ptr<KZJOverlay>& overlay);

    static bool supportsOfflineModeForDataType(std::int32_t type);
    bool serverSupportsDeclutteringForDataType(std::int32_t type);
    bool hasZoomChanged();

    void updateDataSource();
    void dataProviderWasUpdated();
    void mapViewWasRefreshed();
    void forceDataRefresh(const std::shared_ptr<KZJOverlay>& overlay);

    /// Waits for the queued loads; on the main thread also until their results are applied
    /// and the loads they made way for are done (tests).
    void waitUntilAllLoadsAreFinished();

private:
    /// The address a load of `overlay` asks for now; none when its provider is not ready or
    /// has no data for it; an error when the provider cannot build one.
    KZJDataProviderProtocol::UrlResult loadAddress(KZJOverlay& overlay);
    void queueLoad(const std::shared_ptr<KZJGeoObjectManager>& manager, GeoLoadRequest request);
    /// Whether the manager's last load failed within its refresh interval: then one refresh of
    /// its overlay waits for the interval's end (whatever was asked for meanwhile, it asks
    /// for the overlay as it is then), and nothing is queued now.
    bool deferWhileBackingOff(const std::shared_ptr<KZJGeoObjectManager>& manager);
    /// The download of `url` a load queued now shares: the open one of the loads queued
    /// before it, else a new one.
    std::shared_ptr<GeoSharedDownload> sharedDownload(const std::string& url);
    /// Runs `task` now on the main thread, else posts it there (dropped once the data source
    /// is gone).
    void onMainThread(std::function<void()> task);
    bool isAnyLoadBusy();

    const KZJSettings& settings_;
    Environment environment_;
    /// Expires with the data source: tasks posted to the main loop check it there.
    std::shared_ptr<char> lifetime_ = std::make_shared<char>();
    mutable std::mutex mutex_;  // the active overlays' lock
    std::vector<std::shared_ptr<KZJOverlay>> activeOverlays_;
    std::mutex managersMutex_;
    std::map<std::string, std::shared_ptr<KZJGeoObjectManager>> geoObjectManagers_;
    /// By address; main thread only. Closed ones are dropped as loads are queued.
    std::map<std::string, std::shared_ptr<GeoSharedDownload>> downloads_;
    /// Overlays refused a manager, held so that no later overlay takes over the address.
    std::set<std::shared_ptr<KZJOverlay>> overlaysWithoutManager_;
    /// Managers whose refresh waits for the end of their back-off; main thread only.
    std::set<std::shared_ptr<KZJGeoObjectManager>> deferredRefreshes_;
    platform::OperationQueue geoOperations_{"geo overlay loads", 4};
    platform::Locked<std::weak_ptr<KZJMapSettingsProtocol>> map_;
    std::atomic<int> zoomLevel_{0};
    std::atomic<int> recentMapZoomLevel_{0};
    std::vector<platform::ObserverToken> observers_;
};

}  // namespace engine
