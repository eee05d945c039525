/*
 * Plays the part of a location service from a settings store: authorization, position and heading
 * are read from it when needed, and the answer to an authorization request is written back. Calls
 * change the manager's state at once but post their reports to the main run loop. A posted task
 * holds only a weak pointer, so it does nothing once the manager is gone. Each start reports at
 * most once, since the store is not watched for later changes.
 */
#include "platform/location/LocationManager.hpp"

#include "platform/foundation/Json.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/foundation/UserDefaults.hpp"

namespace platform::location {

namespace {

constexpr const char* kEnabledKey = "LocationServices.Enabled";
constexpr const char* kStatusKey = "LocationServices.AuthorizationStatus";
constexpr const char* kAnswerKey = "LocationServices.AuthorizationAnswer";
constexpr const char* kPositionKey = "LocationServices.Position";
constexpr const char* kHeadingKey = "LocationServices.Heading";
constexpr const char* kErrorDomain = "platform.location";

bool isAuthorized(AuthorizationStatus status) {
    return status == AuthorizationStatus::AuthorizedAlways || status == AuthorizationStatus::AuthorizedWhenInUse;
}

// Gives none unless the setting is an object with a numeric latitude and longitude in range. The
// timestamp is the moment of reading, not that of the setting.
std::optional<Location> configuredPosition(const UserDefaults& store) {
    const auto position = store.dictionaryForKey(kPositionKey);
    if (!position.is_object()) return std::nullopt;
    const auto latitude = json::number(json::at(position, "latitude"));
    const auto longitude = json::number(json::at(position, "longitude"));
    if (!latitude || !longitude) return std::nullopt;
    Location location;
    location.coordinate = {*latitude, *longitude};
    if (!isValid(location.coordinate)) return std::nullopt;
    // An accuracy that does not read as a number becomes 5 metres.
    location.horizontalAccuracy = json::number(json::at(position, "horizontalAccuracy")).value_or(5);
    location.timestamp = platform::now();
    return location;
}

std::optional<Heading> configuredHeading(const UserDefaults& store) {
    const auto degrees = json::number(store.objectForKey(kHeadingKey));
    if (!degrees || *degrees < 0 || *degrees > 360) return std::nullopt;
    Heading heading;
    // 360 and 0 are the same direction, so a reported heading stays below 360.
    heading.magneticHeading = *degrees == 360 ? 0 : *degrees;
    // No correction for magnetic declination is made: both headings carry the one configured
    // value.
    heading.trueHeading = heading.magneticHeading;
    heading.headingAccuracy = 5;
    heading.timestamp = platform::now();
    return heading;
}

}  // namespace

std::string toString(AuthorizationStatus status) {
    switch (status) {
        case AuthorizationStatus::NotDetermined:
            return "notDetermined";
        case AuthorizationStatus::Restricted:
            return "restricted";
        case AuthorizationStatus::Denied:
            return "denied";
        case AuthorizationStatus::AuthorizedAlways:
            return "authorizedAlways";
        case AuthorizationStatus::AuthorizedWhenInUse:
            return "authorizedWhenInUse";
    }
    // Reached only by a value outside the enumerators.
    return "notDetermined";
}

std::optional<AuthorizationStatus> authorizationStatusFromString(const std::string& text) {
    // Comparing against toString keeps one spelling for both directions. The match is exact, case
    // included, and a status added to the enum must join this list to be readable from settings.
    for (auto status :
         {AuthorizationStatus::NotDetermined, AuthorizationStatus::Restricted, AuthorizationStatus::Denied,
          AuthorizationStatus::AuthorizedAlways, AuthorizationStatus::AuthorizedWhenInUse}) {
        if (toString(status) == text) return status;
    }
    return std::nullopt;
}

std::shared_ptr<LocationManager> LocationManager::create(UserDefaults& store) {
    // The constructor is private, which rules out make_shared. Shared ownership is required,
    // because the posted tasks reach the manager through weak_from_this.
    return std::shared_ptr<LocationManager>(new LocationManager(store));
}

bool LocationManager::locationServicesEnabled(const UserDefaults& store) {
    const auto value = store.objectForKey(kEnabledKey);
    // Only a stored boolean counts; a text such as "false" leaves services on.
    return value.is_boolean() ? value.get<bool>() : true;
}

AuthorizationStatus LocationManager::authorizationStatus(const UserDefaults& store) {
    const auto text = store.stringForKey(kStatusKey);
    // Text that names no status is treated like an absent one.
    return text ? authorizationStatusFromString(*text).value_or(AuthorizationStatus::NotDetermined)
                : AuthorizationStatus::NotDetermined;
}

// Looks the delegate up when the task runs, not when it is posted, so a delegate set in between
// receives the call in place of the old one. The locked pointers keep manager and delegate alive
// until the call returns.
template <typename Call>
void LocationManager::notifyDelegate(Call call) {
    platform::RunLoop::main().post([weakSelf = weak_from_this(), call] {
        auto self = weakSelf.lock();
        if (!self) return;
        if (auto delegate = self->delegate_.lock()) call(*self, *delegate);
    });
}

void LocationManager::setDelegate(std::weak_ptr<LocationManagerDelegate> delegate) {
    delegate_ = std::move(delegate);
    // The status is taken now, so the delegate hears the value as of this call even if the store
    // changes before the task runs.
    const auto status = authorizationStatus(store_);
    notifyDelegate([status](LocationManager& manager, LocationManagerDelegate& d) {
        d.locationManagerDidChangeAuthorizationStatus(manager, status);
    });
}

void LocationManager::requestAlwaysAuthorization() {
    requestAuthorization(AuthorizationStatus::AuthorizedAlways);
}

void LocationManager::requestWhenInUseAuthorization() {
    requestAuthorization(AuthorizationStatus::AuthorizedWhenInUse);
}

void LocationManager::requestAuthorization(AuthorizationStatus asked) {
    // A request that cannot be asked ends silently, with no callback to the delegate.
    if (!locationServicesEnabled(store_) || authorizationStatus(store_) != AuthorizationStatus::NotDetermined) return;
    auto answer = asked;
    if (auto text = store_.stringForKey(kAnswerKey)) {
        // Text that names no status counts as agreement to what was asked.
        answer = authorizationStatusFromString(*text).value_or(asked);
    }
    // Asked only for use while in use, the user cannot grant more than that.
    if (asked == AuthorizationStatus::AuthorizedWhenInUse && answer == AuthorizationStatus::AuthorizedAlways) {
        answer = AuthorizationStatus::AuthorizedWhenInUse;
    }
    // A configured answer of "notDetermined" leaves the question open: nothing is stored or
    // reported, and the app may ask again.
    if (answer == AuthorizationStatus::NotDetermined) return;
    // Stored before anything is posted, because deliverUpdate's task reads the status back from
    // the store.
    store_.setString(kStatusKey, toString(answer));
    notifyDelegate([answer](LocationManager& manager, LocationManagerDelegate& d) {
        d.locationManagerDidChangeAuthorizationStatus(manager, answer);
    });
    // A start made before the answer ended without a report, so its delivery is repeated now that
    // there is a status to act on.
    if (updating_) deliverUpdate();
}

void LocationManager::startUpdatingLocation() {
    // Set before posting, since the task delivers only while the flag is up. Calling again while
    // updating posts another report.
    updating_ = true;
    deliverUpdate();
}

void LocationManager::stopUpdatingLocation() {
    updating_ = false;
}

void LocationManager::deliverUpdate() {
    platform::RunLoop::main().post([weakSelf = weak_from_this()] {
        auto self = weakSelf.lock();
        // A stop between the post and this point cancels the report.
        if (!self || !self->updating_) return;
        auto delegate = self->delegate_.lock();
        const auto status = authorizationStatus(self->store_);
        // Services switched off are reported as a denial, even while the status is undetermined.
        if (!locationServicesEnabled(self->store_) || status == AuthorizationStatus::Denied ||
            status == AuthorizationStatus::Restricted) {
            if (delegate) {
                delegate->locationManagerDidFailWithError(
                    *self, {kErrorDomain, kLocationErrorDenied, "Location services are denied"});
            }
            return;
        }
        // Still undetermined: stay silent with updating_ set, so that requestAuthorization can
        // deliver later.
        if (!isAuthorized(status)) return;
        auto fix = configuredPosition(self->store_);
        if (!fix) {
            if (delegate) {
                delegate->locationManagerDidFailWithError(
                    *self, {kErrorDomain, kLocationErrorLocationUnknown, "The location is unknown"});
            }
            return;
        }
        // Stored before the delegate is called, so location() already gives this fix inside the
        // callback. It is kept without a delegate too, and a later failure does not clear it.
        self->location_ = fix;
        if (delegate) delegate->locationManagerDidUpdateLocations(*self, {*fix});
    });
}

bool LocationManager::headingAvailable(const UserDefaults& store) {
    return configuredHeading(store).has_value();
}

void LocationManager::startUpdatingHeading() {
    updatingHeading_ = true;
    platform::RunLoop::main().post([weakSelf = weak_from_this()] {
        auto self = weakSelf.lock();
        if (!self || !self->updatingHeading_) return;
        auto heading = configuredHeading(self->store_);
        // Without a usable heading the delegate hears nothing, not even an error, and
        // updatingHeading_ stays set.
        if (!heading) return;
        self->heading_ = heading;
        if (auto delegate = self->delegate_.lock()) delegate->locationManagerDidUpdateHeading(*self, *heading);
    });
}

void LocationManager::stopUpdatingHeading() {
    updatingHeading_ = false;
}

}  // namespace platform::location
