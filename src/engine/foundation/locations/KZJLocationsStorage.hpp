#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/foundation/locations/KZJLocationChoices.hpp"
#include "engine/foundation/locations/KZJLocationInfo.hpp"
#include "platform/foundation/CopyableValues.hpp"
#include "platform/foundation/Error.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/foundation/Result.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/foundation/TypedNotification.hpp"
#include "platform/foundation/UserDefaults.hpp"
#include "platform/location/Geocoder.hpp"
#include "platform/location/LocationManager.hpp"

namespace engine {

/// The errors of reading a location-service reply.
inline constexpr char kLocationReplyErrorDomain[] = "LocationReply";
enum LocationReplyError : long {
    kLocationReplyNoLookUp = 1,  ///< the store has no look-up service to ask
    kLocationReplyNoCity = 2,    ///< the reply names no "City" with an "Id" and a "Name"
};

/// Posted without a sender when the reverse geocoder has read the city of a position: the
/// service's "City" attributes, or nothing when it found none.
inline constexpr platform::NotificationKind<std::optional<KZJLocationInfo>> gGeocoderFoundNewLocationNotification{
    "GeocoderFoundNewLocationNotification"};

/// What the saved-locations store uses of the engine's upper layers: the weather location
/// service's look-up (the reply's bytes, or why there are none), whether the engine's network
/// is on, and the station's default locations (the skin's default zip code and further zip
/// codes). Each facade installs its engine's into the store of its settings
/// (`KZJSDK::locationServicesFor`); without them the store looks nothing up and waits for
/// the network.
struct KZJLocationServices {
    std::function<platform::Result<std::string>(const std::string& query)> requestLocationID;
    std::function<bool()> isNetworkOn;
    std::function<std::pair<std::optional<std::string>, std::vector<std::string>>()> stationDefaultLocations;
    /// Identity of the connection manager whose "on" notification lets waiting look-ups
    /// start (the one `isNetworkOn` asks); another manager coming on says nothing about it.
    const void* connection = nullptr;
};

/// The engine's weather locations: the saved locations (each the attributes of a "City"
/// element of the weather location service, keyed by its "Id") in display order, the
/// station's default locations, the location preferred at start-up, the one shown now and
/// an entry made from the device's position ("GPSLocation"). Restored from the user
/// defaults by the settings' load (also from the older stored format), written back by
/// their save; list changes are written at once.
///
/// Main thread: the default locations are looked up on a worker and added on it; the
/// location manager and the geocoder answer on it. The collections are guarded by one mutex so that a list
/// screen's reads from elsewhere stay safe.
class KZJLocationsStorage : public std::enable_shared_from_this<KZJLocationsStorage>,
                            public platform::location::LocationManagerDelegate {
public:
    using Info = KZJLocationInfo;
    static constexpr const char* kGPSLocationKey = "GPSLocationKey";
    /// The display position of an id that is not in the list.
    static constexpr int kNotFound = 2147483647;

    /// A store over the settings that keep it (which outlive it).
    static std::shared_ptr<KZJLocationsStorage> create(KZJLocationChoices& settings);
    /// The look-ups this store uses (any thread): its engine's, so two engines look their
    /// locations up on their own services.
    void setLocationServices(KZJLocationServices services);
    KZJLocationServices locationServices() const;
    ~KZJLocationsStorage() override;

    // List and look-up.
    bool isLocationInList(const std::optional<std::string>& id) const;
    std::optional<Info> getLocationInfo(const std::optional<std::string>& id) const;
    bool isLocationAliased(const std::string& id) const;
    std::optional<std::string> getLocationAlias(const std::string& id) const;
    int locationsCount() const;
    std::vector<std::string> sortedLocations() const;
    /// Display positions: the current-position row comes first; while no GPS entry is
    /// stored it is a placeholder, so position p is list index p - 1.
    int getLocationIndex(const std::string& id) const;
    bool isValidIndex(int position) const;
    std::optional<std::string> getLocationIdentifierByIndex(int position) const;
    void moveLocationFromIndex(int from, int to);
    void addLocationToListLocationInfo(const std::string& id, const Info& info);
    void addLocationToListLocationInfoIntoIndex(const std::string& id, const Info& info, int index);
    void deleteLocation(const std::optional<std::string>& id);
    void resetLocationList();

    // Selection and preference.
    void selectLocation(const std::string& id);
    bool isSelectedAnyLocation() const;
    std::optional<std::string> getSelectedLocationIdentifier() const;
    std::optional<Info> getSelectedLocationInfo() const;
    bool isSelectedGPSLocation() const;
    void setSelectedLocation(const std::string& id);
    void setSelectedLocationFromSearch(const Info& info);
    Info getSelectedLocationFromSearchInfo() const;
    bool isPreferredLocationInList() const;
    bool isPreferredLocationSetToCurrent() const;
    bool setLocationAsPreferred(const std::string& id);
    void setGPSLocationAsPreferred();
    std::optional<std::string> getPreferredIdentifier();

    // Default locations.
    void setDefaultLocationIdentifier(const std::string& id);
    std::optional<std::string> getDefaultIdentifier() const;
    bool isDefaultLocationInList() const;
    int getDefaultLocationsCount() const;
    std::optional<std::string> getDefaultLocationAtIndex(int index) const;
    void addAdditionalDefaultLocationIdentifier(const std::string& id);
    void addDefaultLocationToList();
    /// Looks the station's default locations up (on a worker when called on the main
    /// thread), then adds them, selects the default and posts the location-bar update on
    /// the main thread. A failed or refused look-up adds nothing and keeps what was kept.
    void addDefaultLocationToListAfterConnectionBecameON();
    /// The same look-ups and additions on the calling thread, without selecting.
    void requestForDefaultLocation();
    void resetDefaultLocation();
    void setResetDefaultLocationAtNextStart() { resetDefaultLocationAtNextStart_ = true; }
    bool resetDefaultLocationAtNextStart() const { return resetDefaultLocationAtNextStart_; }

    // The device's position.
    bool isGPSLocationInList() const;
    std::optional<std::string> getGPSIdentifier() const;
    void requestForGPSLocation(bool failIfLocationServicesDisabled);
    /// Starts a GPS request whose outcome `observer` hears as "GPSFoundNewCoordinatesNotification"
    /// (the position in single precision, or nothing when no position was found), for as
    /// long as the returned token lives.
    [[nodiscard]] platform::ObserverToken getGPSLocation(
        std::function<void(const std::optional<platform::location::Coordinate>& position)> observer,
        bool failIfLocationServicesDisabled);
    bool isGoodLocation(const platform::location::Location& location);
    void addAndSelectGPSLocation();
    void updateGPSLocation();
    void startReverseGeocoderForCoordinate(double latitude, double longitude);
    bool isAnyLocationAuthorizationFromUser() const;

    // Look-up replies.
    /// Reads the "City" elements of a location-service reply; the last one with an "Id"
    /// and a "Name" becomes `justParsedLocation`. A failed look-up passes its error on; a
    /// reply without such a city is a `kLocationReplyNoCity` error (carrying the parser's
    /// error when the reply was malformed). A truncated reply keeps the cities read before
    /// the fault.
    platform::Result<void> parseLocationData(const platform::Result<std::string>& reply);
    platform::Result<std::string> locationDataAtPlacemark(const platform::location::Placemark& placemark);
    static std::string locationQueryForPlacemark(const platform::location::Placemark& placemark);

    void loadFromDefaults(platform::UserDefaults& defaults);
    void saveToDefaults(platform::UserDefaults& defaults);

    bool supportAlerts() const { return supportAlerts_; }
    void setSupportAlerts(bool v) { supportAlerts_ = v; }
    const std::optional<std::string>& preferredLocationIdentifier() const { return preferredLocationIdentifier_; }
    void setPreferredLocationIdentifier(std::optional<std::string> v) { preferredLocationIdentifier_ = std::move(v); }
    const std::optional<std::string>& GPSLocationIdentifier() const { return GPSLocationIdentifier_; }
    void setGPSLocationIdentifier(std::optional<std::string> v) { GPSLocationIdentifier_ = std::move(v); }
    const std::optional<std::string>& selectedLocationIdentifier() const { return selectedLocationIdentifier_; }
    void setSelectedLocationIdentifier(std::optional<std::string> v) { selectedLocationIdentifier_ = std::move(v); }
    const Info& justParsedLocation() const { return justParsedLocation_; }
    void setJustParsedLocation(Info v) { justParsedLocation_ = std::move(v); }
    const std::optional<platform::Error>& lastError() const { return lastError_; }

    // LocationManagerDelegate.
    void locationManagerDidUpdateLocations(platform::location::LocationManager& manager,
                                           const std::vector<platform::location::Location>& locations) override;
    void locationManagerDidFailWithError(platform::location::LocationManager& manager,
                                         const platform::Error& error) override;

private:
    explicit KZJLocationsStorage(KZJLocationChoices& settings);
    void writeLists();
    // Called with mutex_ held.
    bool isLocationInListLocked(const std::optional<std::string>& id) const;
    std::optional<int> listIndexForPositionLocked(int position) const;
    void foundCoreLocationWithCoordinate();
    void stopUpdatingLocationWithIsFound(bool found);
    void locationServiceTimedOut();
    void coreLocationNotFound();
    void failedToGetGPSLocation();
    void addAndSelectGPSLocationFoundGPSCoordinate(const std::optional<platform::location::Coordinate>& position);
    void addAndSelectGPSLocationFoundNewLocation(const std::optional<KZJLocationInfo>& found);
    void updateGPSLocationFoundGPSCoordinates(const std::optional<platform::location::Coordinate>& position);
    void startReverseGeocoderAfterConnectionBecameON();
    /// The location service's replies for a reverse-geocoded position, in the order they
    /// are read: the placemark's own query, then its coordinate when that named no City
    /// (any thread).
    static std::vector<platform::Result<std::string>> fetchReverseGeocodedLocation(
        const KZJLocationServices& services, const platform::location::Coordinate& requested,
        const std::optional<platform::location::Placemark>& placemark);
    void finishReverseGeocodedLocation(const std::vector<platform::Result<std::string>>& replies);
    /// The last "City" of a reply that has an "Id" and a "Name".
    static platform::Result<KZJLocationInfo> readCities(const std::string& bytes);
    /// The saved locations as the user defaults keep them: each id's attribute dictionary.
    nlohmann::json storedLocations() const;
    /// The location service's replies for the skin's default location (nothing when the
    /// skin names none) and its further ones.
    struct DefaultLocationReplies {
        std::optional<platform::Result<std::string>> defaultReply;
        std::vector<platform::Result<std::string>> additionalReplies;
    };
    static DefaultLocationReplies fetchDefaultLocations(const KZJLocationServices& services);
    void applyDefaultLocations(const DefaultLocationReplies& replies);
    void finishDefaultLocations(const DefaultLocationReplies& replies);
    /// Posts `name` from the settings the store belongs to: only their engine hears it.
    void post(const std::string& name) const;
    static void postGPSFound(std::optional<platform::location::Coordinate> position);

    KZJLocationChoices& settings_;
    /// Guards the collections; held over user-defaults writes, never over a call into the
    /// settings or the notification centre.
    mutable std::mutex mutex_;
    platform::Locked<KZJLocationServices> services_;
    std::map<std::string, KZJLocationInfo> locations_;
    std::vector<std::string> sortedLocations_;
    std::vector<std::string> defaultLocationIdentifierList_;
    Info lastSelectedLocation_;
    std::optional<std::string> preferredLocationIdentifier_;
    std::optional<std::string> GPSLocationIdentifier_;
    std::optional<std::string> selectedLocationIdentifier_;
    bool resetDefaultLocationAtNextStart_ = false;
    Info justParsedLocation_;
    bool supportAlerts_ = true;
    std::optional<platform::Error> lastError_;

    std::shared_ptr<platform::location::LocationManager> coreLocationManager_;
    platform::TimerId coreLocationTimer_ = 0;
    unsigned coreLocationAttempts_ = 0;
    bool coreLocationFound_ = false;
    double coreLocationAccuracy_ = 0;
    platform::location::Coordinate lastFoundCoordinates_;

    platform::ObserverToken defaultLocationConnectionObserver_;
    platform::ObserverToken geocoderConnectionObserver_;
    platform::ObserverToken gpsFoundObserver_;
    platform::ObserverToken geocoderFoundObserver_;
    platform::ObserverToken updateGPSObserver_;
};

}  // namespace engine
