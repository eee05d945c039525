/*
 * Checks the arithmetic that ties tiles, map areas, coordinates and cached keys together, mostly
 * with tables of hand-worked values. Tile positions carry a column, a row, a zoom and a frame, and
 * the tests pin down which of these each operation keeps, ignores or compares. Two row directions
 * occur, from the north and from the south, so expected rows must be read with the method that
 * produced them. The last test runs a writer thread against a reader to check that a location is
 * exchanged as a whole.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <unordered_set>

#include "TileTestSupport.hpp"
#include "engine/foundation/geometry/KZJTilePosition.hpp"
#include "engine/mapview/KZJMapArea.hpp"
#include "engine/mapview/KZJTileHash.hpp"
#include "engine/mapview/KZJTileImageClipping.hpp"
#include "engine/mapview/MercatorConverter.hpp"
#include "engine/mapview/TileRequest.hpp"
#include "engine/mapview/UserLocation.hpp"
#include "platform/map/MapGeometry.hpp"
#include "platform/ui/Image.hpp"

using engine::KZJMapArea;
using engine::KZJTileHash;
using engine::KZJTilePosition;
using engine::TileRequest;

namespace {

constexpr double kWorld = platform::map::kMapSizeWorldSide;

TEST(TilePositionTest, UpdateToZoomTable) {
    struct Case {
        KZJTilePosition from;
        int zoom;
        KZJTilePosition expected;
    };
    // Going up n levels divides column and row by 2^n and rounds down, while the frame is carried
    // over. From zoom 12 to 10 the divisor is 4, so columns 300 and 301 both become 75.
    const Case cases[] = {
        {{5, 9, 4, 3}, 2, {1, 2, 2, 3}},          {{5, 9, 4, 3}, 4, {5, 9, 4, 3}},
        {{300, 200, 12, 0}, 10, {75, 50, 10, 0}}, {{301, 200, 12, 0}, 10, {75, 50, 10, 0}},
        {{5, 9, 4, 0}, 6, {5, 9, 4, 0}},  // deeper zoom: unchanged
    };
    for (const auto& c : cases) {
        KZJTilePosition p = c.from;
        p.updateToZoom(c.zoom);
        EXPECT_EQ(p, c.expected) << c.from.description() << " to " << c.zoom;
    }
}

TEST(TilePositionTest, DictionaryFormsRoundTripAndMissingKeysReadAsZero) {
    KZJTilePosition p{7, 8, 9, 4};
    EXPECT_EQ(KZJTilePosition::initFromDictionary(p.toDictionary()), p);
    // A row without a column gives an all-zero position, so the 3 is dropped; a column without the
    // other keys is kept and the rest read as zero.
    EXPECT_EQ(KZJTilePosition::initFromDictionary({{"object.position.y", 3}}), KZJTilePosition{});
    EXPECT_EQ(KZJTilePosition::initFromDictionary({{"object.position.x", 3}}), (KZJTilePosition{3, 0, 0, 0}));
    EXPECT_EQ(KZJTilePosition::initFromDictionary("not a dictionary"), KZJTilePosition{});

    KZJMapArea area{{{1, 2}, {3, 4}}, 5};
    auto back = KZJMapArea::initFromDictionary(area.toDictionary());
    EXPECT_EQ(back.mapRect, area.mapRect);
    EXPECT_EQ(back.zoomScale, 5);
    // The zoom scale is not kept on its own: without a rectangle the whole area reads as zero.
    auto empty = KZJMapArea::initFromDictionary({{"zoomScale", 3}});
    EXPECT_EQ(empty.mapRect, (platform::map::MapRect{{0, 0}, {0, 0}}));
    EXPECT_EQ(empty.zoomScale, 0);
    EXPECT_TRUE(platform::map::mapRectIsNull(KZJMapArea{}.mapRect));
}

TEST(MapAreaTest, TileRangesAndPositionInTheWorld) {
    // Zoom 2: four tiles a row of a quarter world each.
    const double w = kWorld / 4;
    // In units of w the rectangle runs from 0.5 to 2 across and from 1.5 to 2.5 down. Rounding
    // down gives columns 0 to 2 and rows 1 to 2, with rows counted from the north here, unlike
    // positionInTheWorld below.
    KZJMapArea area{{{w * 0.5, w * 1.5}, {w * 1.5, w}}, 2};
    EXPECT_EQ(area.countInWorldLine(), 4u);
    EXPECT_DOUBLE_EQ(area.widthInWorld(), w);
    EXPECT_EQ(area.getTopLeftTilePosition(), (KZJTilePosition{0, 1, 2, 0}));
    // The right edge lies exactly on the border of column 2: that column is taken too.
    EXPECT_EQ(area.getBottomRightTilePosition(), (KZJTilePosition{2, 2, 2, 0}));

    // The north-west tile of zoom 1 is column 0, row 1 (rows from the south).
    KZJMapArea northWest{{{0, 0}, {kWorld / 2, kWorld / 2}}, static_cast<float>(std::ldexp(1.0, -19))};
    EXPECT_EQ(northWest.positionInTheWorld(), (KZJTilePosition{0, 1, 1, 0}));
    // Three quarters across a row of four tiles is column 3. Three quarters down is row 3 from the
    // north, which is row 0 from the south. Doubling the scale from 2^-19 to 2^-18 raises the zoom
    // from 1 to 2.
    KZJMapArea southEast{{{kWorld * 3 / 4, kWorld * 3 / 4}, {kWorld / 4, kWorld / 4}},
                         static_cast<float>(std::ldexp(1.0, -18))};
    EXPECT_EQ(southEast.positionInTheWorld(), (KZJTilePosition{3, 0, 2, 0}));
}

TEST(MercatorConverterTest, ConvertsBothAxes) {
    engine::MercatorConverter converter;
    // The world size of 512 stays in the converter, and the later calls to longToX and latToY
    // depend on it: longitude 180 lands on the right edge at 512.
    converter.convert(0, 0, 512);
    EXPECT_FLOAT_EQ(converter.x(), 256);
    EXPECT_FLOAT_EQ(converter.y(), 256);
    EXPECT_FLOAT_EQ(converter.longToX(180), 512);
    // Web Mercator cuts the world to a square at about this latitude, so it maps to the top edge;
    // y grows southwards. The input is a rounded float, hence the loose tolerance.
    EXPECT_NEAR(converter.latToY(85.0511f), 0, 0.05);
    EXPECT_GT(converter.latToY(-45), 256);
}

TEST(MapGeometryTest, MercatorBothWays) {
    using namespace platform::map;
    const LocationCoordinate2D places[] = {{0, 0}, {39.78, -89.65}, {-33.87, 151.21}, {64.1, -21.9}};
    for (const auto& c : places) {
        const auto back = coordinateForMapPoint(mapPointForCoordinate(c));
        EXPECT_NEAR(back.latitude, c.latitude, 1e-9);
        EXPECT_NEAR(back.longitude, c.longitude, 1e-9);
    }
    EXPECT_EQ(mapPointForCoordinate({0, 0}), (MapPoint{kWorld / 2, kWorld / 2}));
    EXPECT_NEAR(mapPointForCoordinate({kMaxMercatorLatitude, -180}).y, 0, 1e-3);
}

TEST(TileHashTest, KeysDropTheFrameAndHighZoomBits) {
    EXPECT_EQ(KZJTileHash::keyForTileWithPosition({5, 9, 4, 0}), KZJTileHash::keyForTileWithPosition({5, 9, 4, 7}));
    // Only the low eight bits of the zoom reach the key: 260 is 256 + 4, so it collides with zoom
    // 4.
    EXPECT_EQ(KZJTileHash::keyForTileWithPosition({5, 9, 4, 0}), KZJTileHash::keyForTileWithPosition({5, 9, 260, 0}));
    // The zoom starts at bit 56, the column at bit 28 and the row at bit 0, which leaves 28 bits
    // each for column and row.
    EXPECT_EQ(KZJTileHash::keyForTileWithPosition({1, 2, 3, 0}), (3ull << 56) | (1ull << 28) | 2ull);

    KZJTileHash hash;
    hash.removeTileWithPosition({1, 1, 1, 0});  // absent: nothing happens
    hash.addTileWithPosition({1, 1, 1, 0});
    const auto request = TileRequest::forTile({2, 2, 2, 5});
    hash.addObject(request, request.position);
    EXPECT_TRUE(hash.checkTileWithPosition({1, 1, 1, 9}));
    EXPECT_FALSE(hash.getObjectWithPosition({1, 1, 1, 0})) << "a plain member holds no request";
    EXPECT_EQ(hash.getObjectWithPosition({2, 2, 2, 0}), request) << "any frame finds the tile's request";
    // The request was stored by its position, so this finds it only if the key made from a request
    // matches the key made from its position.
    EXPECT_EQ(hash.objectForKey(KZJTileHash::keyForRequest(request)), request);
    EXPECT_FALSE(hash.getObjectWithPosition({3, 3, 3, 0}));
    EXPECT_EQ(hash.count(), 2u);
    hash.clear();
    EXPECT_EQ(hash.allKeys().size(), 0u);
}

// Requests that differ in any field are different requests (the drawer finds its own by
// equality), and equal ones hash alike, whichever way they were made.
TEST(TileRequestTest, EqualityAndHashCoverEveryField) {
    const engine::KZJMapArea area{{{256, 512}, {256, 256}}, 3};
    const auto base = TileRequest::forMapArea(area, {1, 2, 3, 4});
    struct Case {
        const char* name;
        TileRequest other;
    };
    const Case differing[] = {
        {"bare tile", TileRequest::forTile({1, 2, 3, 4})},
        {"column", TileRequest::forMapArea(area, {9, 2, 3, 4})},
        {"row", TileRequest::forMapArea(area, {1, 9, 3, 4})},
        {"zoom", TileRequest::forMapArea(area, {1, 2, 9, 4})},
        {"frame", TileRequest::forMapArea(area, {1, 2, 3, 9})},
        {"rect", TileRequest::forMapArea({{{256, 768}, {256, 256}}, 3}, {1, 2, 3, 4})},
        {"zoom scale", TileRequest::forMapArea({area.mapRect, 3.5f}, {1, 2, 3, 4})},
    };
    const std::hash<TileRequest> hash;
    for (const auto& c : differing) {
        EXPECT_NE(base, c.other) << c.name;
        // A hash may collide for unequal values in general; this only demands that these chosen
        // variants do not collide with the base.
        EXPECT_NE(hash(base), hash(c.other)) << c.name;
        for (const auto& d : differing) {
            // Both references point into the same array, so comparing addresses skips an entry's
            // comparison with itself without relying on the equality under test.
            if (&c == &d) continue;
            EXPECT_NE(c.other, d.other) << c.name << " / " << d.name;
        }
    }
    struct Same {
        const char* name;
        TileRequest a, b;
    };
    // 0.0f and -0.0f compare equal but have different bits, so hashing the raw bytes of the scale
    // would give equal requests different hashes.
    const Same equal[] = {
        {"copy", base, TileRequest(base)},
        {"zero and negative zero", TileRequest::forMapArea({area.mapRect, 0.0f}, {1, 2, 3, 4}),
         TileRequest::forMapArea({area.mapRect, -0.0f}, {1, 2, 3, 4})},
    };
    for (const auto& c : equal) {
        EXPECT_EQ(c.a, c.b) << c.name;
        EXPECT_EQ(hash(c.a), hash(c.b)) << c.name;
    }
    std::unordered_set<TileRequest> set{base, TileRequest::forTile(base.position), base, TileRequest(base)};
    // Three of the four entries equal the base and collapse into one; the bare tile at the same
    // position stays separate.
    EXPECT_EQ(set.size(), 2u);
}

TEST(TileImageClippingTest, PartsOfAnImageRowsFromTheTop) {
    auto image = platform::ui::Image::fromData(tile_test::quadrantPng()).valueOr(nullptr);
    ASSERT_TRUE(image);
    // Divider 2: (1, 0) is the north-east quadrant, (0, 1) the south-west one.
    auto ne = engine::KZJTileImageClipping::newPartOfImage(*image, 1, 0, 2);
    auto sw = engine::KZJTileImageClipping::newPartOfImage(*image, 0, 1, 2);
    ASSERT_TRUE(ne && sw);
    // Cutting a 256-pixel image by two leaves 128 pixels a side, with no scaling back up. The
    // pixel checked at (64, 64) is the middle of the part, away from the borders between colours.
    EXPECT_EQ(ne->pixelWidth(), 128);
    EXPECT_EQ(ne->pixel(64, 64), platform::ui::Color::rgba(0, 1, 0));
    EXPECT_EQ(sw->pixel(64, 64), platform::ui::Color::rgba(0, 0, 1));
}

}  // namespace

namespace {

// A reader never sees half of one write and half of another.
TEST(UserLocationTest, ReadsAndWritesWholePairs) {
    engine::UserLocation location;
    std::atomic<bool> done{false};
    std::thread writer([&] {
        // Both values of a pair are exact negatives of each other, so a read whose values do not
        // cancel out must have mixed two writes. A read made before the first write is held to the
        // same rule.
        for (int i = 1; i <= 20000; ++i) location.setLocation({i * 0.001, -i * 0.001});
        done = true;
    });
    int torn = 0;
    while (!done) {
        const auto read = location.location();
        torn += read.latitude != -read.longitude;
    }
    writer.join();
    EXPECT_EQ(torn, 0);
    // The writer has been joined, so this is its last pair: 20000 * 0.001.
    EXPECT_DOUBLE_EQ(location.location().latitude, 20.0);
}

}  // namespace
