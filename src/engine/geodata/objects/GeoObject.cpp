/*
 * Supplies the default parsing, text and geometry that feature classes inherit. Parsing stores a
 * position in degrees, which the location, distance and screen tests then read. Distances run from
 * degrees to kilometres to whole pixels; the last step also needs `Z`, which parsing here leaves
 * alone, so it has to be set beforehand.
 */
#include "engine/geodata/objects/GeoObject.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "engine/foundation/util/KZJConstants.hpp"
#include "engine/foundation/util/KZJUtil.hpp"
#include "engine/geodata/gml/GeoObjectParsingContext.hpp"
#include "engine/geodata/gml/GmlElement.hpp"
#include "platform/map/MapView.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/ImageView.hpp"

namespace engine {

void GeoObject::parseXMLElement(const GmlElement& element, GeoObjectParsingContext&) {
    // A missing child leaves its coordinate unchanged, and of repeated ones the last wins.
    for (const GmlElement& child : children(element)) {
        if (child.name() == "gml:X")
            setGeoX(child.floatValue());
        else if (child.name() == "gml:Y")
            setGeoY(child.floatValue());
    }
}

std::string GeoObject::description() const {
    // Room for the longest output: two floats of up to 47 characters, a ten-digit level and the
    // labels make 123.
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, " LAT: %f, LONG: %f, Z: %u", static_cast<double>(geoY()),
                  static_cast<double>(geoX()), Z());
    return uniqueObjectID() + buffer;
}

int GeoObject::compareToObject(const GeoObject&) const {
    return 0;
}

float GeoObject::distanceToObject(const GeoObject& other) const {
    const float lat1 = geoY() * gDegToRad;
    const float lat2 = other.geoY() * gDegToRad;
    // Needs no wrapping at the date line: from 179 to -179 gives -358 degrees, whose cosine equals
    // that of 2.
    const float dlon = (other.geoX() - geoX()) * gDegToRad;
    // The cosine sum of an object with itself may land just above 1 in float arithmetic.
    const double cosine = std::sin(double(lat1)) * std::sin(double(lat2)) +
                          std::cos(double(lat1)) * std::cos(double(lat2)) * std::cos(double(dlon));
    const double angle = std::acos(std::clamp(cosine, -1.0, 1.0));
    return static_cast<float>(gEarthRadius * angle);
}

std::int32_t GeoObject::pixelDistanceToObject(const GeoObject& other) const {
    // Taking the larger level keeps the result the same whichever object is asked.
    return pixelsAtLevel(distanceToObject(other), std::max(Z(), other.Z()));
}

std::int32_t GeoObject::pixelsAtLevel(float km, std::uint32_t level) {
    // The same float arithmetic as `KZJUtil::kmDistToPixel`, checked before the conversion:
    // a position read as not-a-number, or a level far beyond the table, must not turn into
    // an undefined integer.
    const float pixels = km * KZJUtil::kmPerPixel(gTileSize * static_cast<float>(KZJUtil::pow2(level)));
    // The negated test also catches not-a-number, which fails every comparison. The bound is the
    // largest float below 2^31, so whatever passes it fits.
    if (!(pixels < 2147483520.0f)) return INT32_MAX;
    return static_cast<std::int32_t>(pixels);
}

bool GeoObject::isAtSameLocationAs(const GeoObject& other) const {
    // Compares plain degrees, so longitudes 180 and -180 count as different places.
    return std::fabs(other.geoX() - geoX()) < 1e-5f && std::fabs(other.geoY() - geoY()) < 1e-5f;
}

std::shared_ptr<platform::ui::ImageView> GeoObject::legendForImage(std::shared_ptr<platform::ui::Image> image) {
    platform::ui::Size size = image ? image->size() : platform::ui::Size{};
    // A null image still yields a view, of zero size.
    auto view = std::make_shared<platform::ui::ImageView>(platform::ui::Rect{{0, 0}, size});
    view->setImage(std::move(image));
    return view;
}

bool GeoObject::containedInArray(const std::vector<std::shared_ptr<GeoObject>>* objects) const {
    if (!objects) return false;
    return std::any_of(objects->begin(), objects->end(),
                       [&](const std::shared_ptr<GeoObject>& o) { return o && isAtSameLocationAs(*o); });
}

bool GeoObject::isInRect(const platform::ui::Rect& rect, const platform::map::MapView* mapView) const {
    platform::ui::Point point{0, 0};
    // Latitude goes first, the reverse of X, Y order.
    if (mapView) point = mapView->convertCoordinateToPoint({geoY(), geoX()}, mapView);
    return rect.contains(point);
}

}  // namespace engine
