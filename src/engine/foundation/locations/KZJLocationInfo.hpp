#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

/// A weather location: the attributes of a "City" element of the weather location service.
/// The attributes the engine reads have members of their own; every other attribute, and a
/// named one whose stored value is not a text, is kept as it came in `otherAttributes`, so a
/// record read from the user defaults is written back exactly as it was read.
struct KZJLocationInfo {
    std::optional<std::string> id;           ///< "Id", the location's key at the service
    std::optional<std::string> name;         ///< "Name"
    std::optional<std::string> alias;        ///< "Alias", the user's own name when non-empty
    std::optional<std::string> latitude;     ///< "Latitude", as written (degrees)
    std::optional<std::string> longitude;    ///< "Longitude", as written (degrees)
    std::optional<std::string> countryName;  ///< "CountryName"
    std::optional<std::string> stateAbbr;    ///< "StateAbbr"
    /// The remaining attributes, by name, as they were stored.
    nlohmann::json otherAttributes = nlohmann::json::object();

    /// The record of a stored or parsed attribute dictionary; anything but an object gives an
    /// empty record.
    static KZJLocationInfo fromAttributes(const nlohmann::json& attributes);
    /// The attribute dictionary, as the user defaults keep it.
    nlohmann::json attributes() const;

    bool empty() const;
    /// Takes every attribute `other` has, keeping this record's others.
    void merge(const KZJLocationInfo& other);
    /// The alias when it is non-empty.
    std::optional<std::string> usableAlias() const;
    /// The latitude and longitude in degrees: a text read as the platform reads a decimal, a
    /// number stored as a number taken as it is; 0 when absent or unreadable.
    double latitudeDegrees() const;
    double longitudeDegrees() const;

    bool operator==(const KZJLocationInfo&) const = default;
};

}  // namespace engine
