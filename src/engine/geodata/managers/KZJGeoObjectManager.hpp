#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/foundation/util/RetryHold.hpp"
#include "engine/geodata/managers/GeoFamilyTable.hpp"
#include "engine/geodata/managers/GeoLoadRequest.hpp"
#include "engine/geodata/managers/KZJLock.hpp"
#include "engine/geodata/objects/GeoObject.hpp"
#include "platform/foundation/Clock.hpp"
#include "platform/foundation/Result.hpp"

namespace platform {
class DateFormatter;
}
namespace platform::net {
class HttpClient;
}

namespace engine {

/// The error domain of an overlay whose configuration its geo family cannot read.
inline constexpr char kGeoFamilyErrorDomain[] = "GeoFamily";
inline constexpr long kGeoFamilyMisconfigured = 1;
/// Decluttering asked of an overlay without objects, or of a family that is never decluttered.
inline constexpr long kGeoFamilyDeclutterAborted = 2;

/// The error domain of a feature document a manager cannot read, and its codes. A failure of
/// the XML parser underneath, where there is one, travels as the error's underlying error.
inline constexpr char kGeoDocumentErrorDomain[] = "GeoDocument";
enum GeoDocumentError : long {
    kGeoDocumentEmpty = 1,       ///< no bytes at all
    kGeoDocumentErrorPage = 2,   ///< an HTML error page of the service instead of features
    kGeoDocumentWrongRoot = 3,   ///< well-formed, but not a collection of the family's features
    kGeoDocumentMalformed = 4,   ///< not XML, truncated or malformed
    kGeoDocumentHttpStatus = 5,  ///< the service answered with a status other than 200
    kGeoDocumentCancelled = 6,   ///< the load was cancelled while downloading
    kGeoDocumentNoClient = 7,    ///< the manager was given no HTTP client to download with
};

class GeoDecluttering;
class GeoObjectParsingContext;
class GmlElement;
class KZJAreaObjectManager;
class KZJOverlay;
class ConnectionManagerRequestConstructor;
class KZJSettings;
struct KZJSettingsSnapshot;

/// The objects of a document being read, kept in `compareToObject` order as blocks of a few
/// hundred: the halving probes the same indices as over one vector (so equal objects land
/// where they always did), but an insertion moves one block instead of every object after it,
/// which made a document of 10k point features quadratic.
///
/// Objects of a class that orders by a key (`GeoObject::ordersByKey`) arriving at an empty list
/// are only collected (`defer`) and sorted once, when the list is next looked into: over a key
/// order the halving puts each object before the equal ones already there, which is where a
/// stable sort of the objects in reverse arrival order puts it, so the order is the same
/// without a probe or a move per object.
class SortedGeoObjectBlocks {
public:
    std::size_t size() const { return size_ + deferred_.size(); }
    GeoObject& operator[](std::size_t index) const;
    void insert(std::size_t index, std::shared_ptr<GeoObject> object);
    /// Takes `object` to be placed by the sort described above: false (and `object` left as
    /// it is) unless the list holds nothing but deferred objects of its class and the class
    /// orders by a key.
    bool defer(std::shared_ptr<GeoObject>& object);
    /// All objects in order, leaving this empty.
    GeoObjectList take();

private:
    static constexpr std::size_t kMaxBlock = 512;
    /// Sorts the deferred objects into the blocks (only deferred objects are ever sorted, so
    /// the blocks are empty then). Looking into the list does it, hence the mutable members.
    void settle() const;

    mutable std::vector<GeoObjectList> blocks_;
    mutable std::vector<std::size_t>
        starts_;  // by block: the index of its first object, so a probe halves to its block
    mutable std::size_t size_ = 0;
    mutable GeoObjectList deferred_;
};

/// Loads, reads, keeps and declutters the features of one overlay. A load is queued on the
/// main thread with a `GeoLoadRequest` (`makeLoadRequest`, then `beginLoad`); the load thread
/// runs `load` over that request alone: the document is downloaded (or read from the app's
/// "gml" resource named by the overlay), read feature by feature into a new list (point
/// families sorted by `compareToObject`) and decluttered, touching none of the kept objects.
/// Back on the main thread `finishLoad` swaps the result in under the manager's lock and
/// announces it with "geoDataManagerDidRefreshByOverlayNotification" (object: the overlay,
/// sender: the manager), unless a newer load was queued meanwhile: then the result is stale
/// and dropped. A failed download or a document that is not a whole, well-formed collection
/// leaves the previous objects in place. One load of a manager runs at a time; a newer one
/// asked for meanwhile waits as the pending load (`setPendingLoad`, `takePendingLoad`).
///
/// A family's data type, name, date format and parser object come from its `GeoFamily`;
/// family managers with behaviour of their own override the hooks. Make them with
/// `create<Manager>(overlay)` or through their family (`GeoFamily::create`).
class KZJGeoObjectManager : public std::enable_shared_from_this<KZJGeoObjectManager> {
public:
    /// The download's limits: a feature document larger than this (decoded), or slower, is a
    /// failure. The densest feeds (a nation's warning polygons, a day of lightning strikes)
    /// are a few megabytes; several overlays load at once, and each document's tree costs
    /// up to eight times its size, so a cap of 32 MB let a hostile service take 300 MB.
    static constexpr double kDownloadTimeoutSeconds = 30;
    static constexpr std::size_t kMaxDocumentBytes = 8u << 20;

