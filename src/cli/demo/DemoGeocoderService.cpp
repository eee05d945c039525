/*
 * Answers address searches and coordinate lookups as JSON lists of places, taken from a gazetteer
 * held in memory. The forward route splits off a leading house number and street, searches for the
 * rest, and puts the street parts back into each place found. The reverse route parses two
 * coordinates and gives the nearest place, if there is one. Both routes share one gazetteer and
 * build their entries and replies with the same helpers.
 */
#include "cli/demo/DemoGeocoderService.hpp"

#include <cctype>
#include <charconv>
#include <memory>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "cli/demo/DemoService.hpp"
#include "platform/foundation/Text.hpp"
#include "platform/location/GazetteerGeocoder.hpp"
#include "platform/net/HttpClient.hpp"

namespace demo {

namespace {

using platform::location::Placemark;

nlohmann::json placemarkJson(const Placemark& place, const std::string& houseNumber, const std::string& street) {
    nlohmann::json entry = {{"latitude", place.coordinate.latitude},
                            {"longitude", place.coordinate.longitude},
                            {"locality", place.city},
                            {"administrativeArea", place.stateName},
                            {"administrativeAreaCode", place.state},
                            {"postalCode", place.postalCode},
                            {"country", place.country},
                            {"countryCode", place.countryCode}};
    // The street fields are left out altogether when empty, rather than sent as empty strings.
    if (!houseNumber.empty()) entry["subThoroughfare"] = houseNumber;
    if (!street.empty()) entry["thoroughfare"] = street;
    return entry;
}

void answer(httplib::Response& response, const nlohmann::json& placemarks) {
    response.set_content(nlohmann::json{{"placemarks", placemarks}}.dump(), "application/json");
}

std::optional<double> number(const std::string& text) {
    double value = 0;
    const auto* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // The whole text has to be a number: "41.5" is read, while "41.5N" and an empty string give
    // nothing. from_chars does not depend on the locale, so the decimal sign is always a point.
    if (error != std::errc() || stop != end) return std::nullopt;
    return value;
}

}  // namespace

void DemoGeocoderService::install(DemoService& service) {
    // Both handlers hold a share of the gazetteer, which keeps it alive after this method returns.
    auto gazetteer = std::make_shared<platform::location::GazetteerGeocoder>(
        platform::location::GazetteerGeocoder::bundledTable().value_or(""));
    auto& server = service.server();
    server.Get("/geocoder/forward", [gazetteer](const httplib::Request& request, httplib::Response& response) {
        // A missing parameter reads as an empty string, so an absent q and a blank one both end in
        // the 400 below.
        std::string query(platform::trimmed(request.get_param_value("q"), platform::kBlanks));
        if (query.empty()) {
            response.status = 400;
            response.set_content("q is required", "text/plain");
            return;
        }
        // "12 Main St, Springfield, IL": the street part is given back as it was typed.
        std::string houseNumber, street;
        // Only a query that starts with a digit and has a comma can carry a street, so a plain
        // "62701" goes to the search whole. The cast matters because isdigit is undefined for
        // negative char values; the check above makes sure that there is a first character.
        if (const auto comma = query.find(',');
            comma != std::string::npos && std::isdigit(static_cast<unsigned char>(query[0]))) {
            const std::string address(platform::trimmed(query.substr(0, comma), platform::kBlanks));
            const auto space = address.find(' ');
            // Without a space there is no street after the number, so "62701, IL" keeps its first
            // part in the search.
            if (space != std::string::npos) {
                // "12 Main St, Springfield, IL" gives the house number "12", the street "Main St"
                // and the remaining query "Springfield, IL".
                houseNumber = address.substr(0, space);
                street = platform::trimmed(address.substr(space + 1), platform::kBlanks);
                query = platform::trimmed(query.substr(comma + 1), platform::kBlanks);
            }
        }
        auto places = gazetteer->search(query);
        // "Springfield IL", as the app writes a station's city and state: the last word
        // is the state.
        if (places.empty() && query.find(',') == std::string::npos) {
            // Splits at the last space, so "New York NY" becomes "New York, NY". This is tried
            // only after the whole text found nothing, which lets a city name of several words
            // match first.
            if (const auto space = query.rfind(' '); space != std::string::npos)
                places = gazetteer->search(query.substr(0, space) + ", " + query.substr(space + 1));
        }
        // Made an array explicitly, so that no result is sent as [] and not as null.
        nlohmann::json placemarks = nlohmann::json::array();
        for (const auto& place : places) placemarks.push_back(placemarkJson(place, houseNumber, street));
        answer(response, placemarks);
    });
    server.Get("/geocoder/reverse", [gazetteer](const httplib::Request& request, httplib::Response& response) {
        const auto latitude = number(request.get_param_value("latitude"));
        const auto longitude = number(request.get_param_value("longitude"));
        if (!latitude || !longitude) {
            response.status = 400;
            response.set_content("latitude and longitude are required", "text/plain");
            return;
        }
        nlohmann::json placemarks = nlohmann::json::array();
        // No place nearby gives an empty list, not an error. The empty strings keep the street
        // fields out of the entry.
        if (auto place = gazetteer->nearest({*latitude, *longitude}))
            placemarks.push_back(placemarkJson(*place, "", ""));
        answer(response, placemarks);
    });
}

std::string DemoGeocoderService::serviceURL(const DemoService& service) {
    return service.baseUrl() + "/geocoder";
}

}  // namespace demo
