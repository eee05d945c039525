/*
 * Takes a typed address, asks the shared geocoder for matching places and reports one result to
 * the delegate. Each outcome goes through one of two handlers: an error, an empty input or an
 * empty answer ends in the failure handler, and a list of places ends in the other, which builds
 * the address text. The abbreviation table is read when the manager is built and only looked up
 * afterwards.
 */
#include "app/location/KZJGeocodeManager.hpp"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/Json.hpp"

namespace app {

namespace {

// Works byte by byte. The cast to unsigned char is needed because std::toupper is undefined for
// negative values, which a plain char can hold for bytes outside ASCII.
std::string geocodeUpperCased(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Turns an empty placemark field into none, so that getStringSafe drops it together with its
// blank.
std::optional<std::string> nonEmpty(const std::string& text) {
    return text.empty() ? std::nullopt : std::optional<std::string>(text);
}

/// The app's table; an absent or unreadable resource leaves it empty.
nlohmann::json loadAbbreviations() {
    const auto path = platform::Bundle::main().pathForResource("USStateAbbreviations", "json");
    if (!path) return nlohmann::json::object();
    std::ifstream in(*path);
    std::stringstream text;
    text << in.rdbuf();
    // Text that does not parse, or parses to something other than an object, also ends as an empty
    // object, so look-ups by state name have an object to work on.
    auto table = platform::json::parse(text.str());
    return table && table->is_object() ? std::move(*table) : nlohmann::json::object();
}

}  // namespace

// The constructor is private, so make_shared cannot reach it. Shared ownership is required:
// performForwardGeocode relies on weak_from_this, which would give an empty pointer otherwise, and
// the answer would be dropped.
std::shared_ptr<KZJGeocodeManager> KZJGeocodeManager::create(std::shared_ptr<KZJGeocodeManagerDelegate> delegate) {
    return std::shared_ptr<KZJGeocodeManager>(new KZJGeocodeManager(std::move(delegate)));
}

KZJGeocodeManager::KZJGeocodeManager(std::shared_ptr<KZJGeocodeManagerDelegate> delegate)
    : delegate_(std::move(delegate)),
      geocoder_(platform::location::Geocoder::shared()),
      usStateAbbreviations_(loadAbbreviations()) {}

void KZJGeocodeManager::performForwardGeocode(const std::string& text) {
    if (text.empty()) {
        // The delegate hears this failure before performForwardGeocode returns, so a caller must
        // be ready for it by then.
        handleForwardGeocodeFailed(
            {platform::location::kGeocoderErrorDomain, platform::location::kGeocodeBadInput, "No address to look up."});
        return;
    }
    // The callback holds the manager weakly: a pending look-up does not prolong its life, and an
    // answer that comes after it is gone is ignored.
    std::weak_ptr<KZJGeocodeManager> weak = weak_from_this();
    geocoder_->geocodeAddressString(text,
                                    [weak](platform::Result<std::vector<platform::location::Placemark>> placemarks) {
                                        auto self = weak.lock();
                                        if (!self) return;
                                        if (!placemarks)
                                            self->handleForwardGeocodeFailed(placemarks.error());
                                        else
                                            self->handleForwardGeocodeGotPlacemarks(*placemarks);
                                    });
}

void KZJGeocodeManager::handleForwardGeocodeFailed(const platform::Error& error) {
    if (delegate_) delegate_->forwardGeocodeFailed(error);
}

void KZJGeocodeManager::handleForwardGeocodeGotPlacemarks(
    const std::vector<platform::location::Placemark>& placemarks) {
    // The geocoder never answers no place without an error; should it, that is a failure.
    if (placemarks.empty()) {
        handleForwardGeocodeFailed({platform::location::kGeocoderErrorDomain, platform::location::kGeocodeFoundNoResult,
                                    "No place matches the address."});
        return;
    }
    // Only the first place is used, however many the geocoder returns.
    const auto& place = placemarks.front();
    std::optional<std::string> state = nonEmpty(place.stateName);
    if (state) {
        // The key is upper-cased to match the table, so "Texas" is looked up as "TEXAS". A state
        // without a string entry there keeps the geocoder's own name.
        const auto& abbreviation = platform::json::at(usStateAbbreviations_, geocodeUpperCased(*state));
        if (abbreviation.is_string()) state = abbreviation.get<std::string>();
    }
    // With "12", "Main St", "Austin" and a state shortened to "TX" this gives "12 Main St Austin
    // TX"; without a house number it starts at "Main St".
    const std::string text = getStringSafe(nonEmpty(place.subThoroughfare), true) +
                             getStringSafe(nonEmpty(place.thoroughfare), true) +
                             getStringSafe(nonEmpty(place.city), true) + getStringSafe(state, false);
    if (delegate_) delegate_->forwardGeocodeSucceeded(text, place.coordinate);
}

std::string KZJGeocodeManager::getStringSafe(const std::optional<std::string>& text, bool appendSpace) {
    if (!text) return {};
    return appendSpace ? *text + " " : *text;
}

}  // namespace app