    /// A manager of a class of its own, of the family that names that class (none for a
    /// class no family names: such a manager answers the base's values).
    template <typename Manager>
    static std::shared_ptr<Manager> create(std::shared_ptr<KZJOverlay> overlay) {
        // The base readers serve many families: which one is for the family to say.
        static_assert(!std::is_same_v<Manager, KZJGeoObjectManager> && !std::is_same_v<Manager, KZJAreaObjectManager>,
                      "make a family read by a base manager through its family (GeoFamily::create)");
        return create<Manager>(geoFamilyForManager(typeid(Manager)), std::move(overlay));
    }
    /// A manager of `family` (null: of none).
    template <typename Manager>
    static std::shared_ptr<Manager> create(const GeoFamily* family, std::shared_ptr<KZJOverlay> overlay) {
        std::shared_ptr<Manager> manager(new Manager(std::move(overlay)));
        manager->family_ = family;
        manager->initWithOverlay();
        return manager;
    }
    virtual ~KZJGeoObjectManager();
    KZJGeoObjectManager(const KZJGeoObjectManager&) = delete;
    KZJGeoObjectManager& operator=(const KZJGeoObjectManager&) = delete;

    const std::shared_ptr<KZJOverlay>& overlay() const { return overlay_; }
    /// The objects before decluttering (or all of them when decluttering is off). Read it
    /// holding `mutex()`.
    const GeoObjectList& geoObjects() const { return objectsArray_; }
    /// The declutter result; null before the first declutter. Read it holding `mutex()`.
    const std::shared_ptr<GeoDecluttering>& decluttering() const { return decluttering_; }
    KZJLock& mutex() { return *mutex_; }
    /// The address of the last load queued (main thread).
    const std::optional<std::string>& syncUrl() const { return syncUrl_; }
    void setSyncUrl(std::optional<std::string> url) { syncUrl_ = std::move(url); }
    /// Ends a download under way and keeps later loads from starting one, so the owner can
    /// wait for its load threads without waiting on a slow server (any thread).
    void cancelLoads() { cancelled_->store(true); }
    bool isCancelled() const { return cancelled_->load(); }
    /// Whether a load is queued or running (main thread).
    bool isBusy() const { return busy_; }
    /// The back-off of the loads nobody asked for (main thread): each failed load in a row holds
    /// the next automatic one longer, from a few seconds up to the overlay's refresh interval
    /// (its `polling`), so a service that keeps failing is not asked as fast as it answers; a
    /// load that reads its document ends it.
    const RetryHold& retryHold() const { return retryHold_; }
    /// The main run loop's time before which no automatic load is to be queued; none while no
    /// load has failed since the last that read its document (main thread).
    std::optional<platform::Duration> retryNotBefore() const { return retryHold_.notBefore(); }

    // Loads (main thread, but for `load`).
    /// A request for a load of `url` over the overlay, the settings and the objects as they
    /// are now.
    GeoLoadRequest makeLoadRequest(std::optional<std::string> url) const;
    /// Marks the manager busy with `request`, which becomes the newest load; the caller
    /// queues `load` of the returned request. Only while the manager is not busy.
    std::shared_ptr<const GeoLoadRequest> beginLoad(GeoLoadRequest request);
    /// Whether the load queued or running, or the one waiting, loads the same as `request`.
    bool isLoading(const GeoLoadRequest& request) const;
    /// Keeps `request` to be queued once the running load is done; the running load's result
    /// is stale from now on.
    void setPendingLoad(GeoLoadRequest request);
    bool hasPendingLoad() const { return pending_.has_value(); }
    std::optional<GeoLoadRequest> takePendingLoad();
    /// Loads, reads and declutters what `request` asks for (load thread): reads only the
    /// request and the family's hooks, which read the request's overlay and settings.
    virtual GeoLoadResult load(const GeoLoadRequest& request);
    /// Applies a load's result unless a newer load was queued since; the manager is no longer
    /// busy, and a failure, stale or not, holds the next automatic load longer (`retryHold`).
    /// Returns
    /// whether it was applied.
    bool finishLoad(GeoLoadResult result);
    /// `load` and `finishLoad` of a request for the current `syncUrl`, on the calling thread.
    void refreshData();
    /// The name of the element that opens the feature member being read (a copy: the view
    /// controller asks for a parser object on the main thread while a load reads).
    std::string currentElementName() const;

