#pragma once

#include "engine/geodata/objects/GeoObject.hpp"
#include "platform/foundation/Result.hpp"

namespace engine {

/// Error domain of a geo object's look-up of a value of its own (an icon or a name) for a
/// field outside its table; the text is the warning its caller logs.
inline constexpr const char* kGeoObjectErrorDomain = "GeoObject";
inline constexpr long kGeoObjectImpossibleValue = 1;
/// A geo object's picture that could not be made.
inline constexpr long kGeoObjectNoImage = 2;

/// A point whose position may also be read from LATITUDE / LONGITUDE elements (negated when
/// their text ends in "S" or "W"). `latitude` and `longitude` are double views of the
/// single-precision `geoY` and `geoX`.
class KZJGeoObject : public GeoValue<KZJGeoObject, GeoObject> {
public:
    const char* className() const override { return "KZJGeoObject"; }
    std::string uniqueObjectID() const override { return "KZJ Geo Object"; }
    void parseXMLElement(const GmlElement& element, GeoObjectParsingContext& context) override;

    double latitude() const { return geoY(); }
    void setLatitude(double v) { setGeoY(static_cast<float>(v)); }
    double longitude() const { return geoX(); }
    void setLongitude(double v) { setGeoX(static_cast<float>(v)); }
};

/// A pin: a point with its own label.
class GeoPinObject : public GeoValue<GeoPinObject, KZJGeoObject> {
public:
    const char* className() const override { return "GeoPinObject"; }
    std::string uniqueObjectID() const override { return "Pin Object"; }
};

/// A watch box of geo type 3. It names no document element, so a watch-box document yields
/// no objects.
class GeoWatchBoxObject : public GeoValue<GeoWatchBoxObject, KZJGeoObject> {
public:
    const char* className() const override { return "GeoWatchBoxObject"; }
    std::string uniqueObjectID() const override { return "Watch Box"; }
};

}  // namespace engine
