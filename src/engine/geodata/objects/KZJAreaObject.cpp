/*
 * Fills a polygon's vertex list from feed coordinates, keeps its bounding box as two corner
 * coordinates, and tests that box against a screen rectangle.
 */
#include "engine/geodata/objects/KZJAreaObject.hpp"

#include <algorithm>
#include <cmath>

#include "engine/geodata/gml/GmlCoordinates.hpp"
#include "platform/map/MapView.hpp"
#include "platform/ui/Geometry.hpp"

namespace engine {

std::size_t KZJAreaObject::size() const {
    return KZJGeoObject::size() + (areaPoints_.capacity() + linePoints_.capacity()) * sizeof(Coordinate);
}

void KZJAreaObject::setBoundRectWithMinLatitude(double minLatitude, double maxLatitude, double minLongitude,
                                                double maxLongitude) {
    topLeft_ = Coordinate{maxLatitude, minLongitude};
    bottomRight_ = Coordinate{minLatitude, maxLongitude};
}

// Without a map view both corners fall on (0, 0), so the result is whether `rect` holds that
// point. An unset corner is converted as a default coordinate.
bool KZJAreaObject::isInRect(const platform::ui::Rect& rect, const platform::map::MapView* mapView) const {
    auto toPoint = [&](const std::optional<Coordinate>& c) {
        if (!mapView) return platform::ui::Point{0, 0};
        return mapView->convertCoordinateToPoint(c.value_or(Coordinate{}), mapView);
    };
    const platform::ui::Point a = toPoint(topLeft_);
    const platform::ui::Point b = toPoint(bottomRight_);
    // The converted corners may come in either order, so minimum and absolute difference keep the
    // size from going negative.
    const platform::ui::Rect box{{std::min(a.x, b.x), std::min(a.y, b.y)},
                                 {std::fabs(b.x - a.x), std::fabs(b.y - a.y)}};
    // A box of no extent (a single point) still meets a rect that holds it.
    if (box.size.width == 0 && box.size.height == 0) return rect.contains(box.origin);
    return rect.intersects(box);
}

void KZJAreaObject::addAreaPointsFromProperty(const GmlElement& property) {
    areaPoints_.reserve(areaPoints_.size() + gmlCoordinatesCapacity(property) + 1);  // + 1: the closing vertex
    readGmlCoordinates(property, [this](double latitude, double longitude) { addAreaPoint({latitude, longitude}); });
    // The closing vertex is the front of the whole list: A, B, C becomes A, B, C, A.
    if (!areaPoints_.empty()) areaPoints_.push_back(areaPoints_.front());
}

}  // namespace engine
