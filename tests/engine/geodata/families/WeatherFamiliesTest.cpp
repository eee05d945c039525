/*
 * Checks the weather families of the map: earthquakes, storm cells from two feeds, hurricanes, and
 * watches and warnings. Most tests build an overlay with weatherOverlayOfType, create the family's
 * manager for it, feed a GML document to parseData and inspect the objects the manager then holds.
 * Others set fields on a single object and check the icon, colour, length or callout derived from
 * them. Times depend on the device's zone, so tests that compare them fix it with a TimeZoneScope
 * first. Expected failures are checked through the returned error and, where a caller can only
 * carry on without a value, through the captured log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "cli/demo/DemoStormCellDetails.hpp"
#include "engine/foundation/layers/KZJOverlay.hpp"
#include "engine/foundation/layers/KZJOverlayCategory.hpp"
#include "engine/foundation/settings/SettingsDelegate.hpp"
#include "engine/foundation/util/KZJConstants.hpp"
#include "engine/foundation/util/KZJUtil.hpp"
#include "engine/geodata/callouts/GeoDrawingContext.hpp"
#include "engine/geodata/callouts/GeoObjectInfoCell.hpp"
#include "engine/geodata/drawing/GeoWeatherDrawingStyles.hpp"
#include "engine/geodata/families/GeoEarthquakeObject.hpp"
#include "engine/geodata/families/GeoHurricaneLegend.hpp"
#include "engine/geodata/families/GeoHurricaneObject.hpp"
#include "engine/geodata/families/GeoStormCellObject.hpp"
#include "engine/geodata/families/GeoVRDNCellObject.hpp"
#include "engine/geodata/families/GeoWatchesAndWarningsObject.hpp"
#include "engine/geodata/families/VRDNExtentedDetails.hpp"
#include "engine/geodata/gml/GeoObjectParsingContext.hpp"
#include "engine/geodata/managers/GeoFamilyManagers.hpp"
#include "engine/geodata/managers/GeoFamilyTable.hpp"
#include "engine/geodata/managers/GeoWeatherFamilyManagers.hpp"
#include "engine/geodata/managers/KZJGeoObjectManager.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/foundation/UnderlyingError.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/Render.hpp"
#include "support/Golden.hpp"
#include "support/MainLoopTest.hpp"
#include "support/TimeZoneScope.hpp"

namespace {

using namespace engine;

std::string weatherFixture(const std::string& name) {
    return testing_support::readFile(testing_support::fixturePath("engine/geodata/" + name));
}

// The data type is stored as a parameter of a new data provider configuration. Without one the
// overlay gets no configuration at all, which is the state the category test for warnings starts
// from.
std::shared_ptr<KZJOverlay> weatherOverlayOfType(std::int32_t type,
                                                 std::optional<std::string> dataType = std::nullopt) {
    auto overlay = std::make_shared<KZJOverlay>();
    overlay->setOverlayID(type);
    overlay->setName("Overlay " + std::to_string(type));
    if (dataType) {
        auto config = std::make_shared<DataProviderConfiguration>();
        config->parameters()[gDataTypeParamName] = *dataType;
        overlay->setDataProviderConfig(config);
    }
    return overlay;
}

// Picks the objects whose dynamic type is exactly T. The cast alone would also accept classes
// derived from T, and the counts in the hurricane tests would then mix kinds that share a base.
// The order of the list is kept.
template <typename T>
std::vector<std::shared_ptr<T>> objectsOf(const GeoObjectList& objects) {
    std::vector<std::shared_ptr<T>> found;
    for (const auto& object : objects) {
        const auto& exact = *object;
        if (auto typed = std::dynamic_pointer_cast<T>(object); typed && typeid(exact) == typeid(T))
            found.push_back(typed);
    }
    return found;
}

TEST(WeatherFamiliesTest, FamilyRows) {
    struct Case {
        std::int32_t dataType;
        const char* managerClass;
        const char* lockName;
    } cases[] = {
        {7, "GeoHurricaneObjectManager", "Hurricane Object Manager.mutex"},
        {10, "GeoWatchesAndWarningsObjectManager", "Watches And Warnings object Manager.mutex"},
        {27, "GeoVRDNObjectManager", "VRDN Cell Manager.mutex"},
    };
    for (const auto& c : cases) {
        const auto* family = geoFamilyForDataType(c.dataType);
        ASSERT_NE(family, nullptr) << c.dataType;
        EXPECT_STREQ(family->managerClass, c.managerClass);
        // "Severe" is a data type the warnings family accepts; in other spellings, such as
        // "severe", its configuration check fails.
        auto manager = family->create(weatherOverlayOfType(c.dataType, "Severe"));
        EXPECT_EQ(manager->currentGeoType(), c.dataType);
        EXPECT_EQ(manager->mutex().name(), c.lockName);
    }
}

// ---- Earthquakes -----------------------------------------------------------------------

TEST(WeatherFamiliesTest, EarthquakeMagnitudeGivesIconSize) {
    // Sizes grow with the magnitude only strictly between 1 and 8: 1.01 gives 19, 4.3 gives 32, 5
    // gives 34 and 7.99 gives 46. The limits themselves and everything outside them, zero and
    // negative values included, get 46, so the side falls from 46 to 19 just above magnitude 1.
    struct Case {
        float magnitude;
        double side;
    } cases[] = {{5.0f, 34}, {4.3f, 32}, {1.0f, 46}, {8.0f, 46}, {1.01f, 19}, {7.99f, 46}, {-3, 46}, {0, 46}};
    for (const auto& c : cases) EXPECT_EQ(GeoEarthquakeObject::iconSide(c.magnitude), c.side) << c.magnitude;
}

TEST(WeatherFamiliesTest, AnEarthquakeWithoutAnIconTellsWhyToTheDrawer) {
    GeoEarthquakeObject quake;
    quake.setMagnitude(5.0f);
    quake.setDateIndex(2);
    const auto icon = quake.scaledIcon({});
    ASSERT_TRUE(icon);
    EXPECT_EQ((*icon)->size().width, 34);

    // Index 2 above has an icon and 9 has none; the magnitude stays the same, so the index alone
    // causes the failure.
    quake.setDateIndex(9);
    const auto missing = quake.scaledIcon({});
    ASSERT_FALSE(missing);
    // rfind with position 0 tests for a prefix; what follows it in the description is left open.
    EXPECT_EQ(missing.error().description.rfind("could not scale Earthquake image for ", 0), 0u);
    // The outer error says what could not be done, and the error wrapped in it says why. Both
    // texts are needed to find the cause.
    const auto cause = platform::underlyingError(missing.error());
    ASSERT_TRUE(cause);
    EXPECT_EQ(cause->description, "Impossible dateIndex = 9");
    // The drawer can only draw it without an icon; both reasons reach the log.
    platform::LogCapture log;
    EXPECT_FALSE(quake.formatedImage({}));
    EXPECT_TRUE(log.contains("Impossible dateIndex = 9"));
    EXPECT_TRUE(log.contains("could not scale Earthquake image for "));
}

// ---- Storm cells (both feeds) ----------------------------------------------------------

TEST(WeatherFamiliesTest, StormCellSeverityOrder) {
    // Most severe first, newest first within a severity; a tie goes before its equals.
    auto manager = KZJGeoObjectManager::create<GeoStormCellObjectManager>(weatherOverlayOfType(2));
    GeoObjectList list;
    struct Cell {
        std::int32_t severity;
        double time;
        const char* id;
    } cells[] = {{0, 10, "a"}, {8, 10, "b"}, {3, 10, "c"}, {8, 20, "d"}, {3, 10, "e"}};
    // The list grows as a, ba, bca, dbca, dbeca: c goes between severities 8 and 0, d is newer
    // than b at the same severity, and e equals c in both keys and so lands in front of it.
    for (const auto& c : cells) {
        auto cell = std::make_shared<GeoStormCellObject>();
        cell->setSeverity(c.severity);
        cell->setValidTime(c.time);
        cell->setStormId(c.id);
        // The last two arguments are the first and last index of the range to search, both
        // inclusive. For the empty list the last index is -1, and the size is cast to a signed
        // type before the subtraction because an unsigned 0 - 1 would wrap round to a huge number.
        manager->insertGeoObject(cell, list, 0, static_cast<std::ptrdiff_t>(list.size()) - 1);
    }
    std::string order;
    for (const auto& object : list) order += std::static_pointer_cast<GeoStormCellObject>(object)->stormId();
    EXPECT_EQ(order, "dbeca");
}

TEST(WeatherFamiliesTest, StormCellTimesAreReadInTheZoneTheirOffsetNames) {
    // The device is six hours behind UTC (December): a time with an offset is read in the
    // zone the offset names, one without in the device's.
    testing_support::TimeZoneScope zone{"America/Chicago"};
    // Four rows write the same moment in different ways, so they share one number. The row without
    // an offset is 21600 seconds later, the six hours between Chicago's winter time and UTC. An
    // offset that does not exist and a text that is no date both give 0.
    struct Case {
        const char* validTime;
        double seconds;
    } cases[] = {
        {"2014-12-16 20:46:00+00", 1418762760},     // the feed's form: 20:46 UTC
        {"2014-12-16 14:46:00-06", 1418762760},     // the same moment, written in Chicago
        {"2014-12-17 02:16:00+05:30", 1418762760},  // and in India
        {"2014-12-16 20:46:00+0000", 1418762760},
        {"2014-12-16 20:46:00", 1418784360},  // no offset: the device's zone, 20:46 in Chicago
        {"2014-12-16 20:46:00+99", 0},        // no such offset
        {"yesterday+00", 0},
    };
    for (const auto& c : cases) {
        auto manager = KZJGeoObjectManager::create<GeoStormCellObjectManager>(weatherOverlayOfType(2));
        const std::string document = std::string(
                                         "<gml:collection xmlns:gml=\"http://www.opengis.net/gml\"><gml:featureMember>"
                                         "<STORM_CELL><LATITUDE>36.23</LATITUDE><LONGITUDE>99.87W</LONGITUDE>"
                                         "<VALID_TIME>") +
                                     c.validTime +
                                     "</VALID_TIME><SEVERITY>0</SEVERITY><STORM_ID>A0</STORM_ID></STORM_CELL>"
                                     "</gml:featureMember></gml:collection>";
        ASSERT_TRUE(manager->parseData(document).ok()) << c.validTime;
        // A cell with an unreadable time is still kept, with the valid time 0, so the rows that
        // expect 0 also find one object here.
        ASSERT_EQ(manager->geoObjects().size(), 1u) << c.validTime;
        auto cell = std::dynamic_pointer_cast<GeoStormCellObject>(manager->geoObjects().front());
        ASSERT_TRUE(cell);
        EXPECT_DOUBLE_EQ(cell->validTime(), c.seconds) << c.validTime;
    }
}

TEST(WeatherFamiliesTest, StormCellMotionLengths) {
    // Speed 30 on a world 32768 points wide (zoom 7): 30 x 0.5 x 32768 / 40030.23 and twice that.
    GeoVRDNCellObject vrdn;
    GeoStormCellObject storm;
    vrdn.setSpeed(30);
    storm.setSpeed(30);
    EXPECT_NEAR(vrdn.pixelArrowLengthForMapSize(32768), 12.28, 0.01);
    EXPECT_NEAR(vrdn.pixelConeLengthForMapSize(32768), 24.56, 0.01);
    // The two feeds have separate classes, and a cell of the same speed has to get the same arrow
    // and cone whichever feed it came from.
    EXPECT_FLOAT_EQ(storm.pixelArrowLengthForMapSize(32768), vrdn.pixelArrowLengthForMapSize(32768));
    EXPECT_FLOAT_EQ(storm.pixelConeLengthForMapSize(32768), vrdn.pixelConeLengthForMapSize(32768));
    // A cell that stands still has no arrow and no cone, and a negative speed must give 0 as well,
    // not a negative length.
    for (float still : {0.0f, -5.0f}) {
        vrdn.setSpeed(still);
        EXPECT_EQ(vrdn.pixelArrowLengthForMapSize(32768), 0);
        EXPECT_EQ(vrdn.pixelConeLengthForMapSize(32768), 0);
    }
}

// The feed's direction is turned by half a circle and reduced with the remainder: 270 + 180 = 450
// gives 90, and 350 + 180 = 530 gives 170. The remainder keeps the sign of the dividend, so -270 +
// 180 stays -90 and is not brought into the range 0 to 359.
TEST(WeatherFamiliesTest, VRDNHeadingAndRanks) {
    struct Heading {
        std::int32_t dir, heading;
    } headings[] = {{270, 90}, {0, 180}, {360, 180}, {-90, 90}, {-270, -90}, {350, 170}};
    for (const auto& h : headings) EXPECT_EQ(GeoVRDNCellObject::headingFromFeedDirection(h.dir), h.heading) << h.dir;
    // The sum must be formed in 64 bits, since adding 180 to the largest 32-bit value would
    // overflow. Here 2147483827 leaves the remainder 307.
    EXPECT_EQ(GeoVRDNCellObject::headingFromFeedDirection(INT32_MAX),
              static_cast<std::int32_t>((INT32_MAX + 180LL) % 360));

    // Several ranks share a look: 1 and 2 have the same image and colour, and 4 and 5 the same
    // colour, so the name key is what tells 1 from 2.
    struct Rank {
        std::int32_t icon;
        const char* image;
        platform::ui::Color color;
        const char* key;
    } ranks[] = {
        {0, "non_svr_new.png", KZJConstants::greenStormCellColor(), "geo_callout_storm_strong"},
        {1, "hail_new.png", KZJConstants::blueStormCellColor(), "geo_callout_storm_hail"},
        {2, "hail_new.png", KZJConstants::blueStormCellColor(), "geo_callout_storm_severe_hail"},
        {3, "meso_new.png", KZJConstants::yellowStormCellColor(), "geo_callout_storm_mesocyclone"},
        {4, "tvs_new.png", KZJConstants::redStormCellColor(), "geo_callout_storm_tornadic_signature"},
        {5, "tvs_debris.png", KZJConstants::redStormCellColor(), "geo_callout_storm_tornadic_debris"},
    };
    GeoVRDNCellObject cell;
    for (const auto& r : ranks) {
        cell.setIcon(r.icon);
        EXPECT_EQ(cell.imageName().valueOr(""), r.image) << r.icon;
        EXPECT_EQ(cell.severityColor(), r.color) << r.icon;
        EXPECT_EQ(cell.nameKey(), r.key) << r.icon;
    }
    // 6 is the first value past the table. Each accessor deals with it in its own way: the image
    // and the name return an error, while the colour falls back to white and logs that it did.
    cell.setIcon(6);
    platform::LogCapture log;
    const auto image = cell.imageName();
    ASSERT_FALSE(image);
    EXPECT_EQ(image.error().description, "Impossible icon = 6");
    EXPECT_EQ(cell.severityColor(), platform::ui::Color::white());
    EXPECT_TRUE(log.contains("Impossible icon = 6. Color is white."));
    const auto name = cell.nameOfStorm();
    ASSERT_FALSE(name);
    EXPECT_EQ(name.error().description, "Impossible type = 6. Name is empty.");
    // The map still draws the cell, without an icon, and the log says why.
    EXPECT_FALSE(cell.formatedImage({}));
    // Looks for a whole line, because a search for part of a line would already be satisfied by
    // the longer "Impossible icon = 6. Color is white." logged above.
    EXPECT_NE(std::find(log.lines().begin(), log.lines().end(), "Impossible icon = 6"), log.lines().end());
}

TEST(WeatherFamiliesTest, VRDNCellsAreReadWithUtcValidTimes) {
    // The device is five hours behind UTC: "VT" is still read as the UTC clock time.
    testing_support::TimeZoneScope zone{"America/Chicago"};
    auto manager = KZJGeoObjectManager::create<GeoVRDNObjectManager>(weatherOverlayOfType(27));
    EXPECT_TRUE(manager->parseData(weatherFixture("vrdn_cells.gml")).ok());
    ASSERT_EQ(manager->geoObjects().size(), 2u);
    // The feed has no order of its own.
    auto byId = [&](const std::string& id) {
        for (const auto& object : manager->geoObjects())
            if (auto cell = std::dynamic_pointer_cast<GeoVRDNCellObject>(object); cell && cell->vrdnId() == id)
                return cell;
        // Written with its type because both returns of the lambda must have the same type for it
        // to be deduced; a bare nullptr would not compile.
        return std::shared_ptr<GeoVRDNCellObject>();
    };
    auto first = byId("QZ101");
    auto second = byId("QZ102");
    ASSERT_TRUE(first && second);
    // Had "VT" been read in the device's zone, this would be 18000 seconds larger, as Chicago is
    // on summer time in May.
    EXPECT_DOUBLE_EQ(first->validTime(), 1400610600);  // 2014-05-20 18:30:00 UTC
    EXPECT_EQ(first->direction(), 90);
    EXPECT_FLOAT_EQ(first->speed(), 30);
    EXPECT_EQ(first->vrdnType(), 2);
    EXPECT_EQ(first->site(), "KTLX");
    EXPECT_EQ(first->vrdnId(), "QZ101");
    EXPECT_EQ(first->icon(), 3);
    // The last gml:coord wins.
    EXPECT_FLOAT_EQ(first->geoX(), -97.5f);
    EXPECT_FLOAT_EQ(first->geoY(), 35.25f);
    EXPECT_EQ(second->validTime(), 0);
    EXPECT_EQ(second->direction(), -90);

    // copy() returns a base pointer. The cast and the fields checked below show that the copy
    // keeps the derived class and what that class adds.
    auto copy = std::dynamic_pointer_cast<GeoVRDNCellObject>(first->copy());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->vrdnId(), "QZ101");
    EXPECT_EQ(copy->validTime(), first->validTime());
    EXPECT_EQ(copy->icon(), 3);
}

// ---- Hurricanes ------------------------------------------------------------------------

TEST(WeatherFamiliesTest, HurricaneConeColourAndAlpha) {
    // The last six digits give the colour and whatever stands before them is dropped: "80ff0000"
    // is the same red as "ff0000", its leading 80 does not become the alpha, and the long text
    // ends in 00ff00 and gives green. The alpha is 0.6 throughout. Text that is not hexadecimal
    // gives black, but a missing text gives no colour at all.
    struct Case {
        std::optional<std::string> raw;
        std::optional<platform::ui::Color> color;
    } cases[] = {
        {"ff0000", platform::ui::Color::rgba(1, 0, 0, 0.6)},
        {"80ff0000", platform::ui::Color::rgba(1, 0, 0, 0.6)},
        {"ffafafaf", platform::ui::Color::rgba(175 / 255.0, 175 / 255.0, 175 / 255.0, 0.6)},
        {"0000ff", platform::ui::Color::rgba(0, 0, 1, 0.6)},
        {"123456789abcdef00ff00", platform::ui::Color::rgba(0, 1, 0, 0.6)},
        {"not hex", platform::ui::Color::rgba(0, 0, 0, 0.6)},
        {std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        GeoHurricaneConeObject cone;
        cone.setRawColor(c.raw);
        EXPECT_EQ(cone.color(), c.color) << c.raw.value_or("(none)");
    }
    // The default is grey, and the cone style fills in it.
    GeoHurricaneConeObject cone;
    HurricaneConesDrawingStyle style;
    GeoDrawingContext context(nullptr);
    // The return value says how the path is to be painted, and the colour is left in the context,
    // where the next check reads it.
    EXPECT_EQ(style.applyStyleForObject(&cone, context), kPathFill);
    EXPECT_EQ(context.fillColor(), platform::ui::Color::rgba(175 / 255.0, 175 / 255.0, 175 / 255.0, 0.6));
}

// The legend holds its three labels, each beside a dot of its positions' colour; whoever
// shows it writes the texts.
TEST(WeatherFamiliesTest, HurricaneLegendHoldsThreeLabelsBesideTheirColours) {
    // The height of 60 gives each of the three rows 20 points.
    auto legend = std::make_shared<GeoHurricaneLegend>(platform::ui::Rect{0, 0, 175, 60});
    legend->redStateLabel()->setText("Hurricane");
    legend->yellowStateLabel()->setText("Tropical Storm");
    legend->greenStateLabel()->setText("Tropical Depression");
    // Frames are read right after this, so the layout has to be done now and not at the next
    // drawing.
    legend->layoutIfNeeded();
    double y = 0;
    for (const auto& label : {legend->redStateLabel(), legend->yellowStateLabel(), legend->greenStateLabel()}) {
        EXPECT_EQ(label->superview(), legend.get());
        // A label starts 22 points from the left, leaving room for the dot, and is 147 wide, so
        // 175 - 22 - 147 = 6 points stay free on the right.
        EXPECT_EQ(label->frame(), (platform::ui::Rect{22, y, 147, 20}));
        y += 20;
    }
    auto image = platform::ui::renderViewToImage(*legend, 2);
    ASSERT_TRUE(image);
    // The middle of each row's dot, in pixels at scale 2.
    const platform::ui::Color colours[] = {KZJConstants::redStormCellColor(), KZJConstants::yellowStormCellColor(),
                                           KZJConstants::greenStormCellColor()};
    for (int row = 0; row < 3; ++row) {
        // At scale 2 a row is 40 pixels high, so its middle is at 20, 60 and 100. Column 22 is
        // point 11, halfway across the 22 points in front of the label.
        const auto pixel = image->pixel(22, 20 + 40 * row);
        EXPECT_NEAR(pixel.r, colours[row].r, 0.02) << row;
        EXPECT_NEAR(pixel.g, colours[row].g, 0.02) << row;
        EXPECT_NEAR(pixel.b, colours[row].b, 0.02) << row;
    }
    EXPECT_TRUE(testing_support::matchesGolden(*image, "engine/geodata/hurricane_legend"));
}

TEST(WeatherFamiliesTest, HurricaneConeSidesPairWithinOneDocument) {
    auto manager = KZJGeoObjectManager::create<GeoHurricaneObjectManager>(weatherOverlayOfType(7));
    EXPECT_TRUE(manager->parseData(weatherFixture("hurricanes.gml")).ok());
    const auto& objects = manager->geoObjects();
    const auto cones = objectsOf<GeoHurricaneConeObject>(objects);
    ASSERT_EQ(cones.size(), 2u);
    ASSERT_EQ(objectsOf<GeoHurricaneTrackObject>(objects).size(), 1u);
    ASSERT_EQ(objectsOf<GeoHurricanePositionObject>(objects).size(), 1u);
    // Two cones, one track and one position make up the whole list, so the sides that were paired
    // are not left in it as objects of their own.
    EXPECT_EQ(objects.size(), 4u);

    // The left side's first half, then the right side's second half, in the left side's colour.
    auto byColour = [&](const std::string& raw) {
        for (const auto& cone : cones)
            if (cone->rawColor() == raw) return cone;
        return std::shared_ptr<GeoHurricaneConeObject>();
    };
    auto first = byColour("ff0000");
    ASSERT_TRUE(first);
    using C = platform::map::LocationCoordinate2D;
    // Two points come from each side: the left side contributes the start of its list and the
    // right side the end of its own. The order matters, since the points form the outline of the
    // cone.
    EXPECT_EQ(first->trackArray(), (std::vector<C>{{20, -70}, {21, -71}, {12, -62}, {13, -63}}));
    // The pair that closes the document still gives its cone; the inner ring comes first.
    auto last = byColour("ffafafaf");
    ASSERT_TRUE(last);
    // Three points here, against four in the other cone: the two halves need not be of equal
    // length.
    EXPECT_EQ(last->trackArray(), (std::vector<C>{{1, -40}, {2, -41}, {6, -31}}));

    auto track = objectsOf<GeoHurricaneTrackObject>(objects)[0];
    EXPECT_EQ(track->stormName(), "Demo");
    // The bounds cover the track's points and are checked again on the copy, which must carry them
    // along.
    EXPECT_EQ(track->minLongitude(), -80);
    EXPECT_EQ(track->maxLongitude(), -70);
    EXPECT_EQ(track->minLatitude(), 20);
    EXPECT_EQ(track->maxLatitude(), 30);
    auto trackCopy = std::dynamic_pointer_cast<GeoHurricaneTrackObject>(track->copy());
    EXPECT_EQ(trackCopy->maxLatitude(), 30);
    EXPECT_EQ(trackCopy->minLongitude(), -80);

    auto position = objectsOf<GeoHurricanePositionObject>(objects)[0];
    EXPECT_EQ(position->strength(), "Category 2");
    EXPECT_EQ(position->imageName(), "TropicalStorm.png");
    EXPECT_EQ(position->maxWind(), 85);

    // A side left alone at the end of one document does not pair with the next one's.
    const std::string leftSide =
        "<gml:collection><gml:featureMember><FORECAST_CONE><COLOR>ff0000</COLOR></FORECAST_CONE></gml:featureMember>"
        "</gml:collection>";
    EXPECT_TRUE(manager->parseData(leftSide).ok());
    // A single side makes no cone, and the objects of the earlier document are gone, since a
    // document that parses replaces the whole list.
    EXPECT_TRUE(manager->geoObjects().empty());
    // If the side from the previous document were still waiting, this one would complete it and a
    // cone would appear. The empty STORM_TRACK still yields an object, which is the one counted at
    // the end.
    const std::string rightSide =
        "<gml:collection><gml:featureMember><FORECAST_CONE><COLOR>00ff00</COLOR></FORECAST_CONE></gml:featureMember>"
        "<gml:featureMember><STORM_TRACK/></gml:featureMember></gml:collection>";
    EXPECT_TRUE(manager->parseData(rightSide).ok());
    EXPECT_TRUE(objectsOf<GeoHurricaneConeObject>(manager->geoObjects()).empty());
    EXPECT_EQ(manager->geoObjects().size(), 1u);
}

TEST(WeatherFamiliesTest, HurricanePositionIconsAndLegends) {
    // The storm type and the node type together choose the image: a tropical storm at a CURRENT
    // node gets TropicalStorm.png, at a FORECAST node yellow.png. The legend follows the type for
    // typhoons and cyclones, wherever they are. For other types the longitude matters: the
    // tropical storm at 140 gets the typhoon legend, while the storms at -70 get the hurricane
    // one.
    struct Case {
        const char* type;
        const char* node;
        float longitude;
        const char* image;
        const char* legend;
    } cases[] = {
        {"Subtropical Storm", "CURRENT", -70, "TropicalStorm.png", "Hurricane_Legend.png"},
        {"Tropical Storm", "FORECAST", 140, "yellow.png", "Typhoon_Legend.png"},
        {"Tropical Depression", "CURRENT", -70, "Depression.png", "Hurricane_Legend.png"},
        {"Typhoon", "FORECAST", -70, "red.png", "Typhoon_Legend.png"},
        {"Cyclone", "CURRENT", -70, "Hurricane.png", "Cyclone_Legend.png"},
        {"Post-tropical", "FORECAST", -70, "wx_86.png", "Hurricane_Legend.png"},
    };
    for (const auto& c : cases) {
        GeoHurricanePositionObject position;
        position.setStormType(c.type);
        position.setNodeType(c.node);
        position.setGeoX(c.longitude);
        EXPECT_EQ(position.imageName(), c.image) << c.type;
        EXPECT_EQ(position.legendImageName(), c.legend) << c.type;
    }
}

// ---- Watches and warnings --------------------------------------------------------------

TEST(WeatherFamiliesTest, WarningStyleNamesAndKinds) {
    testing_support::TimeZoneScope utc{"UTC"};
    std::vector<std::string> styleNames;
    std::vector<std::string> styledClasses;
    // Registered before parseData, because the style names are announced while the document is
    // read; the lists are compared straight after it.
    auto token =
        platform::observeNotification(platform::NotificationCenter::defaultCenter(), gAddStyleNameNotificationName,
                                      nullptr, [&](const GeoStyleChange& change) {
                                          styleNames.push_back(change.styleName);
                                          styledClasses.push_back(change.object->className());
                                      });
    auto manager = KZJGeoObjectManager::create<GeoWatchesAndWarningsObjectManager>(weatherOverlayOfType(10, "Severe"));
    EXPECT_TRUE(manager->parseData(weatherFixture("warnings.gml")).ok());
    // Three objects are read but only two names are announced. A warning without a sub-kind still
    // gets a name, with "(null)" in its place.
    EXPECT_EQ(styleNames, (std::vector<std::string>{"Tornado_Warning", "Tornado_(null)"}));
    EXPECT_EQ(styledClasses,
              (std::vector<std::string>{"GeoWatchesAndWarningsSevereObject", "GeoWatchesAndWarningsSevereObject"}));

    const auto& objects = manager->geoObjects();
    ASSERT_EQ(objects.size(), 3u);
    auto tornado = std::dynamic_pointer_cast<GeoWatchesAndWarningsObject>(objects[0]);
    using C = platform::map::LocationCoordinate2D;
    // No ts: split at single blanks; the trailing blank adds nothing; no closing vertex.
    EXPECT_EQ(tornado->areaPoints(), (std::vector<C>{{35, -97}, {35, -96}, {36, -96}, {36, -97}}));
    EXPECT_EQ(tornado->action(), "NEW");
    EXPECT_EQ(tornado->warningDescription(), "Tornado warning for the demo county");
    ASSERT_TRUE(tornado->activeAt());
    EXPECT_DOUBLE_EQ(platform::secondsSince1970(*tornado->activeAt()), 1400591100);  // 2014-05-20 13:05 UTC
    EXPECT_TRUE(tornado->linePoints().empty());
    EXPECT_EQ(tornado->minPixelDistanceBetweenObjects(), 5u);
    // A polygon chain three levels deep adds nothing; an unreadable date is none.
    auto shallow = std::dynamic_pointer_cast<GeoWatchesAndWarningsObject>(objects[1]);
    EXPECT_TRUE(shallow->areaPoints().empty());
    EXPECT_FALSE(shallow->activeAt());
    // Another element gives an empty object that the manager keeps.
    auto other = std::dynamic_pointer_cast<GeoWatchesAndWarningsObject>(objects[2]);
    EXPECT_FALSE(other->warningType());

    // The style finds each warning by its kind and sub-kind.
    WnWDrawingStyle style;
    EXPECT_EQ(style.styleKeyForObject(*tornado), "Tornado_Warning");
    // A style can be used only after its name has been added and the styles reloaded, in that
    // order. The first warning then gets fill and stroke, while the second, whose name was not
    // added, reports that no style is set.
    style.addStyleName("Tornado_Warning");
    style.reloadStyles();
    GeoDrawingContext context(nullptr);
    EXPECT_EQ(style.applyStyleForObject(tornado.get(), context), kPathFillStroke);
    EXPECT_EQ(style.applyStyleForObject(shallow.get(), context), gGeoDrawerStyleIsNotSet);
}

TEST(WeatherFamiliesTest, WarningKindByDataTypeOrCategories) {
    // The data type decides the class of the objects the manager creates for its members. The
    // spelling must match exactly, as the lower-case "severe" further down shows.
    struct Case {
        std::optional<std::string> dataType;
        const char* className;
    } cases[] = {
        {"Tropical", "GeoWatchesAndWarningsTropicalObject"}, {"Severe", "GeoWatchesAndWarningsSevereObject"},
        {"Flood", "GeoWatchesAndWarningsFloodObject"},       {"Winter", "GeoWatchesAndWarningsWinterObject"},
        {"Marine", "GeoWatchesAndWarningsMarineObject"},     {"Other", "GeoWatchesAndWarningsOtherObject"},
    };
    for (const auto& c : cases) {
        auto manager =
            KZJGeoObjectManager::create<GeoWatchesAndWarningsObjectManager>(weatherOverlayOfType(10, c.dataType));
        auto object = manager->createParserObject();
        ASSERT_TRUE(object);
        EXPECT_STREQ(object->className(), c.className);
    }
    // A misconfigured overlay reads nothing and says why.
    auto bad = KZJGeoObjectManager::create<GeoWatchesAndWarningsObjectManager>(weatherOverlayOfType(10, "severe"));
    // Without a valid kind there is no class to create, so the result is null, which callers have
    // to expect.
    EXPECT_EQ(bad->createParserObject(), nullptr);
    EXPECT_EQ(bad->mutex().name(), "Watches And Warnings object Manager.mutex") << "no \"(null)\" lock";
    const auto checked = bad->checkConfiguration();
    ASSERT_FALSE(checked);
    // Domain and code let a caller recognise a misconfigured overlay without comparing the text.
    EXPECT_EQ(checked.error().domain, kGeoFamilyErrorDomain);
    EXPECT_EQ(checked.error().code, kGeoFamilyMisconfigured);
    EXPECT_EQ(checked.error().description,
              "DataProvider config for WatchesAndWarnings overlay should have defined dataType param.");
    // ... and gets no manager at all: its maker is told, once, not once per member on every load.
    const auto refused = createGeoObjectManager(weatherOverlayOfType(10, "severe"));
    ASSERT_FALSE(refused);
    // The same description as above, with the manager's class in front, so that a log line tells
    // which family refused.
    EXPECT_EQ(refused.error().description,
              "GeoWatchesAndWarningsObjectManager: DataProvider config for WatchesAndWarnings overlay should have "
              "defined dataType param.");
    // With categories the objects are of the base class.
    auto categorized = weatherOverlayOfType(10);
    // One category is enough, even one with nothing set on it: the check then passes although the
    // overlay has no data type.
    categorized->setCategories(std::make_shared<std::vector<std::shared_ptr<KZJOverlayCategory>>>(
        std::vector<std::shared_ptr<KZJOverlayCategory>>{std::make_shared<KZJOverlayCategory>()}));
    auto manager = KZJGeoObjectManager::create<GeoWatchesAndWarningsObjectManager>(categorized);
    EXPECT_STREQ(manager->createParserObject()->className(), "GeoWatchesAndWarningsObject");
    EXPECT_TRUE(manager->checkConfiguration());
}

TEST(WeatherFamiliesTest, WarningOutlineCutsConnectingSegments) {
    // The manager only does the work here; the warning is made by hand and its class need not
    // match the manager's "Flood".
    auto manager = KZJGeoObjectManager::create<GeoWatchesAndWarningsObjectManager>(weatherOverlayOfType(10, "Flood"));
    GeoWatchesAndWarningsSevereObject warning;
    using C = platform::map::LocationCoordinate2D;
    // A, B, c, d, e, B, A: a ring that goes out to an island and comes back the same way.
    for (C c : std::vector<C>{{0, 0}, {1, 1}, {2, 1}, {2, 2}, {1, 2}, {1, 1}, {0, 0}, {0, 5}}) warning.addAreaPoint(c);
    manager->finalizeAreaObject(warning, 0);
    // A separator far outside the range of real coordinates, so it cannot be mistaken for a
    // vertex. It marks where the pen is lifted between two parts of the outline.
    const C sep{-1000, -1000};
    // The way from A to B is travelled in both directions, so it is replaced by a separator each
    // time: A, then the island from B round to B, then A again with (0, 5). The first point is
    // repeated at the end to close the ring, which the area points themselves do not do.
    EXPECT_EQ(warning.linePoints(),
              (std::vector<C>{{0, 0}, sep, {1, 1}, {2, 1}, {2, 2}, {1, 2}, {1, 1}, sep, {0, 0}, {0, 5}, {0, 0}}));
    ASSERT_TRUE(warning.topLeftBoundingPoint());
    // The top of the box is the largest latitude, here 2 from the island, not the latitude of the
    // first point.
    EXPECT_EQ(warning.topLeftBoundingPoint()->latitude, 2);
}

}  // namespace

namespace {

// The counts below belong to the demo's documents and have to be changed together with them.
TEST(WeatherFamiliesTest, DemoDocumentsReadIntoTheirFamilies) {
    testing_support::TimeZoneScope utc{"UTC"};
    // Reads a feature document of the demo by its layer number, from the source tree and not from
    // the test fixtures.
    auto demo = [](const char* layer) {
        return testing_support::readFile(
            testing_support::sourcePath(std::string("demo/tilesvc/features/") + layer + ".gml"));
    };
    auto hurricanes = KZJGeoObjectManager::create<GeoHurricaneObjectManager>(weatherOverlayOfType(7));
    EXPECT_TRUE(hurricanes->parseData(demo("0112")).ok());
    const auto& storm = hurricanes->geoObjects();
    EXPECT_EQ(objectsOf<GeoHurricanePositionObject>(storm).size(), 12u);
    EXPECT_EQ(objectsOf<GeoHurricaneTrackObject>(storm).size(), 1u);
    EXPECT_EQ(objectsOf<GeoHurricaneWindObject>(storm).size(), 1u);
    ASSERT_EQ(objectsOf<GeoHurricaneConeObject>(storm).size(), 1u);
    EXPECT_EQ(objectsOf<GeoHurricaneConeObject>(storm)[0]->trackArray().size(), 16u);
    // The advisory times read as the default settings delegate reads them.
    SettingsDelegate delegate;
    for (const auto& position : objectsOf<GeoHurricanePositionObject>(storm)) {
        // Starts empty for each position, so no time is read with a formatter left over from the
        // one before.
        std::optional<platform::DateFormatter> formatter;
        EXPECT_TRUE(delegate.getHurricaneDate(position->validTime(), formatter)) << position->validTime();
    }

    auto cells = KZJGeoObjectManager::create<GeoVRDNObjectManager>(weatherOverlayOfType(27));
    EXPECT_TRUE(cells->parseData(demo("0163")).ok());
    ASSERT_EQ(cells->geoObjects().size(), 120u);
    for (const auto& object : cells->geoObjects()) {
        auto cell = std::static_pointer_cast<GeoVRDNCellObject>(object);
        // An icon that cannot be chosen is an error, which valueOr turns into an empty name, so an
        // unknown rank in the demo fails here.
        EXPECT_FALSE(cell->imageName().valueOr("").empty());
        // An unreadable time would be 0, so this also checks that each cell's time was understood.
        EXPECT_GT(cell->validTime(), 0);
    }

    auto warnings = KZJGeoObjectManager::create<GeoWatchesAndWarningsObjectManager>(weatherOverlayOfType(10, "Severe"));
    EXPECT_TRUE(warnings->parseData(demo("0123")).ok());
    ASSERT_EQ(warnings->geoObjects().size(), 24u);
    WnWDrawingStyle style;
    // All names are added first and the styles reloaded once. After that each warning in the demo
    // must find a style, or it would not be drawn.
    for (const auto& object : warnings->geoObjects())
        style.addStyleName(std::static_pointer_cast<GeoWatchesAndWarningsObject>(object)->styleKey());
    style.reloadStyles();
    GeoDrawingContext context(nullptr);
    for (const auto& object : warnings->geoObjects())
        EXPECT_NE(style.applyStyleForObject(object.get(), context), gGeoDrawerStyleIsNotSet);
}

}  // namespace

namespace {

TEST(WeatherFamiliesTest, TruncatedDocumentsKeepThePreviousObjects) {
    // Every prefix of each fixture: a truncated download never replaces what was read, and
    // never crashes a reader.
    testing_support::TimeZoneScope utc{"UTC"};
    platform::LogCapture quiet;
    auto hurricanes = KZJGeoObjectManager::create<GeoHurricaneObjectManager>(weatherOverlayOfType(7));
    auto warnings = KZJGeoObjectManager::create<GeoWatchesAndWarningsObjectManager>(weatherOverlayOfType(10, "Flood"));
    auto cells = KZJGeoObjectManager::create<GeoVRDNObjectManager>(weatherOverlayOfType(27));
    struct Case {
        // A plain pointer is enough, as the three shared pointers above own the managers until the
        // test ends.
        KZJGeoObjectManager* manager;
        std::string document;
    } cases[] = {{hurricanes.get(), weatherFixture("hurricanes.gml")},
                 {warnings.get(), weatherFixture("warnings.gml")},
                 {cells.get(), weatherFixture("vrdn_cells.gml")}};
    for (auto& c : cases) {
        EXPECT_TRUE(c.manager->parseData(c.document).ok());
        // The number of objects in the complete document, which must survive every cut. It has to
        // be above zero, or a manager that lost its objects would go unnoticed.
        const std::size_t whole = c.manager->geoObjects().size();
        ASSERT_GT(whole, 0u);
        // The lengths 1, 8, 15 and so on place cuts inside tags, values and text without parsing
        // at each single character.
        for (std::size_t length = 1; length < c.document.size(); length += 7) {
            // The expected result follows from the last '>': if it is at index 99, a length of 100
            // includes it and the document is complete, while 99 leaves it out and parsing must
            // fail.
            const auto read = c.manager->parseData(std::string_view(c.document).substr(0, length));
            // Only a cut in the blanks after the root's end tag leaves the document whole.
            EXPECT_EQ(read.ok(), length > c.document.rfind('>')) << c.manager->managerName() << " at " << length;
            // The check holds for failed and successful parses alike, since a complete document
            // brings the same objects again.
            ASSERT_EQ(c.manager->geoObjects().size(), whole) << c.manager->managerName() << " at " << length;
        }
    }
    VRDNExtentedDetails details("QZ1", nullptr, "http://unused", nullptr);
    const std::string document = demo::DemoStormCellDetails::document("QZ7");
    // Tries every length here, from the empty text up to the one that lacks only the final '>'.
    // The same object is used throughout, so the complete document afterwards also shows that
    // failed parses do not spoil it for a later one.
    for (std::size_t length = 0; length <= document.rfind('>'); ++length)
        EXPECT_FALSE(details.parseData(std::string_view(document).substr(0, length))) << length;
    EXPECT_TRUE(details.parseData(document));
}

}  // namespace

namespace {

// Collects the texts of the labels that are direct children, in the order of the subviews; labels
// nested deeper are not seen. The callout test relies on this order when it takes the first and
// second line by index.
std::vector<std::string> labelTexts(const platform::ui::View& view) {
    std::vector<std::string> texts;
    for (const auto& sub : view.subviews())
        if (auto* label = dynamic_cast<const platform::ui::Label*>(sub.get())) texts.push_back(label->text());
    return texts;
}

TEST(WeatherFamiliesTest, HurricaneCalloutLines) {
    auto position = std::make_shared<GeoHurricanePositionObject>();
    // Makes a new position each time, so that nothing set for one storm type carries over to the
    // next.
    auto parse = [&](const std::string& type) {
        position = std::make_shared<GeoHurricanePositionObject>();
        position->setStormName("DEMO storm");
        position->setStormType(type);
        position->setNodeType("CURRENT");
    };
    parse("Tropical Storm");
    auto cell = position->createCalloutViewCell({});
    ASSERT_TRUE(cell);
    auto texts = labelTexts(*cell);
    ASSERT_FALSE(texts.empty());
    // The name is shown with capitalised words: "DEMO storm" becomes "Demo Storm".
    EXPECT_EQ(texts[0], "Name: Demo Storm");
    // A tropical storm has no strength line, wherever among the labels it might stand.
    for (const auto& text : texts) EXPECT_EQ(text.find("Strength:"), std::string::npos) << text;
    EXPECT_EQ(cell->headerForItemsCount(1), "Tropical Storm");
    EXPECT_EQ(cell->heightForHeaderInSection(0), 62);

    parse("Hurricane");
    cell = position->createCalloutViewCell({});
    texts = labelTexts(*cell);
    // At least two lines are needed before the second one is read below.
    ASSERT_GT(texts.size(), 1u);
    // For a hurricane the strength line comes directly after the name. The position has no
    // strength set, and the line is there all the same.
    EXPECT_EQ(texts[1].rfind("Strength:", 0), 0u);
    EXPECT_TRUE(cell->legendForSection(0));
}

}  // namespace
