/*
 * Cuts a line of coordinates where it crosses a meridian and strokes the pieces, so that no stroke
 * runs across the whole map from one edge to the other. `drawPolylineWithArray` has `splitArray`
 * deal the points into two lists, one for each side of the cut, with `interceptOnLongitude`
 * finding the ends at the cut. `walkList` then converts each list to view points and builds one
 * path per part. Separator points travel through the split unchanged and end a part in the walk.
 */
#include "engine/geodata/drawing/GeoPolylineDrawer.hpp"

#include <cmath>

#include "engine/geodata/callouts/GeoDrawingContext.hpp"
#include "platform/map/MapView.hpp"
#include "platform/ui/Path.hpp"

namespace engine {

namespace {
constexpr double kInterceptOffset = 0.01;
}

double GeoPolylineDrawer::normalizeLongitude(double longitude) {
    if (!std::isfinite(longitude)) return longitude;
    // Whole turns first, so a hostile value does not loop for ages; the loops then settle it
    // exactly as stepping by 360 would.
    if (std::fabs(longitude) > 3600) longitude = std::fmod(longitude, 360.0);
    while (longitude < -180) longitude += 360;
    while (longitude > 180) longitude -= 360;
    return longitude;
}

// Interpolates latitude linearly and does not wrap longitudes, so the caller must first shift both
// ends onto one continuous range. From (10, 170) to (20, 190) at 180 the latitude is 10 + 10 * 10
// / 20 = 15. With equal longitudes the division is skipped and b's latitude is used.
GeoPolylineDrawer::Coordinate GeoPolylineDrawer::pointOnLineFromLocation(const Coordinate& a, const Coordinate& b,
                                                                         double longitude) {
    double latitude;
    if (a.latitude == b.latitude)
        latitude = a.latitude;
    else if (a.longitude == b.longitude)
        latitude = b.latitude;
    else
        latitude = a.latitude + (longitude - a.longitude) * (a.latitude - b.latitude) / (a.longitude - b.longitude);
    return {latitude, longitude};
}

bool GeoPolylineDrawer::interceptOnLongitude(double meridian, const Coordinate& from, const Coordinate& to,
                                             std::optional<Coordinate>& fromIntercept,
                                             std::optional<Coordinate>& toIntercept) {
    fromIntercept.reset();
    toIntercept.reset();
    // Normalising the difference picks the shorter way round: 170 to -170 is -340, which becomes
    // +20, eastward. A zero difference runs along a meridian, cannot cross one, and would divide
    // by zero below.
    const double d = normalizeLongitude(to.longitude - from.longitude);
    if (d == 0 || !std::isfinite(d)) return false;
    // The offset takes the sign of the travel direction, so `meridian - e` is always on the side
    // the segment comes from.
    const double e = std::copysign(kInterceptOffset, d);
    auto interceptAt = [&](double longitude) -> std::optional<Coordinate> {
        // The fraction of the segment covered at this longitude. Going from 170 to -170 over 180,
        // the near intercept 179.99 gives 9.99 / 20 = 0.4995, and the far one, normalised to
        // -179.99, gives 10.01 / 20 = 0.5005.
        const double t = normalizeLongitude(longitude - from.longitude) / d;
        if (t < 0 || t > 1) return std::nullopt;
        return Coordinate{from.latitude + (to.latitude - from.latitude) * t, longitude};
    };
    fromIntercept = interceptAt(normalizeLongitude(meridian - e));
    toIntercept = interceptAt(normalizeLongitude(meridian + e));
    const double t = normalizeLongitude(meridian - from.longitude) / d;
    // Both ends count, so a segment that only touches the meridian is reported as crossing,
    // possibly with just one intercept set.
    return t >= 0 && t <= 1;
}

double GeoPolylineDrawer::splitMeridianForMap(const platform::map::MapView& mapView) {
    (void)mapView;
    // The same for every map: the view is not consulted.
    return 180;
}

std::array<GeoPolylineDrawer::PointList, 2> GeoPolylineDrawer::splitArray(const PointList& points, double meridian,
                                                                          bool insertDelimAfterSplit) {
    std::array<PointList, 2> lists;
    // Index of the list being filled; each crossing flips it between 0 and 1. With separators on,
    // (0, 170), (0, -170) cut at 180 leaves 170, 179.99, separator in list 0 and -179.99, -170 in
    // list 1.
    std::size_t current = 0;
    std::optional<Coordinate> previous;
    for (const auto& point : points) {
        if (previous && !isSeparator(point)) {
            std::optional<Coordinate> near, far;
            if (interceptOnLongitude(meridian, *previous, point, near, far)) {
                if (near) lists[current].push_back(*near);
                if (insertDelimAfterSplit) lists[current].push_back(kSeparator);
                if (far) lists[1 - current].push_back(*far);
                current = 1 - current;
            }
        }
        // The map is flat from -180 to 180, so a point given past 180 is put where it shows.
        lists[current].push_back(isSeparator(point) ? point
                                                    : Coordinate{point.latitude, normalizeLongitude(point.longitude)});
        // A separator clears the previous point, so no crossing is looked for between the end of
        // one part and the start of the next.
        previous = isSeparator(point) ? std::nullopt : std::optional<Coordinate>(point);
    }
    // The list in use at the end goes first, so after an odd number of crossings the two change
    // places.
    if (current == 0) return lists;
    return {std::move(lists[1]), std::move(lists[0])};
}

std::array<GeoPolylineDrawer::PointList, 2> GeoPolylineDrawer::splitArray(const PointList& points,
                                                                          const platform::map::MapView& mapView,
                                                                          bool insertDelimAfterSplit) {
    return splitArray(points, splitMeridianForMap(mapView), insertDelimAfterSplit);
}

void GeoPolylineDrawer::drawInContext(GeoDrawingContext&, const platform::map::MapView&, const platform::ui::View&) {}

void GeoPolylineDrawer::walkList(const PointList& list, bool newPartAtStart, const platform::map::MapView& mapView,
                                 const platform::ui::View& drawerView,
                                 const std::function<void(const platform::ui::Path&)>& drawPath) {
    // A finished path is handed over only when the next part's first point arrives, or after the
    // loop. Several separators in a row therefore cause one call, but a leading separator or
    // `newPartAtStart` causes a call with an empty path, which `drawPath` has to accept.
    platform::ui::Path path;
    std::optional<platform::ui::Point> previous;
    bool newPart = newPartAtStart;
    for (const auto& point : list) {
        if (isSeparator(point)) {
            newPart = true;
            continue;
        }
        const platform::ui::Point converted = mapView.convertCoordinateToPoint(point, &drawerView);
        // The platform answers (0, 0) for a place it cannot show; such a point is left out.
        if (converted == platform::ui::Point{0, 0}) {
            // `newPart` is left alone, so within a part the neighbours of a skipped point are
            // joined directly: A, skipped, C draws A to C.
            previous = converted;
            continue;
        }
        if (!previous || newPart) {
            if (newPart) {
                drawPath(path);
                path = platform::ui::Path();
            }
            path.moveTo(converted);
        } else {
            path.lineTo(converted);
        }
        previous = converted;
        newPart = false;
    }
    drawPath(path);
}

void GeoPolylineDrawer::drawPolylineWithArray(GeoDrawingContext& context, const PointList& points,
                                              const platform::map::MapView& mapView,
                                              const platform::ui::View& drawerView) const {
    for (const auto& list : splitArray(points, mapView, true)) {
        if (list.empty()) continue;
        walkList(list, false, mapView, drawerView, [&](const platform::ui::Path& path) {
            if (!path.isEmpty()) context.drawPath(path, kPathStroke);
        });
    }
}

}  // namespace engine
