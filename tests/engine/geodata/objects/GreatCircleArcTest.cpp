/*
 * Builds great-circle arcs between two places on the globe, either from a count of points or from
 * an angular step in degrees, and checks what they hold. Both counts include the two ends, while
 * points() holds the interior points alone, so an arc of n points lists n - 2.
 */
#include "engine/geodata/objects/GreatCircleArc.hpp"

#include <gtest/gtest.h>

namespace engine {
namespace {

CartesianPoint at(double latitude, double longitude) {
    return CartesianPoint::fromLatitudeLongitude(latitude, longitude);
}

TEST(GreatCircleArcTest, ThreePointsHoldTheMidpointAndTwoHoldNone) {
    auto three = GreatCircleArc::withNumberOfSteps(at(0, 0), at(0, 90), 3);
    ASSERT_TRUE(three);
    // Three points less the two ends leave one, halfway along the 90 degrees, at 45.
    ASSERT_EQ(three->points().size(), 1u);
    EXPECT_NEAR(three->points()[0].toPoint().latitude, 0, 1e-4);
    EXPECT_NEAR(three->points()[0].toPoint().longitude, 45, 1e-4);

    auto two = GreatCircleArc::withNumberOfSteps(at(0, 0), at(0, 90), 2);
    ASSERT_TRUE(two);
    EXPECT_TRUE(two->points().empty());
    // One point cannot be both ends, so no arc comes back.
    EXPECT_FALSE(GreatCircleArc::withNumberOfSteps(at(0, 0), at(0, 90), 1));
}

TEST(GreatCircleArcTest, InteriorPointsFollowTheGreatCircleInOrder) {
    // New York to London: the great circle bows north of both ends.
    auto arc = GreatCircleArc::withNumberOfSteps(at(40.64, -73.78), at(51.47, -0.45), 11);
    ASSERT_TRUE(arc);
    ASSERT_EQ(arc->points().size(), 9u);
    // Starting from New York's longitude makes the first interior point lie strictly east of the
    // start too.
    double previousLongitude = -73.78;
    bool north = false;
    for (const auto& point : arc->points()) {
        const auto place = point.toPoint();
        EXPECT_GT(place.longitude, previousLongitude);
        previousLongitude = place.longitude;
        north = north || place.latitude > 51.47;
    }
    EXPECT_TRUE(north);
}

TEST(GreatCircleArcTest, AngularStepCountsPointsAndLargeStepsGiveNone) {
    // 90 / 10 is nine steps, so ten points and eight between the ends.
    auto arc = GreatCircleArc::withAngularStep(at(0, 0), at(0, 90), 10);
    EXPECT_EQ(arc.numberOfPoints(), 10);
    EXPECT_EQ(arc.points().size(), 8u);
    auto wide = GreatCircleArc::withAngularStep(at(0, 0), at(0, 10), 45);
    EXPECT_EQ(wide.numberOfPoints(), 2);
    EXPECT_TRUE(wide.points().empty());
    // A zero step, which cannot divide the arc, leaves the two ends.
    EXPECT_EQ(GreatCircleArc::withAngularStep(at(0, 0), at(0, 10), 0).numberOfPoints(), 2);
}

TEST(GreatCircleArcTest, CoincidentOrAntipodalEndsGiveNoInteriorPoints) {
    // Equal ends give no direction and opposite ends fit endlessly many great circles.
    for (const auto& [start, end] :
         {std::pair{at(10, 20), at(10, 20)}, std::pair{at(0, 0), at(0, 180)}, std::pair{at(90, 0), at(-90, 0)}}) {
        auto arc = GreatCircleArc::withNumberOfSteps(start, end, 5);
        ASSERT_TRUE(arc);
        EXPECT_TRUE(arc->points().empty()) << start.description() << " " << end.description();
    }
}

TEST(GreatCircleArcTest, DescriptionShowsDegrees) {
    EXPECT_EQ(at(12.5, -45.25).description(), "(LAT: 12.5000, LON: -45.2500)");
}

}  // namespace
}  // namespace engine
