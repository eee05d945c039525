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

#include "engine/geodata/managers/GeoFamilyTable.hpp"
#include "engine/geodata/managers/KZJLock.hpp"
#include "engine/geodata/objects/GeoObject.hpp"
#include "platform/foundation/Result.hpp"

namespace platform {
class DateFormatter;
}

namespace engine {

/// The error domain of an overlay whose configuration its geo family cannot read.
inline constexpr char kGeoFamilyErrorDomain[] = "GeoFamily";
inline constexpr long kGeoFamilyMisconfigured = 1;

class GeoDecluttering;
class GeoObjectParsingContext;
class GmlElement;
class KZJAreaObjectManager;
class KZJOverlay;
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

/// Loads, reads, keeps and declutters the features of one overlay. The load operation gives
/// it the feature URL and runs `refreshData` on a load thread: the document is downloaded (or
/// read from the app's "gml" resource named by the overlay), read feature by feature into a
/// new list (point families sorted by `compareToObject`), swapped in under the manager's
/// lock, decluttered, and announced with "geoDataManagerDidRefreshByOverlayNotification"
/// (object: the overlay, sender: the manager). A failed download or a document that is not a
/// whole, well-formed collection leaves the previous objects in place.
///
/// A family's data type, name, date format and parser object come from its `GeoFamily`;
/// family managers with behaviour of their own override the hooks. Make them with
/// `create<Manager>(overlay)` or through their family (`GeoFamily::create`).
class KZJGeoObjectManager : public std::enable_shared_from_this<KZJGeoObjectManager> {
public:
    /// The download's limits: a feature document larger than this, or slower, is a failure.
    static constexpr double kDownloadTimeoutSeconds = 30;
    static constexpr std::size_t kMaxDocumentBytes = 32u << 20;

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
    std::optional<std::string> syncUrl() const;
    void setSyncUrl(std::optional<std::string> url);
    /// Ends a download under way and keeps later loads from starting one, so the owner can
    /// wait for its load threads without waiting on a slow server (any thread).
    void cancelLoads() { cancelled_->store(true); }
    bool isCancelled() const { return cancelled_->load(); }
    bool isBusy() const { return isBusy_.load(std::memory_order_seq_cst); }
    void setIsBusy(bool busy) { isBusy_.store(busy, std::memory_order_seq_cst); }
    /// The name of the element that opens the feature member being read (a copy: the view
    /// controller asks for a parser object on the main thread while a load reads).
    std::string currentElementName() const;

    // The overridable operations, with the base behaviour.
    virtual void reset();
    virtual void refreshData();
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
    virtual void declutterGeoObjects();
    /// The declutter result's objects of the levels up to `zoom`; none before the first
    /// declutter. Call it holding `mutex()`.
    virtual std::optional<GeoObjectList> getGeoObjectsForZLevel(unsigned zoom);
    virtual void refreshGeoOverlay();
    virtual void initData() {}
    virtual std::optional<std::string> getData();
    virtual void parseData(std::string_view data);
    virtual void finalizeData() {}

    /// The manager's name in log lines: its family's manager class.
    const char* managerName() const;
    /// The family the manager reads; null for a manager made without one.
    const GeoFamily* family() const { return family_; }
    /// Whether the overlay's configuration is complete for this family; else an error
    /// ("GeoFamily" 1) saying what it lacks (for example a warnings overlay without categories
    /// and without a known "dataType" parameter). A manager that fails it is not used (see
    /// `createGeoObjectManager`).
    virtual platform::Result<void> checkConfiguration() const { return {}; }

    /// Where the manager's loads read the engine's settings: its own engine's snapshots, set
    /// by the data source that makes it before any load starts; the shared settings' for a
    /// manager made without one.
    using SettingsSource = std::function<std::shared_ptr<const KZJSettingsSnapshot>()>;
    void setSettingsSource(SettingsSource source) { settingsSource_ = std::move(source); }
    /// The settings' latest snapshot (any thread).
    std::shared_ptr<const KZJSettingsSnapshot> settingsSnapshot() const;

protected:
    explicit KZJGeoObjectManager(std::shared_ptr<KZJOverlay> overlay);
    /// The second step of creation, which may call the hooks.
    virtual void initWithOverlay();
    /// Logs "%s: Incorrect GML data file format" and (the start of) the document.
    void logIncorrectFormat(std::string_view data) const;
    void setCurrentElementName(std::string_view name);
    /// The formatter of the family's dates; null for a family without a date format.
    const platform::DateFormatter* dateFormatter() const { return dateFormatter_.get(); }

private:
    const GeoFamily* family_ = nullptr;
    mutable std::mutex currentElementMutex_;
    std::string currentElementName_;
    std::shared_ptr<KZJOverlay> overlay_;
    GeoObjectList objectsArray_;
    std::shared_ptr<GeoDecluttering> decluttering_;
    mutable std::mutex syncUrlMutex_;
    std::optional<std::string> syncUrl_;
    std::unique_ptr<KZJLock> mutex_;
    std::shared_ptr<const platform::DateFormatter> dateFormatter_;
    std::atomic<bool> isBusy_{false};
    std::shared_ptr<std::atomic<bool>> cancelled_ = std::make_shared<std::atomic<bool>>(false);
    SettingsSource settingsSource_;
};

/// The base of the polygon families: every feature member's first child is read, whatever
/// its name, and appended unsorted; after the swap every object gets its bounding box.
class KZJAreaObjectManager : public KZJGeoObjectManager {
public:
    void parseData(std::string_view data) override;
    void finalizeData() override;
    /// Sets the object's bounding box from its vertices (separators included).
    virtual void finalizeAreaObject(GeoObject& object, std::size_t index);

protected:
    friend class KZJGeoObjectManager;
    using KZJGeoObjectManager::KZJGeoObjectManager;

private:
    GeoObjectList fresh_;  // the objects of the load being finished; load thread only
};

}  // namespace engine
