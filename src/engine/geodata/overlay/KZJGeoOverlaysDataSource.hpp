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
#include "platform/foundation/RunLoop.hpp"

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
/// is held back from the loads nobody asked for (`KZJGeoObjectManager::retryHold`): the
/// refreshes asked for meanwhile (the providers' reload after an error page, new versions, a
/// map refresh of the same area) become one load at the hold's end, which grows with each
/// failure in a row up to the overlay's refresh interval. What a user asks for loads at once
/// (`GeoLoadCause`), one load of a manager in flight as always.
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
/// Why a load of an overlay is asked for: a user's action goes past a failed overlay's
/// back-off, anything else waits for its end.
enum class GeoLoadCause {
    /// New versions, the providers' reload, the end of a back-off.
    Automatic,
    /// The overlay switched on, a forced refresh ("GeoObjectForceRefresh": its place, radius
    /// or selection changed).
    User,
    /// The map was refreshed after a move or zoom: the user's when the overlay's address
    /// changed with it (an area whose objects are not loaded), else automatic.
    MapRefresh,
};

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
    void refreshGeoObjectsForOverlay(const std::shared_ptr<KZJOverlay>& overlay,
                                     GeoLoadCause cause = GeoLoadCause::Automatic);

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
    /// Whether the manager's back-off holds now: then one refresh of its overlay waits for the
    /// hold's end (whatever was asked for meanwhile, it asks for the overlay as it is then),
    /// and nothing is queued now.
    bool deferWhileBackingOff(const std::shared_ptr<KZJGeoObjectManager>& manager);
    /// Drops the refresh waiting for the manager's back-off: a load a user asked for is queued
    /// and asks for the overlay as it is now.
    void cancelDeferredRefresh(const std::shared_ptr<KZJGeoObjectManager>& manager);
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
    /// Managers whose refresh waits for the end of their back-off, with its timer; main
    /// thread only.
    std::map<std::shared_ptr<KZJGeoObjectManager>, platform::TimerId> deferredRefreshes_;
    platform::OperationQueue geoOperations_{"geo overlay loads", 4};
    platform::Locked<std::weak_ptr<KZJMapSettingsProtocol>> map_;
    std::atomic<int> zoomLevel_{0};
    std::atomic<int> recentMapZoomLevel_{0};
    std::vector<platform::ObserverToken> observers_;
};

}  // namespace engine
