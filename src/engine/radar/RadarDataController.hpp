#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/radar/RadarData.hpp"
#include "engine/radar/RadarMetaDataObject.hpp"
#include "engine/radar/RadarMetaDataSource.hpp"
#include "engine/radar/RadarSite.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/foundation/OperationQueue.hpp"
#include "platform/foundation/Result.hpp"

namespace engine {

class KZJDataProviderProtocol;
class KZJEngineContext;

/// What the site-data controller tells its owner (the sweeping-radar manager).
class RadarDataUpdateProtocol {
public:
    virtual ~RadarDataUpdateProtocol() = default;
    /// The chosen product or tilt changed (on the controller's settings queue).
    virtual void settingsDidChange(std::optional<RadarMetaDataObject> scan) = 0;
    /// The scan list changed (on the thread that posted "dataProviderWasUpdated").
    virtual void metadataDidChange() = 0;
    /// A newer scan of the shown tilt exists (same thread).
    virtual void dataDidChange() = 0;
};

/// Keeps one radar site's scan list and the chosen scan, requests scans from the tile
/// service's radar layer of the site and follows the service's updates. Every operation
/// is safe on any thread (downloads run on worker threads).
class RadarDataController : public std::enable_shared_from_this<RadarDataController> {
public:
    struct Environment {
        std::function<std::shared_ptr<KZJDataProviderProtocol>(int type)> providerForType;
        /// Synchronous GET with error reporting.
        RadarMetaDataSource::Request request;
        /// An engine's own: its registry and connection manager, reached while the
        /// context lives (then nothing is found and nothing fetched).
        static Environment forContext(const std::shared_ptr<KZJEngineContext>& context);
    };

    static std::shared_ptr<RadarDataController> create(Environment environment);
    ~RadarDataController();
    RadarDataController(const RadarDataController&) = delete;
    RadarDataController& operator=(const RadarDataController&) = delete;

    /// Chooses the site (none: no site): its provider, no scan list, no current scan.
    void setRadarObject(std::optional<RadarSite> site);
    std::optional<RadarSite> radarObject() const;
    /// The site code; none without a site.
    std::optional<std::string> radarSite() const;

    /// Reads the scan list and chooses the current scan: the highest tilt not above the
    /// one shown before (the lowest at first). False, keeping the earlier list and scan,
    /// when no list can be read.
    bool updateRadarMetaData();
    std::optional<std::vector<RadarMetaDataObject>> radarMetaDataArray() const;
    /// The scans offering `type`, in list order (the list is read first when there is
    /// none); none when no list can be read.
    std::optional<std::vector<RadarMetaDataObject>> metaDataObjectsForDataType(int type);
    std::optional<std::vector<RadarMetaDataObject>> metaDataObjectsForCurrentDataType();

    /// Whether the chosen site's radar layer is known to have no frames: its overlay names no
    /// provider, or the provider has read the tile service's description and lists no
    /// version for the layer, so no request for the site can be made until it does.
    bool radarLayerHasNoVersions() const;

    /// The scan document's bytes, or why they could not be had ("RadarScan" error 4: no scan
    /// list, no scan, no address, a failed request or an empty reply).
    platform::Result<std::string> radarDataJSONForCurrentMetaDataObject();
    platform::Result<std::string> radarDataJSONForMetaDataObject(const std::optional<RadarMetaDataObject>& scan);
    static platform::Result<std::shared_ptr<RadarData>> parseRadarDataJSON(std::string_view bytes);
    /// The scan read from a fetch's outcome, or the first failure of the two.
    static platform::Result<std::shared_ptr<RadarData>> parseRadarDataReply(const platform::Result<std::string>& bytes);

    std::optional<RadarMetaDataObject> currentMetaDataObject() const;
    int currentDataType() const;
    void setCurrentDataType(int type);
    void setNewCurrentMetaDataObject(const RadarMetaDataObject& scan);

    /// "dataProviderWasUpdated": reads the list again and tells the delegate what changed.
    void dataProviderUpdated();

    void setUpdateDelegate(std::weak_ptr<RadarDataUpdateProtocol> delegate);
    std::shared_ptr<RadarDataUpdateProtocol> updateDelegate() const;

private:
    explicit RadarDataController(Environment environment);
    // Called with mutex_ held.
    std::string radarLayerURL(std::string* newestVersion);
    bool updateRadarMetaDataLocked();
    void queueSettingsDidChange();

    Environment environment_;
    /// Guards the members below it, over the scan list's fetch too (one fetch at a time);
    /// never held while the delegate is told.
    mutable std::mutex mutex_;
    std::optional<RadarSite> radarObject_;
    std::shared_ptr<KZJDataProviderProtocol> dataProvider_;
    std::optional<std::vector<RadarMetaDataObject>> list_;
    std::optional<RadarMetaDataObject> current_;
    int currentDataType_ = kRadarDataTypeReflectivity;
    std::weak_ptr<RadarDataUpdateProtocol> updateDelegate_;
    platform::OperationQueue settingsUpdateQueue_{"radar settings", 1};
    platform::ObserverToken providerUpdated_;
};

}  // namespace engine
