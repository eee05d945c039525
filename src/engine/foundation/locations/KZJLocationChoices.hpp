#pragma once

namespace platform {
class UserDefaults;
}

namespace engine {

/// What keeping the saved locations reads and changes of the engine whose settings hold the
/// store: the user defaults the store keeps its lists in, two start-up flags and two device
/// facts. The engine's settings implement it and make their store over themselves
/// (`KZJLocationsStorage::create`), as they hand the layer model a `KZJLayerChoices`; the store,
/// below them, never includes them, and they outlive it. What the store announces is posted
/// from `notificationSender`, so only that engine follows it.
class KZJLocationChoices {
public:
    virtual ~KZJLocationChoices() = default;

    /// Where the lists, the selection and the preferred location are kept.
    virtual platform::UserDefaults& defaults() const = 0;
    /// Nothing was stored yet: the store starts from the station's default locations.
    virtual bool isVeryFirstRun() const = 0;
    /// Set once stored locations are restored; a failed position search then keeps to them.
    virtual bool didUserSelectLocationOnStartup() const = 0;
    virtual void setDidUserSelectLocationOnStartup(bool selected) = 0;
    /// Where the user faces can be shown: set when a position is found on a device with a
    /// compass, cleared when none is found.
    virtual void setIsShowDirection(bool show) = 0;
    virtual void setIsAuthorizedForLocationServices(bool authorized) = 0;
    /// The engine's settings, as the sender of what the store posts.
    virtual const void* notificationSender() const = 0;
};

}  // namespace engine
