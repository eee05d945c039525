/*
 * Finds places for an address, or the place nearest a coordinate, by scanning an in-memory list
 * built from CSV text. Both asynchronous calls search at once on the caller's thread and hand only
 * the answer to dispatchMain. City and state comparisons run both sides through folded, so query
 * and table may differ in case and spacing. Geocoder::shared chooses between this table and a
 * remote service.
 */
#include "platform/location/GazetteerGeocoder.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>
#include <sstream>

#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/Date.hpp"
#include "platform/foundation/Error.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/foundation/Text.hpp"
#include "platform/location/ServiceGeocoder.hpp"
#include "platform/net/HttpClient.hpp"

namespace platform::location {

namespace {

/// Lower case with runs of spaces folded to one, for comparing place names.
std::string folded(std::string_view text) {
    std::string out;
    bool space = false;
    for (char c : trimmed(text)) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            space = true;
            continue;
        }
        // The gap is written only when another character follows it, so a run of blanks never ends
        // the result: "New \t York" becomes "new york".
        if (space && !out.empty()) out += ' ';
        space = false;
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

// Quotes have no meaning here, so a quoted name with a comma splits in two. An empty field in the
// middle is kept, but one after a final comma is not: "a,,b" gives three fields and "a,b," gives
// two, so a row with an empty zone counts as six fields.
std::vector<std::string> splitFields(const std::string& line) {
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, ',')) fields.emplace_back(trimmed(field));
    return fields;
}

