/*
 * Answers geocoding calls through an HTTP service: it builds a query URL, sends it with the shared
 * client and turns the JSON reply into placemarks. Unusable input is answered through dispatchMain
 * without a request. Both directions share ask, where the forward flag decides only whether an
 * empty list is an error. The callbacks hold no pointer to the geocoder, so it may be destroyed
 * before the reply arrives.
 */
#include "platform/location/ServiceGeocoder.hpp"

#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "platform/foundation/Json.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/net/HttpClient.hpp"

namespace platform::location {

namespace {

constexpr double kRequestTimeoutSeconds = 20;
// 1,048,576 bytes, set as the request's limit on the reply body.
constexpr std::size_t kMaxReplyBytes = 1u << 20;

platform::Error geocoderError(long code, std::string description) {
    return platform::Error{kGeocoderErrorDomain, code, std::move(description)};
}

/// A text field, cut to the limit without splitting a UTF-8 character; empty when absent
/// or not a text.
std::string textField(const nlohmann::json& entry, std::string_view key) {
    const auto& value = platform::json::at(entry, key);
    if (!value.is_string()) return {};
    std::string text = value.get<std::string>();
    if (text.size() <= kMaxPlacemarkTextBytes) return text;
    // text[cut] is the first byte to be dropped. While it is a UTF-8 continuation byte, the cut
    // moves back to the character's lead byte, so the whole character goes. With a limit of 4,
    // "abcé" (5 bytes) is cut at 3 and leaves "abc".
    std::size_t cut = kMaxPlacemarkTextBytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    text.resize(cut);
    return text;
}

// An entry without a usable position gives none, while missing texts only leave their fields
// empty. The time zone is not read and stays empty, which means unknown.
std::optional<Placemark> readPlacemark(const nlohmann::json& entry) {
    if (!entry.is_object()) return std::nullopt;
    const auto latitude = platform::json::number(platform::json::at(entry, "latitude"));
    const auto longitude = platform::json::number(platform::json::at(entry, "longitude"));
    if (!latitude || !longitude || !std::isfinite(*latitude) || !std::isfinite(*longitude)) return std::nullopt;
    Placemark place;
    place.coordinate = {*latitude, *longitude};
    if (!isValid(place.coordinate)) return std::nullopt;
    place.subThoroughfare = textField(entry, "subThoroughfare");
    place.thoroughfare = textField(entry, "thoroughfare");
    place.city = textField(entry, "locality");
    // The full name goes to stateName and the code to state, the field that addressDictionary
    // gives as "State".
    place.stateName = textField(entry, "administrativeArea");
    place.state = textField(entry, "administrativeAreaCode");
    place.postalCode = textField(entry, "postalCode");
    // An empty text must not overwrite the defaults that Placemark starts with, "United States"
    // and "US".
    if (auto country = textField(entry, "country"); !country.empty()) place.country = country;
    if (auto code = textField(entry, "countryCode"); !code.empty()) place.countryCode = code;
    return place;
}

}  // namespace

// Fails when the body does not parse or holds no array of placemarks. Entries that do not read are
// skipped, so an empty list is still a success here and the caller judges it.
platform::Result<std::vector<Placemark>> parseGeocoderReply(std::string_view body) {
    auto document = platform::json::parse(body);
    if (!document) return document.error();
    const auto& placemarks = platform::json::at(*document, "placemarks");
    if (!placemarks.is_array()) return geocoderError(kGeocodeBadInput, "The geocoding reply holds no list of places.");
    std::vector<Placemark> places;
    for (const auto& entry : placemarks) {
        // The limit counts the places accepted, so skipped entries do not use it up.
        if (places.size() == kMaxReplyPlacemarks) break;
        if (auto place = readPlacemark(entry)) places.push_back(std::move(*place));
    }
    return places;
}

// Trailing slashes go because the paths added later start with one: a base ending in "geo//" ends
// in "geo", and "/forward" follows with a single slash.
ServiceGeocoder::ServiceGeocoder(std::string baseURL) : baseURL_(std::move(baseURL)) {
    while (!baseURL_.empty() && baseURL_.back() == '/') baseURL_.pop_back();
}

void ServiceGeocoder::geocodeAddressString(const std::string& address, Completion completion) {
    if (address.find_first_not_of(" \t\r\n") == std::string::npos) {
        platform::dispatchMain([completion = std::move(completion)] {
            completion(geocoderError(kGeocodeBadInput, "No address to look up."));
        });
        return;
    }
    // The address is escaped as a query value, since a bare "&" or "#" in it would end q early.
    ask(baseURL_ + "/forward?q=" + platform::net::escapeUnreserved(address), true, std::move(completion));
}

void ServiceGeocoder::reverseGeocodeLocation(const Coordinate& coordinate, Completion completion) {
    if (!isValid(coordinate)) {
        platform::dispatchMain([completion = std::move(completion)] {
            completion(geocoderError(kGeocodeBadInput, "The position is not on the earth."));
        });
        return;
    }
    // The range check above bounds the length: at most 18 + 10 + 11 + 11 = 50 characters, as for
    // -90.000000 and -180.000000, plus the terminator.
    char query[96];
    std::snprintf(query, sizeof query, "/reverse?latitude=%.6f&longitude=%.6f", coordinate.latitude,
                  coordinate.longitude);
    ask(baseURL_ + query, false, std::move(completion));
}

void ServiceGeocoder::ask(std::string url, bool forward, Completion completion) {
    platform::net::Request request;
    request.url = std::move(url);
    request.timeoutSeconds = kRequestTimeoutSeconds;
    request.maxBodyBytes = kMaxReplyBytes;
    request.cachePolicy = platform::net::CachePolicy::ReloadIgnoringLocalCacheData;
    request.setHeader("Accept", "application/json");
    platform::net::HttpClient::shared().send(
        std::move(request), [forward, completion = std::move(completion)](platform::net::Reply reply) {
            if (!reply) {
                // A failed request passes on the client's own error, not one made by
                // geocoderError.
                completion(reply.error());
                return;
            }
            if (!reply->isSuccess()) {
                // Any reply without a success status ends here, in reverse searches too, and its
                // body is not parsed.
                completion(geocoderError(kGeocodeFoundNoResult, "The geocoding service answered no place."));
                return;
            }
            auto places = parseGeocoderReply(reply->body);
            if (!places) {
                completion(places.error());
                return;
            }
            // A reverse search with no places is a valid answer and falls through to the success
            // below.
            if (forward && places->empty()) {
                completion(geocoderError(kGeocodeFoundNoResult, "No place matches the address."));
                return;
            }
            completion(std::move(*places));
        });
}

}  // namespace platform::location
