#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/location/Geocoder.hpp"
#include "platform/net/HttpClient.hpp"

namespace platform::location {

/// A geocoder over a small table of places read from a CSV file with the header
/// "city,state,state_name,postal_code,latitude,longitude,time_zone" (the zone, an ICU id, may
/// be left out of a row). Forward search understands
/// "City", "City, ST", "City, State Name", "City, ST 12345" and a bare postal code, ignoring
/// case and extra spaces. Reverse search answers the nearest place within `maxDistance`.
class GazetteerGeocoder : public Geocoder {
public:
    /// Reads the table; unreadable rows are skipped, a missing file gives an empty table.
    explicit GazetteerGeocoder(const std::filesystem::path& csvFile, double maxDistanceMetres = 80000);
    explicit GazetteerGeocoder(std::vector<Placemark> places, double maxDistanceMetres = 80000);

    /// The bundled table (resources/gazetteer/us_places.csv).
    static std::optional<std::filesystem::path> bundledTable();

    void geocodeAddressString(const std::string& address, Completion completion) override;
    void reverseGeocodeLocation(const Coordinate& coordinate, Completion completion) override;

    /// The synchronous searches behind the two calls above.
    std::vector<Placemark> search(const std::string& address) const;
    std::optional<Placemark> nearest(const Coordinate& coordinate) const;

    std::size_t size() const { return places_.size(); }

private:
    std::vector<Placemark> places_;
    double maxDistance_;
};

/// Parses the gazetteer's CSV text into places (rows that do not read are skipped).
std::vector<Placemark> parseGazetteer(const std::string& csvText);

}  // namespace platform::location
