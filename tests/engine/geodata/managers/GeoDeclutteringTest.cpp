#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "engine/geodata/managers/GeoDecluttering.hpp"
#include "engine/geodata/objects/KZJGeoObject.hpp"
#include "platform/foundation/Log.hpp"

namespace {

using namespace engine;

std::shared_ptr<GeoObject> pointAt(double latitude, double longitude) {
    auto object = std::make_shared<KZJGeoObject>();
    object->setLatitude(latitude);
    object->setLongitude(longitude);
    return object;
}

// The levels as the plain walk over every column and member gives them.
std::vector<std::uint32_t> levelsByAllPairs(const GeoObjectList& objects) {
    std::vector<std::shared_ptr<GeoObject>> tops;
    std::vector<GeoObjectList> columns;
    std::vector<std::uint32_t> levels;
    for (const auto& source : objects) {
        auto object = source->copy();
        object->setZ(1);
        std::size_t found = columns.size();
        for (std::size_t c = 0; c < columns.size() && found == columns.size(); ++c)
            if (object->pixelDistanceToObject(*tops[c]) < std::int32_t(object->minPixelDistanceBetweenObjects()))
                found = c;
        if (found == columns.size()) {
            tops.push_back(object);
            columns.push_back({object});
        } else {
            object->setZ(2);
            for (const auto& member : columns[found])
                while (object->pixelDistanceToObject(*member) <
                           std::int32_t(member->minPixelDistanceBetweenObjects()) &&
                       object->Z() < 16)
                    object->setZ(object->Z() + 1);
            columns[found].push_back(object);
        }
        levels.push_back(object->Z());
    }
    return levels;
}

TEST(GeoDeclutteringTest, LevelsByZoom) {
    auto first = pointAt(35, -97);
    auto same = pointAt(35, -97);
    auto near = pointAt(35.05, -97.05);
    auto far = pointAt(-33, 151);
    GeoDecluttering decluttering;
    decluttering.setGeoObjects({first, same, near, far});
    decluttering.declutter();

    // Two objects at one point: the first leads its column at level 1, the second is never
    // clear of it and gets level 16.
    EXPECT_EQ(first->Z(), 1u);
    EXPECT_EQ(same->Z(), 16u);
    EXPECT_GT(near->Z(), 2u);
    EXPECT_LT(near->Z(), 16u);
    EXPECT_EQ(far->Z(), 1u);
    EXPECT_EQ(decluttering.columns().size(), 2u);

    EXPECT_EQ(decluttering.getGeoObjectsForZLevel(0)->size(), 0u);
    EXPECT_EQ(*decluttering.getGeoObjectsForZLevel(1), (GeoObjectList{first, far}));
    EXPECT_EQ(*decluttering.getGeoObjectsForZLevel(15), (GeoObjectList{first, far, near}));
    EXPECT_EQ(*decluttering.getGeoObjectsForZLevel(40), (GeoObjectList{first, far, near, same}));
}

// A family of a smaller spacing, as the aviation families have.
class NarrowObject : public GeoValue<NarrowObject, KZJGeoObject> {
public:
    std::uint32_t minPixelDistanceBetweenObjects() const override { return 5; }
};

void expectLevelsOfTheWalk(const GeoObjectList& objects) {
    const auto expected = levelsByAllPairs(objects);
    GeoDecluttering decluttering;
    decluttering.setGeoObjects(objects);
    decluttering.declutter();
    for (std::size_t i = 0; i < objects.size(); ++i) ASSERT_EQ(objects[i]->Z(), expected[i]) << i;
}

TEST(GeoDeclutteringTest, IndexedLevelsEqualTheWalkOverAllPairs) {
    // Crowds at every scale, a cluster on the date line and near a pole, and positions a
    // hostile document could hold.
    std::mt19937 random(7);
    GeoObjectList objects;
    std::uniform_real_distribution<double> unit(0, 1);
    for (int i = 0; i < 3000; ++i) {
        const double spread = std::pow(10.0, -3 + 4 * unit(random));
        const int crowd = i % 5;
        const double latitude[] = {35, 40, -10, 0, 88};
        const double longitude[] = {-97, -75, 120, 179.9, 10};
        objects.push_back(
            pointAt(latitude[crowd] + spread * (unit(random) - 0.5), longitude[crowd] + spread * (unit(random) - 0.5)));
    }
    objects.push_back(pointAt(95, 10));
    objects.push_back(pointAt(0, 185));
    auto nan = pointAt(0, 0);
    nan->setGeoX(std::numeric_limits<float>::quiet_NaN());
    objects.push_back(nan);
    expectLevelsOfTheWalk(objects);
}

TEST(GeoDeclutteringTest, DenseFieldsEqualTheWalkOverAllPairs) {
    // Fields dense enough that the cells around a newcomer settle its level: a plain one,
    // one across the date line, one near a pole, and one mixing a narrower spacing in.
    struct Field {
        double south, west, height, width;
        bool mixed;
    } fields[] = {{30, -100, 2, 3, false}, {-5, 178.5, 2, 3, false}, {84, 20, 1, 30, false}, {40, 10, 2, 3, true}};
    for (const auto& field : fields) {
        SCOPED_TRACE(field.south);
        std::mt19937 random(11);
        std::uniform_real_distribution<double> unit(0, 1);
        GeoObjectList objects;
        for (int i = 0; i < 2500; ++i) {
            double longitude = field.west + field.width * unit(random);
            if (longitude > 180) longitude -= 360;
            auto object =
                field.mixed && i % 3 == 0 ? std::make_shared<NarrowObject>() : std::make_shared<KZJGeoObject>();
            object->setLatitude(field.south + field.height * unit(random));
            object->setLongitude(longitude);
            objects.push_back(object);
            // Repeats of a point: the second can never stand clear of the first.
            if (i % 500 == 0) objects.push_back(pointAt(object->latitude(), object->longitude()));
        }
        expectLevelsOfTheWalk(objects);
    }
}

TEST(GeoDeclutteringTest, LevelTableRefusesOutOfRangeLevels) {
    GeoZArray levels(16);
    platform::LogCapture log;
    for (std::uint32_t z : {0u, 17u}) {
        auto object = pointAt(1, 1);
        object->setZ(z);
        levels.addGeoObject(object);
    }
    for (const auto& level : levels.arrayOfZLevels()) EXPECT_TRUE(level.empty());
    EXPECT_TRUE(log.contains("error - incorrect object"));
}

}  // namespace
