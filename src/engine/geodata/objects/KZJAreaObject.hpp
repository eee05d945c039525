#pragma once

#include <optional>
#include <vector>

#include "engine/foundation/util/KZJConstants.hpp"
#include "engine/geodata/objects/KZJGeoObject.hpp"
#include "platform/map/MapGeometry.hpp"

namespace engine {

class GmlElement;

/// A polygon with a bounding box. The vertex lists may hold the separator point
/// (`gWnWSeparationPointValue` as both latitude and longitude), which ends one part of the
/// outline and begins the next.
class KZJAreaObject : public GeoValue<KZJAreaObject, KZJGeoObject> {
public:
    using Coordinate = platform::map::LocationCoordinate2D;
    static constexpr std::uint32_t kAreaMinPixelDistance = 5;

    const char* className() const override { return "KZJAreaObject"; }
    std::size_t size() const override;
    std::string uniqueObjectID() const override { return "Area object"; }
    bool isSingleGeoPoint() const override { return false; }
    /// Whether the bounding box, converted by the map view, meets `rect`.
    bool isInRect(const platform::ui::Rect& rect, const platform::map::MapView* mapView) const override;

    const std::vector<Coordinate>& areaPoints() const { return areaPoints_; }
    void addAreaPoint(const Coordinate& point) { areaPoints_.push_back(point); }
    /// An outline that the families' managers build after parsing; empty unless one does.
    std::vector<Coordinate>& linePoints() { return linePoints_; }
    const std::vector<Coordinate>& linePoints() const { return linePoints_; }
    const std::optional<Coordinate>& topLeftBoundingPoint() const { return topLeft_; }
    const std::optional<Coordinate>& bottomRightBoundingPoint() const { return bottomRight_; }
    void setBoundRectWithMinLatitude(double minLatitude, double maxLatitude, double minLongitude, double maxLongitude);

    /// Adds the vertices of the `gml:coordinates` list under `property` and closes the ring
    /// with the first vertex (the area families' variant of the coordinate-list reading).
    void addAreaPointsFromProperty(const GmlElement& property);

    static bool isSeparator(const Coordinate& c) {
        return c.latitude == gWnWSeparationPointValue && c.longitude == gWnWSeparationPointValue;
    }

private:
    std::vector<Coordinate> areaPoints_;
    std::vector<Coordinate> linePoints_;
    std::optional<Coordinate> topLeft_;
    std::optional<Coordinate> bottomRight_;
};

}  // namespace engine
