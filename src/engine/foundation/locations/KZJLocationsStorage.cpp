/*
 * Keeps the saved weather locations, their order, and which one is selected, preferred or tied to
 * the device's position, and writes them to the user defaults. Two chains feed the list: the
 * station's default places are looked up by text, and the device's position is found, reverse
 * geocoded, looked up and stored as a GPS entry. The GPS chain passes from step to step by
 * notifications, with a member token for each awaited one. Replies fetched on a worker are applied
 * on the main thread. mutex_ guards the lists and is released before a notification is posted.
 */
#include "engine/foundation/locations/KZJLocationsStorage.hpp"

#include <algorithm>
#include <cstdio>
#include <mutex>

#include "engine/foundation/localization/KZJLocalization.hpp"
#include "engine/foundation/util/KZJConstants.hpp"
#include "engine/foundation/util/KZJXMLParser.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/foundation/OperationQueue.hpp"
#include "platform/foundation/UnderlyingError.hpp"
#include "platform/ui/AlertView.hpp"
#include "platform/ui/SystemIntents.hpp"
#include "platform/xml/XmlParser.hpp"

namespace engine {

namespace {

using platform::location::Coordinate;
using platform::location::Location;

constexpr const char* kLocationsKey = "LocationsKeyForUserDefaults";
constexpr const char* kSortedLocationsKey = "SortedLocationsKeyForUserDefaults";
constexpr const char* kDefaultLocationKey = "DefaultLocationKey";
// Holds a location id, or the text of kGPSLocationKey as a marker for the device's position, whose
// entry may not exist yet.
constexpr const char* kPreferredLocationKey = "PreferredLocationKey";
constexpr const char* kSelectedLocationKey = "SelectedLocationKey";
constexpr const char* kResetDefaultLocationKey = "ResetDefaultLocationAtNextStart";
// In metres. It is both the accuracy asked of the location manager and the limit within which
// isGoodLocation accepts a recent fix at once.
constexpr double kKilometerAccuracy = 1000.0;
constexpr double kStaleFixSeconds = 60.0;
constexpr double kGPSTimeoutSeconds = 15.0;
// Compared with <=, so the fourth update of a search is the first whose poor accuracy is accepted.
constexpr unsigned kInaccurateAttemptsAccepted = 3;
// The largest 32-bit int, beyond the size of the list, so the insertion takes its append branch.
constexpr int kAppendIndex = 2147483647;

// Writes six decimals, so 52.5 becomes "52.500000". Look-up queries and stored coordinates share
// this form.
std::string fixed6(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%f", value);
    return buffer;
}

// Gives nothing for a non-object, a missing key or a value that is not a text, so stored data of
// an unexpected shape can be probed without a type exception from the JSON library.
std::optional<std::string> textAt(const nlohmann::json& object, const char* key) {
    if (!object.is_object()) return std::nullopt;
    auto it = object.find(key);
    if (it == object.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

// Entries that are not texts are dropped, so the result can be shorter than the stored list.
// Anything but an array gives an empty one.
std::vector<std::string> stringList(const nlohmann::json& list) {
    std::vector<std::string> out;
    if (!list.is_array()) return out;
    for (const auto& value : list)
        if (value.is_string()) out.push_back(value.get<std::string>());
    return out;
}

// Reads the "City" elements of a location-service reply.
class CityReader : public platform::xml::XmlParserDelegate {
public:
    // The results are left in the caller's two variables, which must outlive the parse.
    CityReader(KZJLocationInfo& target, bool& found) : target_(target), found_(found) {}
    /// A look-up answers a handful of places; reading further would only spend time.
    static constexpr int kMaxCities = 500;

    void didStartElement(platform::xml::XmlParser& parser, std::string_view name,
                         const platform::xml::XmlAttributes& attributes) override {
        if (name != "City" || attributes.empty()) return;
        // The count covers incomplete entries too, since it is raised before Id and Name are
        // checked. The 501st City element with attributes ends the parse. A city read before that
        // is still returned, because readCities tests found before it looks at the parse outcome.
        if (++cities_ > kMaxCities) {
            platform::log("A location reply lists more than " + std::to_string(kMaxCities) +
                          " places: the rest are not read");
            parser.abort();
            return;
        }
        // An entry lacking either attribute is passed over and leaves an earlier city in the
        // target.
        if (!attributes.value("Id") || !attributes.value("Name")) return;
        nlohmann::json info = nlohmann::json::object();
        for (const auto& [key, value] : attributes) info[std::string(key)] = std::string(value);
        // Each complete city overwrites the one before it, so the last one in the reply is the
        // result.
        target_ = KZJLocationInfo::fromAttributes(info);
        found_ = true;
    }

private:
    KZJLocationInfo& target_;
    bool& found_;
    int cities_ = 0;
};

// An unset callback counts as no network, so the chains then wait for a connection notice instead
// of asking the service.
bool isNetworkOn(const KZJLocationServices& services) {
    return services.isNetworkOn && services.isNetworkOn();
}

// Turns an unset service into an error result, so callers deal with one kind of failure and need
// not test the callback themselves.
platform::Result<std::string> requestLocationID(const KZJLocationServices& services, const std::string& query) {
    if (!services.requestLocationID)
        return platform::Error{kLocationReplyErrorDomain, kLocationReplyNoLookUp,
                               "No location service to look \"" + query + "\" up"};
    return services.requestLocationID(query);
}

/// A look-up whose reply added nothing leaves a line in the log, so a station whose default
/// locations never appear says why.
void logUnread(const std::string& what, const platform::Result<void>& read) {
    if (!read) platform::log(what + " added no location: " + read.error().localizedDescription());
}

}  // namespace

void KZJLocationsStorage::setLocationServices(KZJLocationServices services) {
    services_.set(std::move(services));
}

// Returned by value, so a look-up running on a worker keeps the set of callbacks it started with
// even if setLocationServices replaces them meanwhile.
KZJLocationServices KZJLocationsStorage::locationServices() const {
    return services_.get();
}

// The store has to be owned by a shared_ptr: its callbacks hold weak_from_this(), and
// requestForGPSLocation hands shared_from_this() to the location manager.
std::shared_ptr<KZJLocationsStorage> KZJLocationsStorage::create(KZJLocationChoices& settings) {
    return std::shared_ptr<KZJLocationsStorage>(new KZJLocationsStorage(settings));
}

KZJLocationsStorage::KZJLocationsStorage(KZJLocationChoices& settings) : settings_(settings) {}

KZJLocationsStorage::~KZJLocationsStorage() {
    // The main run loop holds the give-up timer and would keep it after the store is gone. Its
    // callback would then find an expired weak reference and do nothing, so cancelling spares a
    // pointless wake-up.
    if (coreLocationTimer_) platform::RunLoop::main().cancel(coreLocationTimer_);
}

void KZJLocationsStorage::post(const std::string& name) const {
    platform::NotificationCenter::defaultCenter().post(name, settings_.notificationSender());
}

// Posted without a sender, unlike post(), which matches the null sender the observers below
// register with. An empty position tells them that the search ended without a fix.
void KZJLocationsStorage::postGPSFound(std::optional<Coordinate> position) {
    platform::postNotification(platform::NotificationCenter::defaultCenter(), gGPSFoundNewCoordinatesNotification,
                               nullptr, std::move(position));
}

// ---------------------------------------------------------------------------------------
// List and look-up

bool KZJLocationsStorage::isLocationInList(const std::optional<std::string>& id) const {
    std::lock_guard lock(mutex_);
    return isLocationInListLocked(id);
}

// For callers that already hold mutex_; isLocationInList is the entry that takes the lock. An
// empty id is never in the list.
bool KZJLocationsStorage::isLocationInListLocked(const std::optional<std::string>& id) const {
    return id && locations_.contains(*id);
}

// Hands out a copy, so the caller can use it after the lock is released, and changes made to it do
// not reach the list.
std::optional<KZJLocationsStorage::Info> KZJLocationsStorage::getLocationInfo(
    const std::optional<std::string>& id) const {
    std::lock_guard lock(mutex_);
    if (!id) return std::nullopt;
    auto it = locations_.find(*id);
    if (it == locations_.end()) return std::nullopt;
    return it->second;
}

bool KZJLocationsStorage::isLocationAliased(const std::string& id) const {
    return getLocationAlias(id).has_value();
}

std::optional<std::string> KZJLocationsStorage::getLocationAlias(const std::string& id) const {
    auto info = getLocationInfo(id);
    if (!info) return std::nullopt;
    return info->usableAlias();
}

int KZJLocationsStorage::locationsCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(sortedLocations_.size());
}

std::vector<std::string> KZJLocationsStorage::sortedLocations() const {
    std::lock_guard lock(mutex_);
    return sortedLocations_;
}

// Translates a position into an index of sortedLocations_. While the list has no GPS entry,
// position 0 is reserved for the device's position and the saved places start at 1; with a GPS
// entry in the list the two numberings agree. With two saved places and no GPS entry, positions 1
// and 2 give indices 0 and 1, while 0 and 3 give nothing. The caller must hold mutex_.
std::optional<int> KZJLocationsStorage::listIndexForPositionLocked(int position) const {
    const int index = isLocationInListLocked(GPSLocationIdentifier_) ? position : position - 1;
    if (index < 0 || index >= static_cast<int>(sortedLocations_.size())) return std::nullopt;
    return index;
}

// The inverse of listIndexForPositionLocked, so the result can be passed to the methods that take
// a position. Without a GPS entry, the first saved place is at position 1. An id that is not
// listed gives kNotFound.
int KZJLocationsStorage::getLocationIndex(const std::string& id) const {
    std::lock_guard lock(mutex_);
    auto it = std::find(sortedLocations_.begin(), sortedLocations_.end(), id);
    if (it == sortedLocations_.end()) return kNotFound;
    const int index = static_cast<int>(it - sortedLocations_.begin());
    return isLocationInListLocked(GPSLocationIdentifier_) ? index : index + 1;
}

bool KZJLocationsStorage::isValidIndex(int position) const {
    std::lock_guard lock(mutex_);
    return listIndexForPositionLocked(position).has_value();
}

std::optional<std::string> KZJLocationsStorage::getLocationIdentifierByIndex(int position) const {
    std::lock_guard lock(mutex_);
    auto index = listIndexForPositionLocked(position);
    if (!index) return std::nullopt;
    return sortedLocations_[static_cast<std::size_t>(*index)];
}

void KZJLocationsStorage::moveLocationFromIndex(int from, int to) {
    {
        std::lock_guard lock(mutex_);
        // Both positions are resolved before the list changes. The target is the index the entry
        // has afterwards, even though it is used after the erase: moving index 0 to index 2 in [a,
        // b, c] leaves [b, c], and the insertion gives [b, c, a].
        auto source = listIndexForPositionLocked(from);
        auto target = listIndexForPositionLocked(to);
        if (!source || !target) return;
        std::string id = sortedLocations_[static_cast<std::size_t>(*source)];
        sortedLocations_.erase(sortedLocations_.begin() + *source);
        sortedLocations_.insert(sortedLocations_.begin() + *target, std::move(id));
    }
    // Written outside the locked block, because sortedLocations() takes mutex_ itself.
    settings_.defaults().setObject(kSortedLocationsKey, sortedLocations());
}

void KZJLocationsStorage::addLocationToListLocationInfo(const std::string& id, const Info& info) {
    addLocationToListLocationInfoIntoIndex(id, info, kAppendIndex);
}

// Here index is a plain list index, not a position. From 0 up to the list's size it inserts, and
// any other value appends. An id that is already listed keeps its place and only has its record
// replaced, so index has no effect on it.
void KZJLocationsStorage::addLocationToListLocationInfoIntoIndex(const std::string& id, const Info& info, int index) {
    {
        std::lock_guard lock(mutex_);
        if (std::find(sortedLocations_.begin(), sortedLocations_.end(), id) == sortedLocations_.end()) {
            if (index < 0 || index > static_cast<int>(sortedLocations_.size()))
                sortedLocations_.push_back(id);
            else
                sortedLocations_.insert(sortedLocations_.begin() + index, id);
        }
        locations_[id] = info;
    }
    // Called after the block above has released mutex_, which writeLists locks again.
    writeLists();
}

// Saves the records and their order together under one lock, so the stored pair matches. The
// selection, the preference, the GPS id and the default ids are not written.
void KZJLocationsStorage::writeLists() {
    auto& defaults = settings_.defaults();
    std::lock_guard lock(mutex_);
    defaults.setObject(kLocationsKey, storedLocations());
    defaults.setObject(kSortedLocationsKey, sortedLocations_);
}

// The caller must hold mutex_. The result is an object of attribute dictionaries by id, the shape
// that loadFromDefaults reads back through fromAttributes.
nlohmann::json KZJLocationsStorage::storedLocations() const {
    nlohmann::json stored = nlohmann::json::object();
    for (const auto& [id, info] : locations_) stored[id] = info.attributes();
    return stored;
}

void KZJLocationsStorage::deleteLocation(const std::optional<std::string>& id) {
    if (id) {
        if (preferredLocationIdentifier_ == id) preferredLocationIdentifier_.reset();
        if (GPSLocationIdentifier_ == id) GPSLocationIdentifier_.reset();
        if (selectedLocationIdentifier_ == id) selectedLocationIdentifier_.reset();
        std::lock_guard lock(mutex_);
        locations_.erase(*id);
        if (auto it = std::find(sortedLocations_.begin(), sortedLocations_.end(), *id); it != sortedLocations_.end())
            sortedLocations_.erase(it);
        auto& defaults = defaultLocationIdentifierList_;
        if (auto it = std::find(defaults.begin(), defaults.end(), *id); it != defaults.end()) defaults.erase(it);
    }
    // Reached without an id as well: nothing is removed then, but the whole state is still saved.
    saveToDefaults(settings_.defaults());
}

// Clears the lists in memory only. The stored lists and the identifiers stay as they are, which is
// why the getters check an identifier against the list.
void KZJLocationsStorage::resetLocationList() {
    std::lock_guard lock(mutex_);
    locations_.clear();
    sortedLocations_.clear();
}

// ---------------------------------------------------------------------------------------
// Selection and preference

void KZJLocationsStorage::selectLocation(const std::string& id) {
    // An id that is not in the list is ignored: the selection stays and nothing is posted.
    if (!isLocationInList(id)) return;
    // The selection is set and stored before the notification goes out, so an observer that asks
    // for it gets the new one.
    selectedLocationIdentifier_ = id;
    settings_.defaults().setString(kSelectedLocationKey, id);
    post(gLocationDidChangedNotification);
}

bool KZJLocationsStorage::isSelectedAnyLocation() const {
    return isLocationInList(selectedLocationIdentifier_);
}

// The raw identifier can outlast its entry, for example after resetLocationList, so it is given
// out only while the list still has it.
std::optional<std::string> KZJLocationsStorage::getSelectedLocationIdentifier() const {
    return isSelectedAnyLocation() ? selectedLocationIdentifier_ : std::nullopt;
}

std::optional<KZJLocationsStorage::Info> KZJLocationsStorage::getSelectedLocationInfo() const {
    return getLocationInfo(selectedLocationIdentifier_);
}

// Compares the two identifiers alone and does not ask whether the entry is still in the list.
bool KZJLocationsStorage::isSelectedGPSLocation() const {
    return GPSLocationIdentifier_ && selectedLocationIdentifier_ &&
           *GPSLocationIdentifier_ == *selectedLocationIdentifier_;
}

// Fills the record that getSelectedLocationFromSearchInfo returns and leaves the actual selection
// alone. The location is merged over the previous record, so attributes it lacks are kept from
// before, whereas setSelectedLocationFromSearch replaces the record as a whole.
void KZJLocationsStorage::setSelectedLocation(const std::string& id) {
    auto info = getLocationInfo(id);
    if (!info) return;
    {
        std::lock_guard lock(mutex_);
        lastSelectedLocation_.merge(*info);
    }
    post(gSelectLocationGotLocationNotification);
}

void KZJLocationsStorage::setSelectedLocationFromSearch(const Info& info) {
    {
        std::lock_guard lock(mutex_);
        lastSelectedLocation_ = info;
    }
    post(gSelectLocationGotLocationNotification);
}

KZJLocationsStorage::Info KZJLocationsStorage::getSelectedLocationFromSearchInfo() const {
    std::lock_guard lock(mutex_);
    return lastSelectedLocation_;
}

// The marker counts as being in the list even before a GPS entry exists. loadFromDefaults depends
// on that to start a position search for such a preference.
bool KZJLocationsStorage::isPreferredLocationInList() const {
    if (!preferredLocationIdentifier_) return false;
    return *preferredLocationIdentifier_ == kGPSLocationKey || isLocationInList(preferredLocationIdentifier_);
}

// True for the marker and also for the id of the GPS entry, because getPreferredIdentifier
// replaces the first with the second once the entry exists.
bool KZJLocationsStorage::isPreferredLocationSetToCurrent() const {
    if (!preferredLocationIdentifier_) return false;
    if (*preferredLocationIdentifier_ == kGPSLocationKey) return true;
    return isGPSLocationInList() && preferredLocationIdentifier_ == GPSLocationIdentifier_;
}

// Stores the preference at once, or returns false and changes nothing for an id that is not in the
// list. The marker would normally fail that test, so setGPSLocationAsPreferred writes it directly.
bool KZJLocationsStorage::setLocationAsPreferred(const std::string& id) {
    if (!isLocationInList(id)) return false;
    preferredLocationIdentifier_ = id;
    settings_.defaults().setString(kPreferredLocationKey, id);
    return true;
}

void KZJLocationsStorage::setGPSLocationAsPreferred() {
    if (isGPSLocationInList()) {
        setLocationAsPreferred(*GPSLocationIdentifier_);
        return;
    }
    preferredLocationIdentifier_ = kGPSLocationKey;
    settings_.defaults().setString(kPreferredLocationKey, kGPSLocationKey);
}

// More than a getter. While the preference is the marker, it either replaces it with the id of a
// GPS entry that now exists, or starts a position search and returns the marker for the time
// being. Calling it again during that search starts the search over. Any other preference is
// returned only while it is in the list.
std::optional<std::string> KZJLocationsStorage::getPreferredIdentifier() {
    if (preferredLocationIdentifier_ == kGPSLocationKey) {
        if (isGPSLocationInList()) {
            setLocationAsPreferred(*GPSLocationIdentifier_);
            return GPSLocationIdentifier_;
        }
        addAndSelectGPSLocation();
        return std::string(kGPSLocationKey);
    }
    return isLocationInList(preferredLocationIdentifier_) ? preferredLocationIdentifier_ : std::nullopt;
}

// ---------------------------------------------------------------------------------------
// Default locations

void KZJLocationsStorage::setDefaultLocationIdentifier(const std::string& id) {
    if (!isLocationInList(id)) return;
    std::lock_guard lock(mutex_);
    auto& list = defaultLocationIdentifierList_;
    // An id already present moves to the front instead of appearing twice, since
    // getDefaultIdentifier reads the front. With [a, b], setting b gives [b, a].
    if (auto it = std::find(list.begin(), list.end(), id); it != list.end()) list.erase(it);
    list.insert(list.begin(), id);
}

std::optional<std::string> KZJLocationsStorage::getDefaultIdentifier() const {
    std::lock_guard lock(mutex_);
    if (defaultLocationIdentifierList_.empty()) return std::nullopt;
    return defaultLocationIdentifierList_.front();
}

bool KZJLocationsStorage::isDefaultLocationInList() const {
    return isLocationInList(getDefaultIdentifier());
}

int KZJLocationsStorage::getDefaultLocationsCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(defaultLocationIdentifierList_.size());
}

std::optional<std::string> KZJLocationsStorage::getDefaultLocationAtIndex(int index) const {
    std::lock_guard lock(mutex_);
    if (index < 0 || index >= static_cast<int>(defaultLocationIdentifierList_.size())) return std::nullopt;
    return defaultLocationIdentifierList_[static_cast<std::size_t>(index)];
}

void KZJLocationsStorage::addAdditionalDefaultLocationIdentifier(const std::string& id) {
    if (!isLocationInList(id)) return;
    std::lock_guard lock(mutex_);
    // Each facade's account reloads the settings, so the defaults can be built twice in a
    // run; an id is listed once.
    auto& list = defaultLocationIdentifierList_;
    if (std::find(list.begin(), list.end(), id) == list.end()) list.push_back(id);
}

// Starts the look-up now if there is a network, and otherwise on the next connection notice. In
// either case the places may not be in the list yet when this returns.
void KZJLocationsStorage::addDefaultLocationToList() {
    if (isNetworkOn(locationServices())) {
        addDefaultLocationToListAfterConnectionBecameON();
        return;
    }
    // The observer must not keep the store alive, so it holds a weak reference and does nothing
    // once the store is gone.
    const std::weak_ptr<KZJLocationsStorage> weak = weak_from_this();
    defaultLocationConnectionObserver_ = platform::NotificationCenter::defaultCenter().addObserver(
        gConnectionManagerIsON, locationServices().connection, [weak](const platform::Notification&) {
            if (auto self = weak.lock()) self->addDefaultLocationToListAfterConnectionBecameON();
        });
}

void KZJLocationsStorage::addDefaultLocationToListAfterConnectionBecameON() {
    // Makes the reaction to the connection notice a single one, since the connection can come and
    // go. On the direct path there may be no token to drop.
    defaultLocationConnectionObserver_.reset();
    // Off the main thread the caller can afford to wait, so fetching and applying happen in place
    // and are finished on return.
    if (!platform::isMainThread()) {
        finishDefaultLocations(fetchDefaultLocations(locationServices()));
        return;
    }
    // The settings load asks for these inside a menu tap: the main thread never waits on
    // the location service, which may trickle, reset or send a reply too large to keep.
    const std::weak_ptr<KZJLocationsStorage> weak = weak_from_this();
    // The services are copied on the calling thread, so the worker needs nothing from the store
    // while it waits. Only the replies travel back to the main thread.
    platform::OperationQueue::global().addOperation([weak, services = locationServices()] {
        auto replies = fetchDefaultLocations(services);
        platform::dispatchMain([weak, replies = std::move(replies)] {
            if (auto self = weak.lock()) self->finishDefaultLocations(replies);
        });
    });
}

// Makes the first default both the preferred and the selected location, replacing what was chosen
// before. gUpdateLocationBar is posted even when no look-up added a place.
void KZJLocationsStorage::finishDefaultLocations(const DefaultLocationReplies& replies) {
    applyDefaultLocations(replies);
    if (isDefaultLocationInList()) {
        // The check above also proves that there is a default id, which makes the dereference
        // valid.
        const auto id = *getDefaultIdentifier();
        setLocationAsPreferred(id);
        selectLocation(id);
    }
    post(gUpdateLocationBar);
}

// Only collects replies and changes nothing in the store, so it can run on a worker. An unset
// stationDefaultLocations gives an empty result. A missing zip code leaves defaultReply empty,
// while the additional places are still asked for, in their given order.
KZJLocationsStorage::DefaultLocationReplies KZJLocationsStorage::fetchDefaultLocations(
    const KZJLocationServices& services) {
    DefaultLocationReplies replies;
    if (!services.stationDefaultLocations) return replies;
    const auto [zipCode, additionalLocations] = services.stationDefaultLocations();
    if (zipCode) replies.defaultReply.emplace(requestLocationID(services, *zipCode));
    for (const auto& zip : additionalLocations) replies.additionalReplies.push_back(requestLocationID(services, zip));
    return replies;
}

// Waits for the look-ups on the calling thread and, unlike finishDefaultLocations, changes neither
// the preference nor the selection.
void KZJLocationsStorage::requestForDefaultLocation() {
    applyDefaultLocations(fetchDefaultLocations(locationServices()));
}

void KZJLocationsStorage::applyDefaultLocations(const DefaultLocationReplies& replies) {
    // A look-up that failed or was refused adds nothing: the locations already kept stay.
    const auto cityRead = [this](const platform::Result<std::string>& reply,
                                 const std::string& what) -> std::optional<std::string> {
        // A successful read leaves its city in justParsedLocation_, from which the code below
        // takes the record that goes with the returned id.
        const auto read = parseLocationData(reply);
        logUnread(what, read);
        return read ? justParsedLocation_.id : std::nullopt;
    };
    if (replies.defaultReply) {
        if (const auto id = cityRead(*replies.defaultReply, "The default location's look-up")) {
            // The location has to be added first, because setDefaultLocationIdentifier ignores an
            // id that is not in the list.
            addLocationToListLocationInfo(*id, justParsedLocation_);
            setDefaultLocationIdentifier(*id);
            {
                std::lock_guard lock(mutex_);
                settings_.defaults().setObject(kDefaultLocationKey, defaultLocationIdentifierList_);
            }
        }
    }
    justParsedLocation_ = {};
    for (const auto& reply : replies.additionalReplies) {
        if (const auto id = cityRead(reply, "A further default location's look-up")) {
            addLocationToListLocationInfo(*id, justParsedLocation_);
            addAdditionalDefaultLocationIdentifier(*id);
            justParsedLocation_ = {};
        }
    }
}

// Each pass deletes the front of the default list, which deleteLocation shortens as well, so the
// loop ends when no default is left. The station's defaults are then looked up afresh.
void KZJLocationsStorage::resetDefaultLocation() {
    while (auto id = getDefaultIdentifier()) deleteLocation(id);
    deleteLocation(GPSLocationIdentifier_);
    addDefaultLocationToList();
    resetDefaultLocationAtNextStart_ = false;
}

// ---------------------------------------------------------------------------------------
// The device's position

bool KZJLocationsStorage::isGPSLocationInList() const {
    return isLocationInList(GPSLocationIdentifier_);
}

std::optional<std::string> KZJLocationsStorage::getGPSIdentifier() const {
    return isGPSLocationInList() ? GPSLocationIdentifier_ : std::nullopt;
}

// Any answer counts, a refusal included. The result is false only while the user has not decided.
bool KZJLocationsStorage::isAnyLocationAuthorizationFromUser() const {
    return platform::location::LocationManager::authorizationStatus(settings_.defaults()) !=
           platform::location::AuthorizationStatus::NotDetermined;
}

// Starts a search whose outcome is posted as gGPSFoundNewCoordinatesNotification, with an empty
// position for a failure. That can happen before this returns, when services are off or a cached
// fix is good enough, so observers have to be registered first. With
// failIfLocationServicesDisabled set, services that are off lead to an alert and
// gSelectLocationFailedNotification instead.
void KZJLocationsStorage::requestForGPSLocation(bool failIfLocationServicesDisabled) {
    // The manager is made on the first request and kept for later ones, with the store as its
    // delegate throughout.
    if (!coreLocationManager_) {
        coreLocationManager_ = platform::location::LocationManager::create(settings_.defaults());
        coreLocationManager_->setDesiredAccuracy(kKilometerAccuracy);
        coreLocationManager_->setDelegate(std::static_pointer_cast<LocationManagerDelegate>(shared_from_this()));
    }
    // One request at a time: a new one takes over the give-up timer of one still running,
    // which would otherwise end the new request early.
    if (coreLocationTimer_) {
        platform::RunLoop::main().cancel(coreLocationTimer_);
        coreLocationTimer_ = 0;
    }
    // Clears what the previous search left: the found flag would block new updates, and an
    // accuracy of 0 means that no fix has been measured yet.
    coreLocationFound_ = false;
    coreLocationAttempts_ = 0;
    coreLocationAccuracy_ = 0;
    if (!platform::location::LocationManager::locationServicesEnabled(settings_.defaults())) {
        // Kept for failedToGetGPSLocation, which picks its message by the error's code.
        lastError_ = platform::Error{
            "platform.location", platform::location::kLocationErrorDenied, "Location services are turned off", {}};
        if (failIfLocationServicesDisabled)
            failedToGetGPSLocation();
        else
            postGPSFound(std::nullopt);
        return;
    }
    // A cached fix is judged with the attempt count still at 0, so one with poor accuracy is
    // refused and the live search begins. A recent one within a kilometre ends the search before
    // the timer and the activity indicator are started.
    if (auto cached = coreLocationManager_->location()) {
        platform::log("Found cached location. Checking...");
        if (isGoodLocation(*cached)) {
            foundCoreLocationWithCoordinate();
            return;
        }
    }
    const std::weak_ptr<KZJLocationsStorage> weak = weak_from_this();
    // Bounds the search even if the manager reports neither a position nor an error.
    coreLocationTimer_ = platform::dispatchAfter(kGPSTimeoutSeconds, [weak] {
        if (auto self = weak.lock()) {
            // The timer has fired, so its id is dropped before the search is stopped; otherwise
            // the stop would cancel a timer that has already run.
            self->coreLocationTimer_ = 0;
            self->locationServiceTimedOut();
        }
    });
    platform::ui::SystemIntents::shared().setNetworkActivityIndicatorVisible(true);
    coreLocationManager_->startUpdatingLocation();
}

platform::ObserverToken KZJLocationsStorage::getGPSLocation(
    std::function<void(const std::optional<Coordinate>& position)> observer, bool failIfLocationServicesDisabled) {
    // The observer is registered before the search starts, because a cached fix or disabled
    // services can produce the result during the request itself.
    auto token = platform::observeNotification(platform::NotificationCenter::defaultCenter(),
                                               gGPSFoundNewCoordinatesNotification, nullptr, std::move(observer));
    requestForGPSLocation(failIfLocationServicesDisabled);
    return token;
}

// Decides whether a fix ends the search, and keeps coordinates to fall back on as it goes. Take
// recent fixes of 3000, 2000, 2500 and 2600 metres: the first three are refused, with attempts 1
// to 3, and the fourth is accepted. The position then reported is that of the 2000-metre fix, the
// most accurate one, not the one that ended the search.
bool KZJLocationsStorage::isGoodLocation(const Location& location) {
    if (location.horizontalAccuracy < 0) {
        platform::log("Received invalid location information. Ignoring");
        return false;
    }
    const double age = platform::secondsSince1970(platform::now()) - platform::secondsSince1970(location.timestamp);
    // A stale fix is refused whatever its accuracy, but its coordinates are remembered. The
    // recorded accuracy stays as it was, so a stale fix does not count as a measurement.
    if (age > kStaleFixSeconds) {
        lastFoundCoordinates_ = location.coordinate;
        return false;
    }
    // An accuracy of 0 stands for no measurement yet, so the first recent fix is taken as it is
    // and later ones only when they are more accurate.
    if (coreLocationAccuracy_ == 0 || location.horizontalAccuracy < coreLocationAccuracy_) {
        lastFoundCoordinates_ = location.coordinate;
        coreLocationAccuracy_ = location.horizontalAccuracy;
    }
    if (location.horizontalAccuracy <= kKilometerAccuracy) return true;
    if (coreLocationAttempts_ <= kInaccurateAttemptsAccepted) {
        platform::log("Warning: Accuracy is LESS that we requested (Kilometer), age:" + fixed6(age));
        return false;
    }
    return true;
}

void KZJLocationsStorage::locationManagerDidUpdateLocations(platform::location::LocationManager&,
                                                            const std::vector<Location>& locations) {
    // Updates can still arrive after a search has ended and are ignored. Of each batch only the
    // last fix is judged, and the batch counts as one attempt however many it holds.
    if (coreLocationFound_ || locations.empty()) return;
    ++coreLocationAttempts_;
    if (isGoodLocation(locations.back())) foundCoreLocationWithCoordinate();
}

void KZJLocationsStorage::locationManagerDidFailWithError(platform::location::LocationManager&,
                                                          const platform::Error& error) {
    // An error that arrives after the search has ended must not end it a second time and post
    // another result.
    if (coreLocationFound_) return;
    lastError_ = error;
    coreLocationNotFound();
}

void KZJLocationsStorage::foundCoreLocationWithCoordinate() {
    // The search is stopped before anything is posted. An observer may start a new search in
    // response, and a stop made afterwards would cancel that one.
    stopUpdatingLocationWithIsFound(true);
    // Where the user is known, a device with a compass shows where the user faces too.
    settings_.setIsShowDirection(platform::location::LocationManager::headingAvailable(settings_.defaults()));
    post(gUpdateLocationManager);
    // The position travels in single precision, as the stored format always had it.
    postGPSFound(Coordinate{static_cast<float>(lastFoundCoordinates_.latitude),
                            static_cast<float>(lastFoundCoordinates_.longitude)});
}

// The common end of a search. It can be called with no timer or manager in place, as both are
// tested first.
void KZJLocationsStorage::stopUpdatingLocationWithIsFound(bool found) {
    if (coreLocationTimer_) {
        platform::RunLoop::main().cancel(coreLocationTimer_);
        coreLocationTimer_ = 0;
    }
    if (coreLocationManager_) coreLocationManager_->stopUpdatingLocation();
    platform::ui::SystemIntents::shared().setNetworkActivityIndicatorVisible(false);
    coreLocationFound_ = found;
}

void KZJLocationsStorage::locationServiceTimedOut() {
    platform::log("Timer expired before we found GPS accuracy. Giving up ...");
    coreLocationNotFound();
}

void KZJLocationsStorage::coreLocationNotFound() {
    // True is passed even though no good fix was found: the flag in effect means that the search
    // is over, and it makes late updates and errors count for nothing.
    stopUpdatingLocationWithIsFound(true);
    // Without a single update there is no position to report, and a cached fix that was refused
    // does not count as one. After at least one update the remembered coordinates are reported as
    // found, however inaccurate they are.
    if (coreLocationAttempts_ == 0) {
        platform::log("Unable to find the nearest core location");
        postGPSFound(std::nullopt);
        settings_.setIsShowDirection(false);
        post(gUpdateLocationManager);
        return;
    }
    platform::log("Unable to find accurate core location. Using last found location");
    foundCoreLocationWithCoordinate();
}

void KZJLocationsStorage::failedToGetGPSLocation() {
    std::string message = "GPS location couldn't be determined due to unknown error.";
    if (lastError_) {
        if (lastError_->code == 1)
            message = "Failed to determine GPS location because Location Services are turned off.";
        else if (lastError_->code == 2)
            message = "Failed to determine GPS location due to network error.";
        else
            message = "Failed to determine GPS location with error: " + lastError_->localizedDescription();
        // The error is used up once it has been shown, so a later failure that brings none of its
        // own gets the general message instead of this one.
        lastError_.reset();
    }
    if (locationsCount() == 0) message += "\n\nDefault location will be used.";
    platform::ui::AlertView::create(KZJLocalization::localizedString("locations_current_location_item"), message, {},
                                    KZJLocalization::localizedString("button_ok"))
        ->show();
    post(gSelectLocationFailedNotification);
}

// Begins the chain that ends in addAndSelectGPSLocationFoundNewLocation, where the entry is stored
// and selected. Geocoding and look-ups lie between, so callers must not expect the entry when this
// returns.
void KZJLocationsStorage::addAndSelectGPSLocation() {
    const std::weak_ptr<KZJLocationsStorage> weak = weak_from_this();
    gpsFoundObserver_ = platform::observeNotification(platform::NotificationCenter::defaultCenter(),
                                                      gGPSFoundNewCoordinatesNotification, nullptr,
                                                      [weak](const std::optional<Coordinate>& position) {
                                                          if (auto self = weak.lock())
                                                              self->addAndSelectGPSLocationFoundGPSCoordinate(position);
                                                      });
    requestForGPSLocation(false);
}

void KZJLocationsStorage::addAndSelectGPSLocationFoundGPSCoordinate(const std::optional<Coordinate>& position) {
    // The same notification is posted for every search, including those of updateGPSLocation and
    // getGPSLocation. Dropping the token keeps their results from running this step again.
    gpsFoundObserver_.reset();
    const std::weak_ptr<KZJLocationsStorage> weak = weak_from_this();
    if (position) {
        // Registered before the geocoding starts, and also when it has to wait for a network,
        // because the place arrives through this observer in both cases.
        geocoderFoundObserver_ = platform::observeNotification(
            platform::NotificationCenter::defaultCenter(), gGeocoderFoundNewLocationNotification, nullptr,
            [weak](const std::optional<KZJLocationInfo>& found) {
                if (auto self = weak.lock()) self->addAndSelectGPSLocationFoundNewLocation(found);
            });
        if (isNetworkOn(locationServices())) {
            startReverseGeocoderForCoordinate(position->latitude, position->longitude);
        } else {
            // With no network the chain pauses here and is resumed by the connection notice.
            geocoderConnectionObserver_ = platform::NotificationCenter::defaultCenter().addObserver(
                gConnectionManagerIsON, locationServices().connection, [weak](const platform::Notification&) {
                    if (auto self = weak.lock()) self->startReverseGeocoderAfterConnectionBecameON();
                });
        }
        settings_.setIsAuthorizedForLocationServices(true);
        return;
    }
    platform::log("GPS didn't find location. Select first suitable location");
    if (GPSLocationIdentifier_) deleteLocation(GPSLocationIdentifier_);
    // The flag is set when stored locations were restored. Without them there is no saved place to
    // return to, so the failure is announced and nothing else is tried.
    if (!settings_.didUserSelectLocationOnStartup()) {
        post(gSelectLocationFailedNotification);
        return;
    }
    if (supportAlerts_) failedToGetGPSLocation();
    if (!isSelectedAnyLocation()) {
        if (isValidIndex(0)) {
            if (auto id = getLocationIdentifierByIndex(0)) selectLocation(*id);
        } else {
            addDefaultLocationToList();
        }
        post(gLocationDidChangedNotification);
        post(gReloadLocationsNotificationName);
    }
    settings_.setIsAuthorizedForLocationServices(false);
}

void KZJLocationsStorage::startReverseGeocoderAfterConnectionBecameON() {
    geocoderConnectionObserver_.reset();
    // The position that began the wait was not kept for this step, so the coordinates known by now
    // are used. They can be newer if another search ran in the meantime.
    startReverseGeocoderForCoordinate(lastFoundCoordinates_.latitude, lastFoundCoordinates_.longitude);
}

// Tries the postal code, then city and state as "city,state", then the coordinates in the form
// "52.500000,13.400000". A city without a state is not used and leads to the coordinates.
std::string KZJLocationsStorage::locationQueryForPlacemark(const platform::location::Placemark& placemark) {
    if (!placemark.postalCode.empty()) return placemark.postalCode;
    if (!placemark.city.empty() && !placemark.state.empty()) return placemark.city + "," + placemark.state;
    return fixed6(placemark.coordinate.latitude) + "," + fixed6(placemark.coordinate.longitude);
}

// Waits for the service on the calling thread and makes a single request. The second try by
// coordinates belongs to fetchReverseGeocodedLocation.
platform::Result<std::string> KZJLocationsStorage::locationDataAtPlacemark(
    const platform::location::Placemark& placemark) {
    return requestLocationID(locationServices(), locationQueryForPlacemark(placemark));
}

void KZJLocationsStorage::startReverseGeocoderForCoordinate(double latitude, double longitude) {
    const std::weak_ptr<KZJLocationsStorage> weak = weak_from_this();
    // Copied into the callback, because these coordinates are the query when the geocoder names no
    // place.
    const Coordinate requested{latitude, longitude};
    platform::location::Geocoder::shared()->reverseGeocodeLocation(
        requested, [weak, requested, services = locationServices()](
                       platform::Result<std::vector<platform::location::Placemark>> placemarks) {
            // With no store left to take the result, the look-ups are not worth making.
            if (weak.expired()) return;
            // The geocoder answers on the main thread; the look-ups wait on the location
            // service (and on the user, through the network alert), so they run on a worker
            // and their replies are read where the store lives.
            std::optional<platform::location::Placemark> placemark;
            // An error or an empty answer leaves the placemark unset, which makes the worker ask
            // by the requested coordinates. Of several placemarks the last is used.
            if (placemarks && !placemarks->empty()) placemark = placemarks->back();
            platform::OperationQueue::global().addOperation([weak, services, requested, placemark] {
                auto replies = fetchReverseGeocodedLocation(services, requested, placemark);
                platform::dispatchMain([weak, replies = std::move(replies)] {
                    if (auto self = weak.lock()) self->finishReverseGeocodedLocation(replies);
                });
            });
        });
}

// Returns one or two replies and touches no state of the store, as it runs on a worker. With a
// placemark, the second request, by its coordinates, is made only when the first reply failed or
// names no city. That first reply stays in the result, so its failure is logged when the replies
// are read.
std::vector<platform::Result<std::string>> KZJLocationsStorage::fetchReverseGeocodedLocation(
    const KZJLocationServices& services, const Coordinate& requested,
    const std::optional<platform::location::Placemark>& placemark) {
    std::vector<platform::Result<std::string>> replies;
    if (placemark) {
        replies.push_back(requestLocationID(services, locationQueryForPlacemark(*placemark)));
        // The city is read only to learn whether the reply is usable, and is then discarded. The
        // main thread reads the reply again to fill justParsedLocation_.
        if (replies.back() && readCities(*replies.back())) return replies;
        replies.push_back(requestLocationID(
            services, fixed6(placemark->coordinate.latitude) + "," + fixed6(placemark->coordinate.longitude)));
    } else {
        replies.push_back(requestLocationID(services, fixed6(requested.latitude) + "," + fixed6(requested.longitude)));
    }
    return replies;
}

void KZJLocationsStorage::finishReverseGeocodedLocation(const std::vector<platform::Result<std::string>>& replies) {
    // Replies are read in the order they were requested, so a city found by the second request is
    // the one left in justParsedLocation_.
    for (const auto& reply : replies) logUnread("The current position's look-up", parseLocationData(reply));
    std::optional<KZJLocationInfo> found;
    if (!justParsedLocation_.empty()) found = justParsedLocation_;
    platform::postNotification(platform::NotificationCenter::defaultCenter(), gGeocoderFoundNewLocationNotification,
                               nullptr, std::move(found));
}

void KZJLocationsStorage::addAndSelectGPSLocationFoundNewLocation(const std::optional<KZJLocationInfo>& found) {
    geocoderFoundObserver_.reset();
    if (found && !found->empty()) {
        Info info = *found;
        // The device's own coordinates replace those the service gave for the place.
        info.longitude = fixed6(lastFoundCoordinates_.longitude);
        info.latitude = fixed6(lastFoundCoordinates_.latitude);
        // A named attribute has its value either in its member or in otherAttributes. With the
        // members now set, untyped values of the same names have to go.
        info.otherAttributes.erase("Longitude");
        info.otherAttributes.erase("Latitude");
        // The entry is keyed by gCurrentGPSName rather than by the service's id, which stays in
        // info.id. A later position therefore overwrites this entry instead of adding another. A
        // new entry goes to the top, which makes it position 0.
        addLocationToListLocationInfoIntoIndex(gCurrentGPSName, info, 0);
        // Set before the selection, so that observers of the change already get true from
        // isSelectedGPSLocation.
        GPSLocationIdentifier_ = gCurrentGPSName;
        selectLocation(gCurrentGPSName);
    } else {
        platform::log("Geocoder didn't find location. Select first suitable location");
        if (auto id = getLocationIdentifierByIndex(0)) selectLocation(*id);
    }
    post(gReloadLocationsNotificationName);
}

// Refreshes the coordinates of an existing GPS entry and keeps its name and other attributes.
// Without an entry the whole chain runs, geocoding included.
void KZJLocationsStorage::updateGPSLocation() {
    if (!isGPSLocationInList()) {
        addAndSelectGPSLocation();
        return;
    }
    const std::weak_ptr<KZJLocationsStorage> weak = weak_from_this();
    updateGPSObserver_ = platform::observeNotification(platform::NotificationCenter::defaultCenter(),
                                                       gGPSFoundNewCoordinatesNotification, nullptr,
                                                       [weak](const std::optional<Coordinate>& position) {
                                                           if (auto self = weak.lock())
                                                               self->updateGPSLocationFoundGPSCoordinates(position);
                                                       });
    requestForGPSLocation(false);
}

void KZJLocationsStorage::updateGPSLocationFoundGPSCoordinates(const std::optional<Coordinate>& position) {
    updateGPSObserver_.reset();
    // A search that failed leaves the entry with the coordinates it had.
    if (!position) return;
    lastFoundCoordinates_ = *position;
    std::lock_guard lock(mutex_);
    // The entry can disappear while the search is running, so both the identifier and the record
    // are looked up again instead of being remembered from the start.
    if (!GPSLocationIdentifier_) return;
    auto it = locations_.find(*GPSLocationIdentifier_);
    if (it == locations_.end()) return;
    it->second.longitude = fixed6(lastFoundCoordinates_.longitude);
    it->second.latitude = fixed6(lastFoundCoordinates_.latitude);
    it->second.otherAttributes.erase("Longitude");
    it->second.otherAttributes.erase("Latitude");
}

// ---------------------------------------------------------------------------------------
// Look-up replies and persistence

platform::Result<void> KZJLocationsStorage::parseLocationData(const platform::Result<std::string>& reply) {
    // justParsedLocation_ changes only when a city was read. On either error it keeps what it
    // held, and the error is passed on to be logged.
    if (!reply) return reply.error();
    auto city = readCities(*reply);
    if (!city) return city.error();
    std::lock_guard lock(mutex_);
    justParsedLocation_ = std::move(city).value();
    return {};
}

// Uses only its own variables, so the worker can call it without the lock. The result is the last
// complete city in the reply.
platform::Result<KZJLocationInfo> KZJLocationsStorage::readCities(const std::string& bytes) {
    KZJLocationInfo lastCity;
    bool found = false;
    CityReader reader(lastCity, found);
    KZJXMLParser parser(&reader);
    const auto parsed = parser.parse(bytes);
    // A truncated reply keeps the cities read before the fault.
    if (found) return lastCity;
    platform::Error error{kLocationReplyErrorDomain, kLocationReplyNoCity, "The location reply names no city"};
    // The parser's error is attached when there is one, which tells a malformed reply from a
    // well-formed one that simply names no city.
    if (!parsed) error.userInfo[platform::kUnderlyingErrorKey] = platform::errorToJson(parsed.error());
    return error;
}

// Restores the state in an order that matters. The lists come first, because the checks on the
// identifiers ask whether an id is in them; then the identifiers, then the question whether the
// GPS entry is in use, and last the choice of what to select. On the very first run nothing is
// read, and the station's defaults are requested instead.
void KZJLocationsStorage::loadFromDefaults(platform::UserDefaults& defaults) {
    if (settings_.isVeryFirstRun()) {
        addDefaultLocationToList();
        return;
    }
    nlohmann::json stored = defaults.dictionaryForKey(kLocationsKey);
    if (!stored.is_object()) {
        // The older format: a list of infos and the preferred entry's index.
        stored = nlohmann::json::object();
        // Entries of the older list become records keyed by their own Id. One without a text Id
        // has no key and is skipped.
        const auto list = defaults.arrayForKey("Locations");
        if (list.is_array())
            for (const auto& info : list)
                if (auto id = textAt(info, "Id")) stored[*id] = info;
        if (defaults.hasKey("DefaultLocation")) {
            const auto index = defaults.integerForKey("DefaultLocation");
            // Index 0 means the device's position and becomes the marker. Higher values index the
            // list directly, so 2 names list[2], and a value past the end sets no preference.
            if (index == 0) {
                preferredLocationIdentifier_ = kGPSLocationKey;
            } else if (index >= 1 && list.is_array() && index < static_cast<std::int64_t>(list.size())) {
                if (auto id = textAt(list[static_cast<std::size_t>(index)], "Id")) preferredLocationIdentifier_ = id;
            }
        }
    }
    {
        std::lock_guard lock(mutex_);
        for (const auto& [id, info] : stored.items())
            if (info.is_object()) locations_[id] = KZJLocationInfo::fromAttributes(info);
        sortedLocations_ = stringList(defaults.arrayForKey(kSortedLocationsKey));
        // With no stored order, the loaded records are listed as they come, so none of them stays
        // out of reach.
        if (sortedLocations_.empty())
            for (const auto& [id, info] : locations_) sortedLocations_.push_back(id);
        defaultLocationIdentifierList_ = stringList(defaults.arrayForKey(kDefaultLocationKey));
    }
    if (!stored.empty()) settings_.setDidUserSelectLocationOnStartup(true);
    // The present key wins over a preference taken from the older format. Without it the older one
    // stands.
    if (auto preferred = defaults.stringForKey(kPreferredLocationKey)) preferredLocationIdentifier_ = preferred;
    auto selected = defaults.stringForKey(kSelectedLocationKey);
    if (!selected) selected = textAt(defaults.dictionaryForKey("LastUsedLocation"), "Id");
    // A selection whose entry is gone is dropped at once. The preference is kept as read and
    // checked by isPreferredLocationInList when it is used.
    if (isLocationInList(selected)) selectedLocationIdentifier_ = selected;
    // kGPSLocationKey has two uses: as the key under which the GPS entry's id is stored, and as
    // the marker value of the preference.
    GPSLocationIdentifier_ = defaults.stringForKey(kGPSLocationKey);
    resetDefaultLocationAtNextStart_ = defaults.boolForKey(kResetDefaultLocationKey);

    if (GPSLocationIdentifier_ && selectedLocationIdentifier_) {
        // A valid preference alone decides whether the GPS entry is in use. The selection is asked
        // only when there is no such preference.
        const bool preferredValid = isPreferredLocationInList();
        const bool inUse = preferredValid ? isPreferredLocationSetToCurrent() : isSelectedGPSLocation();
        if (!inUse) deleteLocation(GPSLocationIdentifier_);
    }
    // A pending reset takes the place of the choice below, since finishDefaultLocations selects
    // the station's default itself once it is known.
    if (resetDefaultLocationAtNextStart_) {
        resetDefaultLocation();
        return;
    }
    // The first match wins: a valid preference, a selected GPS entry, another selected place, the
    // default place, and finally a position search. Where the identifier is assigned directly,
    // selectLocation is bypassed, so the load itself posts no change and rewrites no stored
    // selection.
    if (isPreferredLocationInList()) {
        if (isPreferredLocationSetToCurrent())
            addAndSelectGPSLocation();
        else
            selectedLocationIdentifier_ = preferredLocationIdentifier_;
    } else if (isSelectedGPSLocation()) {
        // The GPS entry stays selected with its last coordinates while a new position is sought.
        updateGPSLocation();
    } else if (isSelectedAnyLocation()) {
        // The selected location stays.
    } else if (isDefaultLocationInList()) {
        selectedLocationIdentifier_ = getDefaultIdentifier();
    } else if (!isGPSLocationInList()) {
        addAndSelectGPSLocation();
    }
}

void KZJLocationsStorage::saveToDefaults(platform::UserDefaults& defaults) {
    // One lock spans the lists, so the records, their order and the defaults are saved as they
    // stood at the same moment.
    std::lock_guard lock(mutex_);
    defaults.setObject(kLocationsKey, storedLocations());
    defaults.setObject(kSortedLocationsKey, sortedLocations_);
    defaults.setObject(kDefaultLocationKey, defaultLocationIdentifierList_);
    // An empty identifier removes its key, because the old value left in place would come back at
    // the next load.
    auto setOrRemove = [&](const char* key, const std::optional<std::string>& value) {
        if (value)
            defaults.setString(key, *value);
        else
            defaults.removeObjectForKey(key);
    };
    setOrRemove(kPreferredLocationKey, preferredLocationIdentifier_);
    setOrRemove(kSelectedLocationKey, selectedLocationIdentifier_);
    setOrRemove(kGPSLocationKey, GPSLocationIdentifier_);
    defaults.setBool(kResetDefaultLocationKey, resetDefaultLocationAtNextStart_);
}

}  // namespace engine
