#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Date.hpp"
#include "platform/foundation/Error.hpp"
#include "platform/location/Coordinate.hpp"

namespace platform {
class UserDefaults;
}

namespace platform::location {

enum class AuthorizationStatus {
    NotDetermined = 0,
    Restricted = 1,
    Denied = 2,
    AuthorizedAlways = 3,
    AuthorizedWhenInUse = 4
};

/// The status's settings text: "notDetermined", "restricted", "denied", "authorizedAlways",
/// "authorizedWhenInUse"; and back (none for any other text).
std::string toString(AuthorizationStatus status);
std::optional<AuthorizationStatus> authorizationStatusFromString(const std::string& text);

/// Failures of the location manager (domain "platform.location").
enum LocationErrorCode : long { kLocationErrorLocationUnknown = 0, kLocationErrorDenied = 1 };

/// One position fix.
struct Location {
    Coordinate coordinate;
    double horizontalAccuracy = 0;  // metres; negative means invalid
    platform::Date timestamp;
};

/// Where the device points, in degrees clockwise from north.
struct Heading {
    double magneticHeading = 0;
    double trueHeading = -1;  // negative: not known
    double headingAccuracy = 0;
    platform::Date timestamp;
};

class LocationManager;

/// What a location manager reports. All methods are optional and run on the main loop.
class LocationManagerDelegate {
public:
    virtual ~LocationManagerDelegate() = default;
    virtual void locationManagerDidChangeAuthorizationStatus(LocationManager&, AuthorizationStatus) {}
    virtual void locationManagerDidUpdateLocations(LocationManager&, const std::vector<Location>&) {}
    virtual void locationManagerDidFailWithError(LocationManager&, const platform::Error&) {}
    virtual void locationManagerDidUpdateHeading(LocationManager&, const Heading&) {}
};

/// The device's location service. A Linux machine has no positioning hardware or
/// permission dialog, so both come from settings in the store of the user's choices the
/// caller hands in (the runner's user defaults, which it writes with --set):
/// - "LocationServices.Enabled" (bool, absent: true) — whether location services are on;
/// - "LocationServices.AuthorizationStatus" (status text, absent: "notDetermined");
/// - "LocationServices.AuthorizationAnswer" (status text) — what the user answers when the
///   app asks; absent: the authorization asked for;
/// - "LocationServices.Position" ({"latitude", "longitude", "horizontalAccuracy"?}) — the
///   device's position; absent: the position is unknown;
/// - "LocationServices.Heading" (degrees from north, 0 to 360) — where the device points;
///   absent: the device has no compass.
/// An answer is stored as the new status, as the platform remembers it across runs.
/// Callbacks reach the delegate on the main run loop, never during the call that caused them.
class LocationManager : public std::enable_shared_from_this<LocationManager> {
public:
    /// Over `store`, which must outlive the manager.
    static std::shared_ptr<LocationManager> create(UserDefaults& store);

    static bool locationServicesEnabled(const UserDefaults& store);
    static AuthorizationStatus authorizationStatus(const UserDefaults& store);

    std::weak_ptr<LocationManagerDelegate> delegate() const { return delegate_; }
    /// A new delegate hears the current authorization status, as on the platform.
    void setDelegate(std::weak_ptr<LocationManagerDelegate> delegate);

    /// Asks the user (once: only while the status is not determined and services are on).
    void requestAlwaysAuthorization();
    void requestWhenInUseAuthorization();

    /// Reports the position when authorized, an error when denied or the position is
    /// unknown; waits for an answer while the status is not determined.
    void startUpdatingLocation();
    void stopUpdatingLocation();
    bool isUpdatingLocation() const { return updating_; }

    /// Whether the device has a compass.
    static bool headingAvailable(const UserDefaults& store);
    /// Reports the heading while the device has a compass (whatever the authorization).
    void startUpdatingHeading();
    void stopUpdatingHeading();
    bool isUpdatingHeading() const { return updatingHeading_; }
    /// The last reported heading.
    std::optional<Heading> heading() const { return heading_; }

    /// The last reported fix.
    std::optional<Location> location() const { return location_; }
    double desiredAccuracy() const { return desiredAccuracy_; }
    void setDesiredAccuracy(double metres) { desiredAccuracy_ = metres; }

private:
    explicit LocationManager(UserDefaults& store) : store_(store) {}
    void requestAuthorization(AuthorizationStatus asked);
    void deliverUpdate();
    template <typename Call>
    void notifyDelegate(Call call);

    UserDefaults& store_;
    std::weak_ptr<LocationManagerDelegate> delegate_;
    std::optional<Location> location_;
    double desiredAccuracy_ = -1;  // best available
    bool updating_ = false;
    bool updatingHeading_ = false;
    std::optional<Heading> heading_;
};

}  // namespace platform::location
