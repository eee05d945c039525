#pragma once

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "engine/geodata/drawing/GeoObjectsDrawer.hpp"
#include "platform/map/MapGeometry.hpp"

namespace platform::ui {
class Path;
}

namespace engine {

/// The base of the line drawers: splits a point list where it crosses the meridian opposite
/// the map's centre (the date-line split) and strokes polylines.
///
/// For subclasses: override `drawInContext`, apply the style for each object
/// (`style()->applyStyleForObject`, which sets the context's colours and width and answers
/// the mode; -1 means "do not draw") and call `drawPolylineWithArray` with the object's
/// points and the pass's context. Point lists are latitude/longitude in degrees; a point
/// whose latitude and longitude are both -1000 (`kSeparator`) ends one part of a line.
/// The context is handed to every call rather than kept between passes: a cairo context
/// lives only for its drawing pass, and hit tests work on paths, not on a context.
class GeoPolylineDrawer : public GeoObjectsDrawer {
public:
    using Coordinate = platform::map::LocationCoordinate2D;
    using PointList = std::vector<Coordinate>;
    static constexpr double kSeparatorValue = -1000.0;
    static constexpr Coordinate kSeparator{kSeparatorValue, kSeparatorValue};

    using GeoObjectsDrawer::GeoObjectsDrawer;

    /// Into [-180, 180]: +360 while below -180, then -360 while above 180 (both ends kept).
    static double normalizeLongitude(double longitude);
    /// The point of the straight line (in degrees) through `a` and `b` at `longitude`.
    static Coordinate pointOnLineFromLocation(const Coordinate& a, const Coordinate& b, double longitude);
    /// Whether the segment `from` -> `to` (taken the shorter way round) crosses `meridian`;
    /// the intercepts just before (0.01 degrees) and just after the meridian are set when they
    /// lie on the segment.
    static bool interceptOnLongitude(double meridian, const Coordinate& from, const Coordinate& to,
                                     std::optional<Coordinate>& fromIntercept, std::optional<Coordinate>& toIntercept);
    /// Splits `points` at `meridian`: each crossing ends the current list with the near
    /// intercept (and a separator when `insertDelimAfterSplit`), continues the other list
    /// with the far intercept, and swaps the two. Answers (current list, other list) as they
    /// stand at the end; a list that never crosses gives (all points, empty).
    static std::array<PointList, 2> splitArray(const PointList& points, double meridian, bool insertDelimAfterSplit);
    /// The split at the meridian opposite the centre of the map's region.
    static std::array<PointList, 2> splitArray(const PointList& points, const platform::map::MapView& mapView,
                                               bool insertDelimAfterSplit);
    static double splitMeridianForMap(const platform::map::MapView& mapView);
    static bool isSeparator(const Coordinate& c) {
        return c.latitude == kSeparatorValue || c.longitude == kSeparatorValue;
    }

    /// Draws nothing: line drawers draw their own shapes, not the base drawer's icons.
    void drawInContext(GeoDrawingContext& context, const platform::map::MapView& mapView,
                       const platform::ui::View& drawerView) override;
    /// Strokes the list (split at the date line, parts kept apart) with the colours and line
    /// width the caller's style set in `context`, in the coordinates of `drawerView`.
    void drawPolylineWithArray(GeoDrawingContext& context, const PointList& points,
                               const platform::map::MapView& mapView, const platform::ui::View& drawerView) const;

protected:
    /// Walks a split list into paths, drawing each finished path with `drawPath`; the
    /// polyline and polygon drawings differ only in that and in where a part starts.
    static void walkList(const PointList& list, bool newPartAtStart, const platform::map::MapView& mapView,
                         const platform::ui::View& drawerView,
                         const std::function<void(const platform::ui::Path&)>& drawPath);
};

}  // namespace engine
