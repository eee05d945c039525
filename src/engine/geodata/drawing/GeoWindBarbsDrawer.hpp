#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/ui/Geometry.hpp"

namespace engine {

class GeoDrawingContext;

/// Draws the meteorological wind barb of one station: a staff pointing to where the wind
/// comes from, a pennant for every 50 knots, a long barb for every 10 and a short one for 5,
/// in a normal and a zoomed size. The airport-observation and turbulence-report drawers call
/// it for every object they draw. Class operations only; points are in the context's
/// coordinates (y down).
class GeoWindBarbsDrawer {
public:
    /// The sizes of one barb, in points.
    struct Dimensions {
        double lineWidth, staffLength, step, longBarb, shortBarb, pennantSide, pennantBase, dotDiameter;
    };
    static const Dimensions& dimensions(bool zoomed);

    /// What one barb draws: the staff from the station to its tip, and the points on the
    /// staff where each pennant, long barb and the short barb start. `angle` (radians) points
    /// from the station along the staff.
    struct Geometry {
        platform::ui::Point origin, tip;
        double angle = 0;
        std::vector<platform::ui::Point> pennants, longBarbs;
        std::optional<platform::ui::Point> shortBarb;
    };
    /// Speeds below 5 knots draw nothing; the drawn speed stops at `kMaxDrawnKnots`, so a
    /// feed's absurd value cannot make a barb of millions of pennants.
    static constexpr std::int32_t kMaxDrawnKnots = 500;
    static std::optional<Geometry> geometry(float directionDeg, std::int32_t speedKnots, bool zoomed,
                                            platform::ui::Point origin);

    /// Draws the barb for a wind from `directionDeg` (0 north, clockwise) of `speedKnots`,
    /// with the yellow station dot when `drawOriginCircles` is set.
    static void drawWindBarbWithWindDirection(float directionDeg, std::int32_t speedKnots, bool zoomed,
                                              bool drawOriginCircles, GeoDrawingContext& context,
                                              platform::ui::Point origin);
    static void drawBarbOriginPointInContext(GeoDrawingContext& context, bool zoomed, platform::ui::Point origin);
    static void drawBarbInContext(GeoDrawingContext& context, bool zoomed, platform::ui::Point origin, double angle,
                                  bool isLongBarb);
    static void drawPennantInContext(GeoDrawingContext& context, bool zoomed, platform::ui::Point origin, double angle);
    /// The point one step back along the staff (towards the station).
    static platform::ui::Point getNextBarbOriginPointForCurrentOriginPoint(platform::ui::Point current, double angle,
                                                                           bool zoomed);
};

}  // namespace engine
