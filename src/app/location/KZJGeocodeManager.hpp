#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/foundation/Error.hpp"
#include "platform/location/Geocoder.hpp"

namespace app {

/// Hears the outcome of a `KZJGeocodeManager` look-up, on the main thread.
class KZJGeocodeManagerDelegate {
public:
    virtual ~KZJGeocodeManagerDelegate() = default;
    virtual void forwardGeocodeSucceeded(const std::string& address,
                                         const platform::location::Coordinate& location) = 0;
    /// The geocoder's error; an empty text is `kGeocodeBadInput` and an answer without a
    /// place `kGeocodeFoundNoResult` (domain `kGeocoderErrorDomain`).
    virtual void forwardGeocodeFailed(const platform::Error& error) = 0;
};

/// Turns a typed place (address, city, postal code) into a short address text and a
/// location through the process's geocoder, shortening state names to their postal
/// abbreviations with the app's table (resource "USStateAbbreviations.json": upper-cased
/// state name → abbreviation). Keeps its delegate for its own lifetime.
class KZJGeocodeManager : public std::enable_shared_from_this<KZJGeocodeManager> {
public:
    static std::shared_ptr<KZJGeocodeManager> create(std::shared_ptr<KZJGeocodeManagerDelegate> delegate);

    /// An empty text fails at once (no look-up); otherwise the geocoder's answer reaches the
    /// delegate.
    void performForwardGeocode(const std::string& text);
    void handleForwardGeocodeFailed(const platform::Error& error);
    void handleForwardGeocodeGotPlacemarks(const std::vector<platform::location::Placemark>& placemarks);

    /// "" for none; the text, followed by one blank when `appendSpace` is set.
    static std::string getStringSafe(const std::optional<std::string>& text, bool appendSpace);

    const std::shared_ptr<KZJGeocodeManagerDelegate>& delegate() const { return delegate_; }
    const nlohmann::json& usStateAbbreviations() const { return usStateAbbreviations_; }

private:
    explicit KZJGeocodeManager(std::shared_ptr<KZJGeocodeManagerDelegate> delegate);

    std::shared_ptr<KZJGeocodeManagerDelegate> delegate_;
    std::shared_ptr<platform::location::Geocoder> geocoder_;
    nlohmann::json usStateAbbreviations_ = nlohmann::json::object();
};

}  // namespace app
