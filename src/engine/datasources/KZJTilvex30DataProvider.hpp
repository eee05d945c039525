#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/datasources/KZJDataProviderProtocol.hpp"
#include "engine/datasources/KZJTilvex30DataSource.hpp"
#include "platform/foundation/Json.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/foundation/OperationQueue.hpp"
#include "platform/foundation/Result.hpp"
#include "platform/foundation/RunLoop.hpp"

namespace platform {
struct Error;
}

namespace engine {

class KZJConnectionManager;
class KZJSettings;

/// The engine's client of the weather vendor's tile service. It reads settings.json (the
/// layers the account may use, their zoom limits) and capability.json (the URL template,
/// the servers, the frames of each layer), re-reads capability.json every 60 s while the
/// app is active, and answers tile URLs, feature URLs, frame versions and zoom limits.
/// "dataProviderWasUpdated" (object: this provider) follows every capability document, on
/// the thread that read it. State is guarded by the provider's own mutex; requests and
/// parsing run outside it.
class KZJTilvex30DataProvider : public KZJDataProviderProtocol,
                                public std::enable_shared_from_this<KZJTilvex30DataProvider> {
public:
    static constexpr double kPollingInterval = 60.0;
    enum : int { kSettingsJSON = 0, kCapabilityJSON = 1 };

    /// The map view's region: centre and spans in degrees.
    struct MapRegion {
        double latitude = 0, longitude = 0, latitudeSpan = 0, longitudeSpan = 0;
    };
    using MapRegionQuery = std::function<std::optional<MapRegion>()>;
    struct GeoBound {
        double left = 0, right = 0, top = 0, bottom = 0;
    };

    /// Reads `settings` and sends through `connection`; both must outlive the provider's work:
    /// whoever owns them calls `stop` before they go, since others (tile loads, facades) may
    /// hold the provider longer.
    KZJTilvex30DataProvider(const KZJSettings& settings, KZJConnectionManager& connection);
    ~KZJTilvex30DataProvider() override;

    /// Starts the first settings update in the background and watches app activation.
    void start();
    /// Ends the provider's work for good: cancels the fetch under way and waits for the update
    /// running, drops the queued ones, the polling timer, the observers and the region query.
    /// Afterwards it queues nothing and answers no layer, so a holder that outlives the
    /// settings and the connection manager never reaches them. Not from its own updates.
    void stop();

    void reloadAllData() override;
    bool supportsZoomLevel(int) override { return true; }
    platform::Result<std::string> urlForRouteWithWaypoints(const std::vector<Waypoint>& waypoints, int maxRoutes,
                                                           double departure, double arrival, bool metricUnits) override;
    UrlResult urlForLayer(const std::string& layerId, const KZJTilePosition& position,
                          const std::string& version) override;
    std::vector<std::string> versionsForLayer(const std::string& layerId) override;
    int maxZoomForLayer(const std::string& layerId) override;
    UrlResult urlForOverlay(KZJOverlay& overlay, int zoom) override;
    bool isLayerSupported(const KZJLayer& layer) override;
    bool isOverlaySupported(const KZJOverlay& overlay) override;
    bool isReady() override { return isReady_; }

    void updateSettingsJSON();
    void updateCapabilityJSON();
    void updateSettingsJSONInBackground();
    void updateCapabilityJSONInBackground();
    void updateJSONOfType(int type);
    /// The document as downloaded, or the refusal of a list past the bound that ended it.
    void parseJSONData(const platform::Result<std::string>& data, int type);
    void parseSettingsJSON(const platform::Result<platform::Json>& parsed, std::string_view data);
    void parseCapabilityJSON(const platform::Result<platform::Json>& parsed, std::string_view data);
    void invalidatePollingTimer();
    void schedulePollingForSettingsJSON();
    void schedulePollingForCapabilityJSON();
    void schedulePolling(std::function<void()> update);
    /// Whether a re-poll is pending on the main run loop.
    bool isPollingScheduled() const;
    void applicationWillResignActive();
    void applicationDidBecomeActive();

    /// The next server name for "{s}", round robin; nothing without servers.
    std::optional<std::string> serverNumber();
    void replacePlaceholdersInString(std::string& text, const KZJTilePosition& position);
    std::shared_ptr<const KZJTilvex30DataSource> dataSourceForLayer(const std::string& layerId);
    /// Installed by the map view; without it the current box is all zeros.
    void setMapRegionQuery(MapRegionQuery query);
    GeoBound currentGeoBound() const;
    GeoBound worldBoundingBox() const;
    static bool isWorldBound(int dataType);
    std::string urlByAppendingCurrentGeoBoundsToURLString(const std::string& url, int dataType, int zoom) const;

    /// Waits for the background updates queued so far (tests and shutdown).
    void waitUntilUpdatesFinished();

protected:
    /// Hooks for a provider that reports the documents it kept (the service's own provider
    /// reports nothing beyond its notifications): each runs under the provider's lock, right
    /// after a settings or capability document's layers were kept; never for a document that
    /// was refused or had no layers.
    virtual void reportParsedSettings() {}
    virtual void reportParsedCapability() {}

private:
    std::vector<platform::Json> keptSettingsEntries(const platform::Json& layers) const;
    bool sweepRuleIsOn() const;
    /// Posts "TilvexServerError" carrying `message` and `cause` (the refusal or the
    /// parse failure) in its user information, so the facade's report keeps what happened.
    void reportError(const std::string& message, const platform::Error& cause) const;

    // Called with mutex_ held.
    std::shared_ptr<const KZJTilvex30DataSource> dataSourceForLayerLocked(const std::string& layerId);
    std::vector<std::string> versionsForLayerLocked(const std::string& layerId);

    const KZJSettings& settings_;
    KZJConnectionManager& connection_;
    /// Guards the documents' lists, the servers, the polling timer and the region query. Not
    /// held while the region query, the network or the notification centre is called; the
    /// subclass hooks run under it.
    mutable std::mutex mutex_;
    std::atomic<bool> isReady_{false};
    /// The settings document was not asked for while the connection manager was off.
    std::atomic<bool> settingsWaitForConnection_{false};
    std::map<std::string, std::shared_ptr<const KZJTilvex30DataSource>> dataSources_;
    std::vector<platform::Json> layersSettingsJSON_;
    std::vector<platform::Json> layersCapabilityJSON_;
    std::string uri_;
    std::vector<std::string> s_;
    std::size_t cacheModifierIndex_ = 0;
    platform::TimerId pollingTimer_ = 0;
    /// False once stopped; timers and queued updates check it before they touch the provider.
    std::shared_ptr<std::atomic<bool>> alive_ = std::make_shared<std::atomic<bool>>(true);
    /// Set by `stop`: ends the fetch a running update is blocked in.
    std::shared_ptr<std::atomic<bool>> fetchCancelled_ = std::make_shared<std::atomic<bool>>(false);
    MapRegionQuery mapRegionQuery_;
    platform::OperationQueue updateQueue_{"KZJTilvex30DataProvider updates", 1};
    platform::ObserverToken resignActive_;
    platform::ObserverToken becomeActive_;
    platform::ObserverToken connectionOn_;
};

inline constexpr char kApplicationWillResignActiveNotification[] = "UIApplicationWillResignActiveNotification";
inline constexpr char kApplicationDidBecomeActiveNotification[] = "UIApplicationDidBecomeActiveNotification";

}  // namespace engine