    // The overridable operations, with the base behaviour.
    virtual void reset();
    virtual std::optional<std::string> getLocalStoredData();
    /// The family's data type; 0 without a family.
    std::int32_t currentGeoType() const;
    /// The family's date format; none without one.
    std::optional<std::string> geoObjectDateFormat() const;
    virtual std::unique_ptr<GeoObjectParsingContext> createParsingContext();
    /// A new, empty object of the family's class; null when the family names none.
    virtual std::shared_ptr<GeoObject> createParserObject();
    virtual std::unique_ptr<KZJLock> createMutexInstance();
    virtual bool isCollectionXMLElement(std::string_view name) const;
    virtual void parseGeoObject(GeoObject& object, const GmlElement& element, GeoObjectParsingContext& context);
    /// Called on the load thread for every feature member once its object is read, before
    /// `filterOutParsedObject`: a family that makes one object of several members in a row
    /// collects them here and inserts the result into `objects`.
    virtual void didParseMember(const std::shared_ptr<GeoObject>&, SortedGeoObjectBlocks&) {}
    /// Called once a document is read, before its objects replace the kept ones; `whole`
    /// when it was a whole, well-formed collection (only then are `objects` used).
    virtual void didParseDocument(SortedGeoObjectBlocks&, bool /*whole*/) {}
    virtual bool filterOutParsedObject(const GeoObject&) { return false; }
    virtual void addGeoObject(std::shared_ptr<GeoObject> object);
    /// Sorted insertion by halving [start, end] with `compareToObject`; an answer other than
    /// 1, 0 or -1 drops the object with a log line.
    virtual void insertGeoObject(std::shared_ptr<GeoObject> object, GeoObjectList& array, std::ptrdiff_t start,
                                 std::ptrdiff_t end);
    /// The same insertion into the objects of the document being read; a manager that adds
    /// more than the object overrides both.
    virtual void insertGeoObject(std::shared_ptr<GeoObject> object, SortedGeoObjectBlocks& blocks, std::ptrdiff_t start,
                                 std::ptrdiff_t end);
    virtual void clearGeoObjects();
    virtual void updateGeoObjects(GeoObjectList objects);
    virtual bool isEmpty();
    /// Declutters the kept objects now, when the overlay is on and decluttered (main thread).
    void declutterGeoObjects();
    /// The declutter result's objects of the levels up to `zoom`; none before the first
    /// declutter. Call it holding `mutex()`.
    virtual std::optional<GeoObjectList> getGeoObjectsForZLevel(unsigned zoom);
    /// The document at `url`, or why it could not be had (the failure is logged too).
    virtual platform::Result<std::string> getData(const std::string& url);
    /// The objects of a whole, well-formed document, ready to be handed to the main thread;
    /// for anything else an error of `kGeoDocumentErrorDomain` saying what was wrong (the
    /// kept objects then stay).
    virtual platform::Result<GeoObjectList> readObjects(std::string_view data);
    /// Reads `data` and keeps its objects (tests and tools, on the calling thread); after an
    /// error of `readObjects` the kept objects stay.
    platform::Result<void> parseData(std::string_view data);

    /// The manager's name in log lines: its family's manager class.
    const char* managerName() const;
    /// The family the manager reads; null for a manager made without one.
    const GeoFamily* family() const { return family_; }
    /// Whether the overlay's configuration is complete for this family; else an error
    /// ("GeoFamily" 1) saying what it lacks (for example a warnings overlay without categories
    /// and without a known "dataType" parameter). A manager that fails it is not used (see
    /// `createGeoObjectManager`).
    virtual platform::Result<void> checkConfiguration() const { return {}; }