// The whole text must be a number: "12.5x" and an empty field give none. The decimal mark is a
// point whatever the locale.
std::optional<double> toDouble(const std::string& text) {
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

bool isPostalCode(std::string_view text) {
    return text.size() == 5 && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

platform::Error noResult() {
    return platform::Error{kGeocoderErrorDomain, kGeocodeFoundNoResult, "No place matches the address."};
}

}  // namespace

nlohmann::json Placemark::addressDictionary() const {
    nlohmann::json address = {
        {"City", city}, {"State", state}, {"ZIP", postalCode}, {"Country", country}, {"CountryCode", countryCode}};
    if (!thoroughfare.empty()) address["Thoroughfare"] = thoroughfare;
    if (!subThoroughfare.empty()) address["SubThoroughfare"] = subThoroughfare;
    return address;
}

std::shared_ptr<Geocoder> Geocoder::shared() {
    // The setting is looked up on each call and, when set, gives a new geocoder each time, whereas
    // the gazetteer below is one object shared by all callers.
    if (auto service = platform::Bundle::main().infoString(kGeocoderServiceURLKey); !service.empty())
        return std::make_shared<ServiceGeocoder>(std::move(service));
    // Read once: the bundle's place list does not change while the app runs.
    static const std::shared_ptr<Geocoder> gazetteer = [] {
        // Without a bundled table the geocoder is made over an empty list, so callers still get an
        // object, whose forward searches answer the no-result error.
        auto table = GazetteerGeocoder::bundledTable();
        return table ? std::make_shared<GazetteerGeocoder>(*table)
                     : std::make_shared<GazetteerGeocoder>(std::vector<Placemark>{});
    }();
    return gazetteer;
}

std::vector<Placemark> parseGazetteer(const std::string& csvText) {
    std::vector<Placemark> places;
    std::istringstream in(csvText);
    std::string line;
    bool header = true;
    while (std::getline(in, line)) {
        // The first line is dropped whatever it holds, so a table must start with its header.
        if (header) {
            header = false;
            continue;
        }
        auto fields = splitFields(line);
        // City and state are required; the state's full name and the postal code may be empty.
        if (fields.size() < 6 || fields.size() > 7 || fields[0].empty() || fields[1].empty()) continue;
        auto latitude = toDouble(fields[4]);
        auto longitude = toDouble(fields[5]);
        if (!latitude || !longitude) continue;
        Placemark place;
        place.city = fields[0];
        place.state = fields[1];
        place.stateName = fields[2];
        place.postalCode = fields[3];
        place.coordinate = {*latitude, *longitude};
        // from_chars also reads "nan" and "inf", which are turned away here together with degrees
        // out of range.
        if (!isValid(place.coordinate)) continue;
        // A stray comma in a name shifts the fields: a row whose last field is no zone is skipped.
        if (fields.size() == 7 && !platform::TimeZone::named(fields[6])) continue;
        if (fields.size() == 7) place.timeZone = fields[6];
        places.push_back(std::move(place));
    }
    return places;
}

GazetteerGeocoder::GazetteerGeocoder(const std::filesystem::path& csvFile, double maxDistanceMetres)
    : maxDistance_(maxDistanceMetres) {
    std::ifstream in(csvFile, std::ios::binary);
    std::stringstream text;
    // For a file that did not open, this inserts nothing and text stays empty, so the parse gives
    // no places.
    text << in.rdbuf();
    places_ = parseGazetteer(text.str());
}

GazetteerGeocoder::GazetteerGeocoder(std::vector<Placemark> places, double maxDistanceMetres)
    : places_(std::move(places)), maxDistance_(maxDistanceMetres) {}

std::optional<std::filesystem::path> GazetteerGeocoder::bundledTable() {
    return platform::Bundle::main().pathForResource("us_places", "csv", "gazetteer");
}

// Reads the query as a postal code, then as a city with an optional region after a comma, then as
// a city and region parted by the last space. Matches come back in table order, and there may be
// several.
std::vector<Placemark> GazetteerGeocoder::search(const std::string& address) const {
    std::string query = folded(address);
    std::vector<Placemark> found;
    if (query.empty()) return found;
    if (isPostalCode(query)) {
        for (const auto& place : places_)
            if (place.postalCode == query) found.push_back(place);
        return found;
    }
    std::string city = query;
    std::string region;
    if (auto comma = query.find(','); comma != std::string::npos) {
        // Each half is folded again because the cut leaves a blank at its edge: "austin, tx 78701"
        // gives "austin" and "tx 78701", and the region then shrinks to "tx".
        city = folded(query.substr(0, comma));
        region = folded(query.substr(comma + 1));
        // "City, ST 12345": the postal code narrows nothing a state does not.
        if (auto space = region.rfind(' '); space != std::string::npos && isPostalCode(region.substr(space + 1)))
            region = folded(region.substr(0, space));
    }
    auto collect = [&](const std::string& cityName, const std::string& regionName) {
        for (const auto& place : places_) {
            if (folded(place.city) != cityName) continue;
            // An empty region accepts the city in any state; otherwise either the abbreviation or
            // the full name may match.
            if (!regionName.empty() && folded(place.state) != regionName && folded(place.stateName) != regionName)
                continue;
            found.push_back(place);
        }
    };
    collect(city, region);
    // "City ST" without a comma, as geocoding services read it too.
    if (found.empty() && region.empty()) {
        // Splitting at the last space turns "new york ny" into "new york" and "ny". A state name
        // of two words is not recognised this way and needs the comma.
        if (auto space = query.rfind(' '); space != std::string::npos)
            collect(folded(query.substr(0, space)), folded(query.substr(space + 1)));
    }
    return found;
}

std::optional<Placemark> GazetteerGeocoder::nearest(const Coordinate& coordinate) const {
    if (!isValid(coordinate)) return std::nullopt;
    const Placemark* best = nullptr;
    // Starting from the limit makes it the first distance to beat. A place exactly at the limit
    // still counts, and of two equally distant places the later one in the table wins.
    double bestDistance = maxDistance_;
    for (const auto& place : places_) {
        double d = distanceBetween(coordinate, place.coordinate);
        if (d <= bestDistance) {
            bestDistance = d;
            best = &place;
        }
    }
    if (!best) return std::nullopt;
    return *best;
}

void GazetteerGeocoder::geocodeAddressString(const std::string& address, Completion completion) {
    auto found = search(address);
    // The task holds the results and no pointer to the geocoder, which may therefore be destroyed
    // before the answer is delivered.
    platform::dispatchMain([found = std::move(found), completion = std::move(completion)]() mutable {
        if (!completion) return;
        if (found.empty())
            completion(noResult());
        else
            completion(std::move(found));
    });
}

void GazetteerGeocoder::reverseGeocodeLocation(const Coordinate& coordinate, Completion completion) {
    auto place = nearest(coordinate);
    // nearest gives none both for a bad coordinate and for one far from every place; this flag
    // tells the error from the empty answer.
    bool valid = isValid(coordinate);
    platform::dispatchMain([place, valid, completion = std::move(completion)] {
        if (!completion) return;
        if (!valid)
            completion(platform::Error{kGeocoderErrorDomain, kGeocodeBadInput, "The coordinate is not valid."});
        else if (place)
            completion(std::vector<Placemark>{*place});
        else
            completion(std::vector<Placemark>{});
    });
}

}  // namespace platform::location