    /// Where the manager's load requests take the engine's settings: its own engine's
    /// snapshots, set by the data source that makes it before any load starts; the shared
    /// settings' for a manager made without one. `source` must be callable.
    using SettingsSource = std::function<std::shared_ptr<const KZJSettingsSnapshot>()>;
    void setSettingsSource(SettingsSource source) { settingsSource_ = std::move(source); }
    /// Where the manager's downloads take the request hooks (the account's cookie): its own
    /// engine's connection manager, set with the settings source; the shared one's for a
    /// manager made without one. `source` must be callable.
    using RequestHooksSource = std::function<std::shared_ptr<ConnectionManagerRequestConstructor>()>;
    void setRequestHooksSource(RequestHooksSource source) { requestHooksSource_ = std::move(source); }
    /// The settings of the engine context the manager loads for, which outlive it: an error
    /// page makes only that context's providers reload ("UpdateGeoDataSourceNotification"
    /// names them as sender). Set by the data source that makes it; none reloads nothing.
    void setEngineSettings(const KZJSettings* settings) { engineSettings_ = settings; }
    /// The client the manager's downloads go through: its own engine's, set with the settings
    /// source before any load starts. A manager without one downloads nothing.
    void setHttpClient(std::shared_ptr<platform::net::HttpClient> http) { http_ = std::move(http); }
    /// The settings the reading hooks follow: the snapshot of the latest load begun, else the
    /// source's latest.
    std::shared_ptr<const KZJSettingsSnapshot> settingsSnapshot() const;
    /// The overlay the reading hooks follow: the copy of the latest load begun, else the
    /// overlay itself. Written only on the main thread while no load runs, so a load thread
    /// reads it unguarded.
    const KZJOverlay& loadOverlay() const;

protected:
    explicit KZJGeoObjectManager(std::shared_ptr<KZJOverlay> overlay);
    /// The second step of creation, which may call the hooks.
    virtual void initWithOverlay();
    /// Logs "%s: Incorrect GML data file format" and (the start of) the document.
    void logIncorrectFormat(std::string_view data) const;
    /// The error of `kGeoDocumentErrorDomain` with `code` and its fixed description.
    static platform::Error documentError(GeoDocumentError code);
    /// The service answered with an error page: the manager's engine reloads its providers.
    void postErrorPage() const;
    void setCurrentElementName(std::string_view name);
    /// The formatter of the family's dates; null for a family without a date format.
    const platform::DateFormatter* dateFormatter() const { return dateFormatter_.get(); }

private:
    /// `objects` decluttered when the request's overlay is on and decluttered; else none. An
    /// error (`kGeoFamilyDeclutterAborted`, the line to log) when there are no objects or the
    /// family is never decluttered. Without a result, `objects` stay.
    platform::Result<std::shared_ptr<GeoDecluttering>> declutter(GeoObjectList& objects,
                                                                 const KZJOverlay& overlay) const;
    /// `declutter`'s result, its error logged as none.
    std::shared_ptr<GeoDecluttering> declutteredOrLogged(GeoObjectList& objects, const KZJOverlay& overlay) const;
    const GeoFamily* family_ = nullptr;
    mutable std::mutex currentElementMutex_;
    std::string currentElementName_;
    std::shared_ptr<KZJOverlay> overlay_;
    GeoObjectList objectsArray_;
    std::shared_ptr<GeoDecluttering> decluttering_;
    std::optional<std::string> syncUrl_;
    std::unique_ptr<KZJLock> mutex_;
    std::shared_ptr<const platform::DateFormatter> dateFormatter_;
    std::shared_ptr<std::atomic<bool>> cancelled_ = std::make_shared<std::atomic<bool>>(false);
    SettingsSource settingsSource_;
    RequestHooksSource requestHooksSource_;
    const KZJSettings* engineSettings_ = nullptr;
    std::shared_ptr<platform::net::HttpClient> http_;
    // The loads' bookkeeping, main thread only.
    bool busy_ = false;
    std::uint64_t generation_ = 0;
    std::shared_ptr<const GeoLoadRequest> running_;
    std::optional<GeoLoadRequest> pending_;
    RetryHold retryHold_;
};

/// The base of the polygon families: every feature member's first child is read, whatever
/// its name, and appended unsorted; once the document is read every object gets its bounding
/// box, before any other thread sees it.
class KZJAreaObjectManager : public KZJGeoObjectManager {
public:
    platform::Result<GeoObjectList> readObjects(std::string_view data) override;
    /// Sets the object's bounding box from its vertices (separators included).
    virtual void finalizeAreaObject(GeoObject& object, std::size_t index);

protected:
    friend class KZJGeoObjectManager;
    using KZJGeoObjectManager::KZJGeoObjectManager;
};

}  // namespace engine
