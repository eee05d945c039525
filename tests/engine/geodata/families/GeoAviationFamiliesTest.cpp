/*
 * Checks how aviation GML documents turn into map objects, one data type at a time. The usual path
 * is a lookup of the family by data type, a manager made by its create() on an overlay carrying
 * that type as ID, a parseData call, and then geoObjects, whose entries are cast to their concrete
 * class so that fields can be compared. Some tests also build objects by hand to probe a single
 * conversion. The last two tests read whole demo layers, then cut and altered fixtures, where a
 * failed parse must leave the manager's earlier objects in place.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "StationPaths.hpp"
#include "engine/foundation/layers/KZJOverlay.hpp"
#include "engine/foundation/util/KZJConstants.hpp"
#include "engine/geodata/drawing/GeoWindBarbsDrawer.hpp"
#include "engine/geodata/families/GeoAirmetObject.hpp"
#include "engine/geodata/families/GeoCorvaneSIGMETObject.hpp"
#include "engine/geodata/families/GeoEnrouteHazardObject.hpp"
#include "engine/geodata/families/GeoFlightRoutePositionObject.hpp"
#include "engine/geodata/families/GeoLightningStrikeObject.hpp"
#include "engine/geodata/families/GeoMETARsObject.hpp"
#include "engine/geodata/families/GeoOceanTrackObject.hpp"
#include "engine/geodata/families/GeoTAPSAreasObject.hpp"
#include "engine/geodata/families/GeoTAPSObject.hpp"
#include "engine/geodata/families/GeoTFRsObject.hpp"
#include "engine/geodata/managers/GeoAviationManagers.hpp"
#include "engine/geodata/managers/GeoFamilyTable.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "support/MainLoopTest.hpp"

namespace {

using namespace engine;
using Coordinate = platform::map::LocationCoordinate2D;

// Reads the fixture as raw bytes, so line endings and offsets stay as they are on disk. A file
// that cannot be opened gives an empty string with no error here; it shows up later, because
// parseData does not accept an empty document.
std::string aviationFixture(const std::string& name) {
    std::ifstream file(testing_support::fixturePath("engine/geodata/aviation/" + name), std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// The overlay ID doubles as the data type: a manager created on this overlay is expected to report
// the same number from currentGeoType().
std::shared_ptr<KZJOverlay> overlayOfType(std::int32_t type) {
    auto overlay = std::make_shared<KZJOverlay>();
    overlay->setOverlayID(type);
    overlay->setName("Overlay " + std::to_string(type));
    return overlay;
}

/// The objects of a family's fixture, read by the family's manager from the table.
template <typename Object>
std::vector<std::shared_ptr<Object>> read(std::int32_t type, const std::string& name) {
    // The manager lives only as long as this call. The returned shared_ptrs keep the objects alive
    // after it is gone.
    auto manager = geoFamilyForDataType(type)->create(overlayOfType(type));
    EXPECT_TRUE(manager->parseData(aviationFixture(name)).ok());
    std::vector<std::shared_ptr<Object>> objects;
    for (const auto& object : manager->geoObjects()) {
        auto typed = std::dynamic_pointer_cast<Object>(object);
        // EXPECT, not ASSERT, because gtest's fatal assertions need a function returning void. An
        // object of the wrong class is therefore reported and still pushed as a null pointer, so
        // the list's size and indices match the manager's.
        EXPECT_TRUE(typed) << object->description();
        objects.push_back(typed);
    }
    return objects;
}

// Takes pairs as longitude, latitude, the order x, y, and swaps them, since Coordinate is built
// latitude first. So {-100, 40} becomes latitude 40, longitude -100. Expectations written directly
// as Coordinate{40, -100} are already in the swapped order.
std::vector<Coordinate> ring(std::initializer_list<std::pair<double, double>> lonLat) {
    std::vector<Coordinate> out;
    for (const auto& [lon, lat] : lonLat) out.push_back({lat, lon});
    return out;
}

TEST(GeoAviationFamilies, FamilyTableRows) {
    const struct {
        std::int32_t type;
        const char* manager;
        const char* objectClass;
        const char* mutexName;
    } cases[] = {
        {8, "GeoFlightRoutePositionObjectManager", "GeoFlightRoutePositionObject",
         "Flight Route Position Object Manager.mutex"},
        {11, "GeoSIGMETsObjectManager", "GeoSIGMETsObject", "SIGMET object Manager.mutex"},
        {12, "GeoEnrouteHazardObjectManager", "GeoEnrouteHazardObject", "Enroute Hazard object Manager.mutex"},
        {13, "GeoAirmetObjectManager", "GeoAirmetObject", "Airmet object Manager.mutex"},
        {14, "GeoMETARsObjectManager", "GeoMETARsObject", "METAR Object Manager.mutex"},
        {15, "GeoCorvaneSIGMETObjectManager", "GeoCorvaneSIGMETObject", "CorvaneSIGMET object Manager.mutex"},
        {16, "GeoTFRsObjectManager", "GeoTFRsObject", "TFR object Manager.mutex"},
        {21, "GeoTAPSObjectManager", "GeoTAPSObject", "TAPS object Manager.mutex"},
        {22, "GeoTAPSAreasObjectManager", "GeoTAPSAreasObject", "TAPS Advisory Area object Manager.mutex"},
        {23, "GeoLightningStrikeObjectManager", "GeoLightningStrikeObject", "LightningStrike object Manager.mutex"},
        {24, "GeoOceanTrackObjectManager", "GeoOceanTrackObject", "Ocean Track Manager.mutex"},
    };
    for (const auto& c : cases) {
        const GeoFamily* family = geoFamilyForDataType(c.type);
        // Fatal, because the next step calls through the pointer: a type without a row in the
        // table would otherwise crash the test instead of naming the type that failed.
        ASSERT_NE(family, nullptr) << c.type;
        auto manager = family->create(overlayOfType(c.type));
        EXPECT_STREQ(manager->managerName(), c.manager);
        EXPECT_EQ(manager->currentGeoType(), c.type);
        // The parser object is made without any document, so its class name and type must be right
        // from creation and not depend on what is read later.
        auto object = manager->createParserObject();
        EXPECT_STREQ(object->className(), c.objectClass);
        EXPECT_EQ(object->type(), c.type);
        EXPECT_EQ(manager->mutex().name(), c.mutexName);
    }
    // Flight-route positions name no element: a route document yields nothing.
    auto route = geoFamilyForDataType(8)->create(overlayOfType(8));
    // A well-formed document with one feature member, so the empty result below comes from the
    // family matching no element and not from a parse error.
    const std::string positions =
        "<collection><gml:featureMember><POSITION><gml:X>1</gml:X></POSITION></gml:featureMember></collection>";
    EXPECT_TRUE(route->parseData(positions).ok());
    EXPECT_TRUE(route->geoObjects().empty());
}

TEST(GeoAviationFamilies, AirportObservations) {
    auto metars = read<GeoMETARsObject>(14, "metars.gml");
    ASSERT_EQ(metars.size(), 3u);  // the TAPS member is not an airport
    // Keyed by station so that the checks below do not depend on where each report lands in the
    // manager's list.
    std::map<std::string, std::shared_ptr<GeoMETARsObject>> byId;
    for (const auto& m : metars) byId[m->icaoSiteId()] = m;

    const auto& bos = byId.at("KBOS");
    EXPECT_EQ(bos->validTime(), "2014-05-20T18:53:00");
    EXPECT_EQ(bos->windDirDeg(), 250);
    EXPECT_EQ(bos->windKnots(), 19);   // 10 m/s = 19.44 kts, truncated
    // Rounding down instead of cutting off the fraction would give -6 for a value between -6 and
    // -5.
    EXPECT_EQ(bos->gustsKnots(), -5);  // truncated towards zero
    // 16093.4 m is ten statute miles at 1609.344 m each, which agrees with the 10SM in the raw
    // report text checked below.
    EXPECT_FLOAT_EQ(bos->visibilityM(), 16093.4f);
    EXPECT_EQ(bos->ceilingFt(), 2500);
    EXPECT_EQ(bos->flightRule(), GeoMETARsObject::kMVFR);
    EXPECT_EQ(bos->data(), "KBOS 201853Z 25019KT 10SM BKN025 22/11 A2992");
    EXPECT_FLOAT_EQ(bos->geoX(), -71.01f);
    EXPECT_FLOAT_EQ(bos->geoY(), 42.36f);

    // A time without "+" stays whole; 0.5 m/s is 0 kts; "vfr" is no category; a gml:coord
    // that is not on the chain of first children below the property is not read.
    const auto& jfk = byId.at("KJFK");
    EXPECT_EQ(jfk->validTime(), "2014-05-20T18:51:00");
    EXPECT_EQ(jfk->windKnots(), 0);
    EXPECT_EQ(jfk->flightRule(), GeoMETARsObject::kUnknown);
    EXPECT_FLOAT_EQ(jfk->geoX(), 0);
    EXPECT_FLOAT_EQ(jfk->geoY(), 0);

    const auto& ord = byId.at("KORD");
    EXPECT_EQ(ord->flightRule(), GeoMETARsObject::kVFR);
    EXPECT_FLOAT_EQ(ord->geoY(), 41.98f);
    EXPECT_EQ(ord->validTime(), "");

    const struct {
        const char* text;
        std::int32_t rule;
    } rules[] = {{"CAT1", 0}, {"IFR", 1}, {"LIFR", 2}, {"MVFR", 3}, {"VFR", 5}, {"mvfr", 4}, {"", 4}};
    // The text is stored first and turned into a number by parseFlightRule, so both calls are
    // needed, in this order. Matching is exact in case: "MVFR" gives 3, while "mvfr" falls to 4,
    // the same as an empty text.
    for (const auto& r : rules) {
        GeoMETARsObject metar;
        metar.setFlightRuleString(r.text);
        metar.parseFlightRule();
        EXPECT_EQ(metar.flightRule(), r.rule) << r.text;
    }
    // Speeds a feed cannot mean still convert without overflow.
    EXPECT_EQ(GeoMETARsObject::knotsFromMetresPerSecondText("1e30"), INT32_MAX);
    EXPECT_EQ(GeoMETARsObject::knotsFromMetresPerSecondText("nan"), 0);
}

TEST(GeoAviationFamilies, TurbulenceReports) {
    auto reports = read<GeoTAPSObject>(21, "taps.gml");
    // Fatal, because the checks below index up to reports[2].
    ASSERT_EQ(reports.size(), 3u);
    // Reports have no order of their own: each goes in at the probed middle of the list.
    const auto& moderate = reports[2];
    EXPECT_EQ(moderate->observedTime(), "2014-05-20 18:40:00");
    EXPECT_EQ(moderate->aircraftTypeID(), "B738");
    EXPECT_EQ(moderate->flightLevel(), 5);
    EXPECT_FLOAT_EQ(moderate->windSpeedNMi(), 65.4f);
    EXPECT_FLOAT_EQ(moderate->windDirectionDeg(), 270);
    EXPECT_FLOAT_EQ(moderate->temperatureDegCel(), 3.6f);
    // EDR is kept as text, not as a number, which lets a phrase such as this one pass through
    // unchanged and lets a missing value be told apart as an empty string.
    EXPECT_EQ(moderate->EDR(), "Not Reported");
    EXPECT_FLOAT_EQ(moderate->RMSG(), 0.23f);
    EXPECT_EQ(moderate->rideValue(), GeoTAPSObject::kModerate);
    EXPECT_EQ(moderate->reportType(), GeoTAPSObject::kOnce);
    EXPECT_FLOAT_EQ(moderate->geoX(), -90.5f);

    // An unknown ride text is "no turbulence"; an unknown report type keeps 3; a missing
    // flight level stays -1 and a missing EDR empty.
    EXPECT_EQ(reports[1]->rideValue(), GeoTAPSObject::kNoTurbulence);
    EXPECT_EQ(reports[1]->reportType(), GeoTAPSObject::kAveraged);
    EXPECT_EQ(reports[1]->flightLevel(), -1);
    EXPECT_EQ(reports[1]->EDR(), "");
    EXPECT_EQ(reports[0]->rideValue(), GeoTAPSObject::kSmooth);
    EXPECT_EQ(reports[0]->reportType(), GeoTAPSObject::kOther);

    // The result is optional, which separates two cases: 10 is a known value whose text is empty,
    // while 16 is outside the known values and gives nullopt. A caller that only tests for empty
    // text would miss the second case. The colour lookup uses nullopt in the same way, as 9 shows.
    EXPECT_EQ(GeoTAPSObject::getRideValueStringWithValue(10), "");
    EXPECT_EQ(GeoTAPSObject::getRideValueStringWithValue(12), "Ride Quality");
    EXPECT_EQ(GeoTAPSObject::getRideValueStringWithValue(16), std::nullopt);
    EXPECT_EQ(GeoTAPSObject::colorForRideValue(15), KZJConstants::severeTAPSColor());
    EXPECT_EQ(GeoTAPSObject::colorForRideValue(9), std::nullopt);

    // copy() returns a more general pointer, so the cast also checks that the copy has kept its
    // concrete class. The fields compared cover this class's own text and ride value as well as
    // the position.
    auto copy = std::dynamic_pointer_cast<GeoTAPSObject>(moderate->copy());
    EXPECT_EQ(copy->EDR(), "Not Reported");
    EXPECT_EQ(copy->rideValue(), GeoTAPSObject::kModerate);
    EXPECT_FLOAT_EQ(copy->geoY(), 38.25f);
}

TEST(GeoAviationFamilies, LightningStrikes) {
    auto strikes = read<GeoLightningStrikeObject>(23, "strikes.gml");
    ASSERT_EQ(strikes.size(), 4u);
    const struct {
        std::int32_t stroke, age;
    } expected[] = {{3, -1}, {0, 0}, {-1, -1}, {2, 1}};  // the list's order: probed middles
    // The bound is the list's size, which the ASSERT above has fixed at 4, so the index stays
    // inside the expected table as well.
    for (std::size_t i = 0; i < strikes.size(); ++i) {
        EXPECT_EQ(strikes[i]->strokeType(), expected[i].stroke) << i;
        EXPECT_EQ(strikes[i]->timeCategory(), expected[i].age) << i;
    }
    EXPECT_FLOAT_EQ(strikes[3]->geoX(), -97.1f);
    EXPECT_EQ(strikes[0]->uniqueObjectID(), "LightningStrike object");
    EXPECT_EQ(strikes[0]->createCalloutViewCell({}), nullptr);
}

TEST(GeoAviationFamilies, EnrouteHazardsAndSIGMETs) {
    auto hazards = read<GeoEnrouteHazardObject>(12, "enroute_hazards.gml");
    ASSERT_EQ(hazards.size(), 2u);
    const auto& turb = hazards[0];
    EXPECT_EQ(turb->hazardType(), "TURB");
    EXPECT_EQ(turb->hazardSubType(), "MOD");
    EXPECT_EQ(turb->lastUpdate(), "20/1800Z");
    EXPECT_EQ(turb->baseFlightLevel(), "240");
    EXPECT_EQ(turb->topFlightLevel(), "380");
    EXPECT_EQ(turb->turbulenceType(), "CAT");
    EXPECT_EQ(turb->turbulenceValue(), 4u);
    EXPECT_EQ(turb->idLabel(), "T1");
    EXPECT_EQ(turb->signature(), "ZHTP-7");
    // Four vertices closed with the first; the second ring follows and is closed with the
    // object's first vertex, not its own.
    auto expected =
        ring({{-100, 40}, {-95, 40}, {-95, 35}, {-100, 35}, {-100, 40}, {-90, 30}, {-89, 30}, {-89, 29}, {-100, 40}});
    // The nine points are 4 vertices plus the closing one, then 3 vertices plus the closing one.
    // The list is flat: nothing in it marks where the second ring starts.
    EXPECT_EQ(turb->areaPoints(), expected);
    ASSERT_TRUE(turb->topLeftBoundingPoint());
    // The box spans both rings. Latitudes run from 29 to 40 and longitudes from -100 to -89, so
    // the top left takes the largest latitude with the smallest longitude, and the bottom right
    // the reverse.
    EXPECT_EQ(*turb->topLeftBoundingPoint(), (Coordinate{40, -100}));
    EXPECT_EQ(*turb->bottomRightBoundingPoint(), (Coordinate{29, -89}));
    EXPECT_EQ(turb->description(), "Enroute Hazard object : type = TURB, # of points = 9");
    // A feature that is itself the HAZARD element has no HAZARD child: nothing is read.
    EXPECT_EQ(hazards[1]->hazardType(), "");
    EXPECT_TRUE(hazards[1]->areaPoints().empty());

    // The same fixture is read again as type 11. The element layout is shared by both families;
    // what differs is the class of the objects and their ID text, while the points come out the
    // same.
    auto sigmets = read<GeoSIGMETsObject>(11, "enroute_hazards.gml");
    ASSERT_EQ(sigmets.size(), 2u);
    EXPECT_EQ(sigmets[0]->uniqueObjectID(), "SIGMET object");
    EXPECT_EQ(sigmets[0]->areaPoints().size(), 9u);
    auto copy = std::dynamic_pointer_cast<GeoSIGMETsObject>(sigmets[0]->copy());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->signature(), "ZHTP-7");
    EXPECT_EQ(copy->areaPoints(), expected);
}

TEST(GeoAviationFamilies, StyledManagersAnnounceTheirStyleKeys) {
    std::vector<std::string> names;
    int reloads = 0;
    auto& center = platform::NotificationCenter::defaultCenter();
    // Both observers write to locals of this test by reference. ASSERT_NE is allowed in this
    // lambda because it returns void, and on failure it leaves only the lambda, so the name is not
    // recorded and the comparison below fails as well.
    auto added = platform::observeNotification(center, gAddStyleNameNotificationName, nullptr,
                                               [&](const GeoStyleChange& change) {
                                                   ASSERT_NE(change.object, nullptr);
                                                   names.push_back(change.styleName);
                                               });
    auto reloaded = platform::observeNotification(center, gReloadStylesNotificationName, nullptr,
                                                  [&](const GeoStyleChange&) { ++reloads; });
    // The order of these reads matters, since the expected names are listed in the order they were
    // announced.
    read<GeoEnrouteHazardObject>(12, "enroute_hazards.gml");
    read<GeoAirmetObject>(13, "airmets.gml");
    read<GeoCorvaneSIGMETObject>(15, "corvane_sigmets.gml");
    read<GeoTAPSAreasObject>(22, "taps_areas.gml");
    read<GeoTFRsObject>(16, "tfrs.gml");  // fixed colours: no style keys
    // Nine names: two hazards, three airmets, two Corvane SIGMETs, two advisory areas and none
    // from the flight restrictions. Each object announces its key, even an empty one or one seen
    // before: "TURB" comes from two families and "Turbulence Advisory" twice from one. There is no
    // wait before this check, so the notices must have arrived by now.
    EXPECT_EQ(names, (std::vector<std::string>{"TURB", "", "Icing Airmet-", "Turbulence Airmet-TURB-HI", "-", "TURB",
                                               "turb", "Turbulence Advisory", "Turbulence Advisory"}));
    // One reload for each name added, not one for each document.
    EXPECT_EQ(reloads, 9);
}

TEST(GeoAviationFamilies, Airmets) {
    auto airmets = read<GeoAirmetObject>(13, "airmets.gml");
    ASSERT_EQ(airmets.size(), 3u);
    const auto& icing = airmets[0];
    EXPECT_EQ(icing->reportType(), "Icing Airmet");
    EXPECT_EQ(icing->airmetType(), 1);
    // The key is the report type, a hyphen and a second part. When that part is empty the hyphen
    // stays, so this key ends in one, and the airmet with neither part has the key "-".
    EXPECT_EQ(icing->styleKey(), "Icing Airmet-");
    EXPECT_EQ(icing->startTime(), "2014-05-20 15:00");
    EXPECT_EQ(icing->discussion(), "MOD ICE BTN FRZLVL AND FL220");
    EXPECT_EQ(icing->areaPoints().size(), 5u);
    // The kinds are numbered from 0: turbulence is 0 and icing 1, so 0 is a real kind and only -1
    // means none.
    EXPECT_EQ(airmets[1]->airmetType(), 0);
    EXPECT_EQ(airmets[1]->styleKey(), "Turbulence Airmet-TURB-HI");
    // Not a HAZARD element: an empty airmet of no kind.
    EXPECT_EQ(airmets[2]->reportType(), "");
    EXPECT_EQ(airmets[2]->airmetType(), -1);
    EXPECT_EQ(std::dynamic_pointer_cast<GeoAirmetObject>(icing->copy())->discussion(), icing->discussion());
}

TEST(GeoAviationFamilies, CorvaneSIGMETs) {
    auto sigmets = read<GeoCorvaneSIGMETObject>(15, "corvane_sigmets.gml");
    ASSERT_EQ(sigmets.size(), 2u);
    const auto& turb = sigmets[0];
    EXPECT_EQ(turb->sigmetType(), 5);
    // The offset after "+" is kept here, whereas the airport observations drop it from their valid
    // time.
    EXPECT_EQ(turb->activeAt(), "2014-05-20T18:00:00+00:00");
    EXPECT_EQ(turb->speed(), "25");
    EXPECT_EQ(turb->direction_deg(), "90");
    EXPECT_EQ(turb->lowerLevel(), "FL250");
    EXPECT_EQ(turb->discussion(), "SEV TURB FCST BTN FL250 AND FL410");
    // Blanks and commas whatever the attributes say; latitudes clamped, longitudes not; the
    // tab-joined piece gives its first two numbers only.
    EXPECT_EQ(turb->areaPoints(), ring({{200, 89.999f}, {10, -89.999f}, {20, 10}, {40, 50}, {200, 89.999f}}));
    // The text is kept as it was written, but only the upper-case form maps to a type, so "turb"
    // gives -1 where "TURB" gives 5.
    EXPECT_EQ(sigmets[1]->phenomenon(), "turb");
    EXPECT_EQ(sigmets[1]->sigmetType(), -1);

    // The position in this table is the expected type: CONV is 0, TURB 5 and VA 7. TS comes last,
    // at index 8, because it has no type and must give -1. A new entry with a type has to go
    // before it, and the 8 and 9 in the loop must change with it.
    const char* phenomena[] = {"CONV", "DUST", "ICING", "SAND", "WINDS", "TURB", "VIS", "VA", "TS"};
    for (int i = 0; i < 9; ++i) {
        GeoCorvaneSIGMETObject sigmet;
        sigmet.setPhenomenon(phenomena[i]);
        EXPECT_EQ(sigmet.sigmetType(), i < 8 ? i : -1) << phenomena[i];
    }
    EXPECT_EQ(std::dynamic_pointer_cast<GeoCorvaneSIGMETObject>(turb->copy())->sigmetType(), -1);
}

TEST(GeoAviationFamilies, FlightRestrictions) {
    auto tfrs = read<GeoTFRsObject>(16, "tfrs.gml");
    ASSERT_EQ(tfrs.size(), 3u);
    const auto& dc = tfrs[0];
    EXPECT_EQ(dc->reportType(), "Special Security");
    EXPECT_EQ(dc->tfrType(), 0);
    EXPECT_EQ(dc->location(), "Washington DC");
    EXPECT_EQ(dc->tfrId(), "4/1234");
    EXPECT_EQ(dc->altitude(), "18000");
    EXPECT_FLOAT_EQ(dc->radius(), 3);
    // 3 nautical miles at 1.852 km each make 5.556 km. radius() stays in nautical miles, so the
    // two getters must not be mixed.
    EXPECT_FLOAT_EQ(dc->radiusInKms(), 5.556f);
    EXPECT_FALSE(dc->isPolygon());
    EXPECT_FLOAT_EQ(dc->geoX(), -77.04f);
    EXPECT_FLOAT_EQ(dc->geoY(), 38.85f);

    const auto& stadium = tfrs[1];
    EXPECT_EQ(stadium->tfrType(), 1);
    EXPECT_FLOAT_EQ(stadium->radiusInKms(), 5.556f);  // RADIUS 0 counts as 3 NM
    EXPECT_TRUE(stadium->isPolygon());
    EXPECT_EQ(stadium->areaPoints().size(), 5u);

    EXPECT_EQ(tfrs[2]->tfrType(), 2);
    // A missing RADIUS and a RADIUS of 0 are different cases: the first leaves 0 km, the second is
    // replaced by the 3 NM default.
    EXPECT_FLOAT_EQ(tfrs[2]->radiusInKms(), 0);  // no RADIUS
    auto copy = std::dynamic_pointer_cast<GeoTFRsObject>(dc->copy());
    EXPECT_FLOAT_EQ(copy->radiusInKms(), 5.556f);
    EXPECT_EQ(copy->tfrType(), 0);
}

TEST(GeoAviationFamilies, TurbulenceAdvisoryAreas) {
    auto areas = read<GeoTAPSAreasObject>(22, "taps_areas.gml");
    ASSERT_EQ(areas.size(), 2u);
    const auto& area = areas[0];
    EXPECT_EQ(area->issuingStation(), "KZJ");
    EXPECT_EQ(area->lastUpdate(), "2014-05-20 18:00");
    EXPECT_EQ(area->discussion(), "Moderate turbulence reported by several aircraft.");
    EXPECT_EQ(area->signature(), "TA-1");
    EXPECT_EQ(area->outlook(), "Worsening");  // the later HAZARD wins
    EXPECT_EQ(area->turbulenceValue(), 12u);
    EXPECT_EQ(area->styleKey(), "Turbulence Advisory");
    // Four tuples and a trailing separator: five points, the last the first.
    EXPECT_EQ(area->areaPoints(), ring({{-100, 40}, {-95, 40}, {-95, 35}, {-100, 35}, {-100, 40}}));
    // Without "cs" the polygon is skipped.
    EXPECT_TRUE(areas[1]->areaPoints().empty());
}

TEST(GeoAviationFamilies, OceanTracksSplitAtTheDateLine) {
    auto tracks = read<GeoOceanTrackObject>(24, "ocean_tracks.gml");
    ASSERT_EQ(tracks.size(), 4u);  // the crossing track became two
    std::vector<std::string> titles;
    for (const auto& t : tracks) titles.push_back(t->title());
    // Tracks have no order of their own: each goes in at the probed middle (the part beyond
    // the edge is inserted after the part read first, and so lands before it).
    ASSERT_EQ(titles, (std::vector<std::string>{"PACOT East 1", "PACOT West 2", "PACOT East 1", "NAT West C"}));

    const auto& nat = tracks[3];
    EXPECT_EQ(nat->objectType(), 1);
    EXPECT_EQ(nat->flightLevels(), "310-390");
    EXPECT_EQ(nat->waypoints(), "ERAKA 60/20 61/30 61/40 60/50 PRAWN");
    EXPECT_FALSE(nat->isObjectCrossEdge());
    // Separators are blanks and commas whatever the attributes say; latitudes are clamped.
    EXPECT_EQ(nat->coordinates(), (std::vector<Coordinate>{{58, -15}, {89.999f, -20}, {-89.999f, -30}}));

    const auto& west = tracks[2];
    const auto& east = tracks[0];
    // Only the part read first carries the crossing flag; the part beyond the edge reports false,
    // as checked below.
    EXPECT_TRUE(west->isObjectCrossEdge());
    ASSERT_EQ(west->coordinates().size(), 2u);
    // The crossing lies between (50, -179.5) and (51, 179.5). The date line is half a degree from
    // either point, so the cut falls halfway, at latitude (50 + 51) / 2 = 50.5. That point is
    // stored twice, as -180 at the end of this part and as 180 at the start of the other, so each
    // part keeps to one side and no segment runs back across the whole map.
    EXPECT_EQ(west->coordinates()[0], (Coordinate{50, -179.5}));
    EXPECT_DOUBLE_EQ(west->coordinates()[1].latitude, 50.5);
    EXPECT_DOUBLE_EQ(west->coordinates()[1].longitude, -180);
    EXPECT_FALSE(east->isObjectCrossEdge());
    ASSERT_EQ(east->coordinates().size(), 3u);
    EXPECT_DOUBLE_EQ(east->coordinates()[0].latitude, 50.5);
    EXPECT_DOUBLE_EQ(east->coordinates()[0].longitude, 180);
    EXPECT_EQ(east->coordinates()[1], (Coordinate{51, 179.5}));
    EXPECT_EQ(east->coordinates()[2], (Coordinate{52, 175}));
    EXPECT_EQ(east->objectType(), 2);

    // A jump of 180.7 degrees (180 whole) is no crossing.
    const auto& near = tracks[1];
    EXPECT_FALSE(near->isObjectCrossEdge());
    EXPECT_EQ(near->coordinates().size(), 2u);
    // A line of two points is labelled in the middle of its only segment.
    auto label = near->labelLocation();
    ASSERT_TRUE(label);
    EXPECT_DOUBLE_EQ(label->latitude, 0.5);
    // The label longitude is the plain average of the two ends: with a middle of -80.35 and a span
    // of 180.7 they lie at 10 and -170.7. The tolerance allows for rounding, since these fractions
    // have no exact binary form.
    EXPECT_NEAR(label->longitude, -80.35, 1e-4);
}

TEST(GeoAviationFamilies, OceanTrackLineReading) {
    GeoOceanTrackObject track;
    track.setTrackType("3");
    // "1" and "2" are the types the fixture's tracks yield; "3" is a number but still not a known
    // type.
    EXPECT_EQ(track.objectType(), GeoOceanTrackObject::kUnknownType);
    EXPECT_FALSE(track.labelLocation());
    track.setCoordinates({{1, 1}});
    EXPECT_FALSE(track.labelLocation());  // one point: no segment to label
    // Interpolates the latitude at a given longitude: 180 is halfway from 170 to 190, so the
    // result is halfway from 10 to 20. Longitudes past 180 are accepted here, which lets a segment
    // over the date line be treated as one straight line.
    EXPECT_EQ(GeoOceanTrackObject::pointOnLineFromLocation({10, 170}, {20, 190}, 180).latitude, 15);
    EXPECT_EQ(GeoOceanTrackObject::pointOnLineFromLocation({10, 170}, {10, 190}, 180).latitude, 10);
    // Both ends share a longitude, so there is no slope and the usual formula would divide by
    // zero. The latitude of the second point is returned instead.
    EXPECT_EQ(GeoOceanTrackObject::pointOnLineFromLocation({10, 170}, {20, 170}, 180).latitude, 20);
}

}  // namespace

namespace {

TEST(GeoAviationFamilies, DemoDocumentsReadWhole) {
    const struct {
        std::int32_t type;
        const char* layer;
        std::size_t objects;
    } cases[] = {{11, "0130", 5},   {12, "0131", 8},     {13, "0132", 8},  {14, "0133", 40},
                 {15, "0134", 8},   {16, "0135", 6},     {21, "0136", 90}, {22, "0137", 4},
                 {23, "0138", 420}, {24, "0139", 15 + 5}};  // the five Pacific tracks cross the date line
    // The checks in this loop are non-fatal, so one layer with a wrong count does not hide the
    // results of the layers after it; the layer name in the message tells them apart.
    for (const auto& c : cases) {
        std::ifstream file(std::string(STATION_DEMO_DIR) + "/tilesvc/features/" + c.layer + ".gml", std::ios::binary);
        std::ostringstream bytes;
        bytes << file.rdbuf();
        auto manager = geoFamilyForDataType(c.type)->create(overlayOfType(c.type));
        EXPECT_TRUE(manager->parseData(bytes.str()).ok());
        EXPECT_EQ(manager->geoObjects().size(), c.objects) << c.layer;
        for (const auto& object : manager->geoObjects()) {
            const auto* tfr = dynamic_cast<const GeoTFRsObject*>(object.get());
            // Must come before the area check: a restriction drawn as a circle is described by its
            // centre and radius, so the minimum number of points does not apply to it.
            if (tfr && !tfr->isPolygon()) continue;  // a circle
            if (const auto* area = dynamic_cast<const KZJAreaObject*>(object.get())) {
                // Four points are the smallest closed ring: a triangle with its first vertex
                // repeated. Objects that are not areas, such as strikes, are checked by count
                // alone.
                EXPECT_GE(area->areaPoints().size(), 4u) << c.layer;
            }
        }
    }
}

}  // namespace

namespace {

TEST(GeoAviationFamilies, TruncatedAndAlteredDocumentsKeepThePreviousObjects) {
    platform::LogCapture log;
    const struct {
        std::int32_t type;
        const char* fixture;
    } cases[] = {{11, "enroute_hazards.gml"},
                 {12, "enroute_hazards.gml"},
                 {13, "airmets.gml"},
                 {14, "metars.gml"},
                 {15, "corvane_sigmets.gml"},
                 {16, "tfrs.gml"},
                 {21, "taps.gml"},
                 {22, "taps_areas.gml"},
                 {23, "strikes.gml"},
                 {24, "ocean_tracks.gml"}};
    for (const auto& c : cases) {
        const std::string good = aviationFixture(c.fixture);
        auto manager = geoFamilyForDataType(c.type)->create(overlayOfType(c.type));
        EXPECT_TRUE(manager->parseData(good).ok());
        const std::size_t count = manager->geoObjects().size();
        // Without at least one object, the checks that the count is unchanged would pass even if a
        // failed parse emptied the list.
        ASSERT_GT(count, 0u) << c.fixture;
        // Starts with the empty document and moves in steps of 13 bytes, so the cuts land inside
        // tags, attributes and numbers alike without parsing once for every byte. The same manager
        // is reused throughout, since what is tested is the state it keeps between parses.
        for (std::size_t length = 0; length < good.size(); length += 13) {
            const auto read = manager->parseData(good.substr(0, length));
            // Only a cut in the blanks after the root's end tag leaves the document whole.
            EXPECT_EQ(read.ok(), length > good.rfind('>')) << c.fixture << " cut at " << length;
            EXPECT_EQ(manager->geoObjects().size(), count) << c.fixture << " cut at " << length;
        }
        // Numbers no feed means, and separators in odd places, read without harm.
        std::string odd = good;
        // The patterns starting with '>' are whole element values and get 1e39, which fits a
        // double but exceeds the float maximum of about 3.4e38. The coordinate pair gets NaN,
        // infinity and repeated commas. Neither replacement contains the pattern it stands in for,
        // so the search, which resumes one character on, comes to an end.
        for (const char* from : {">5<", ">10<", ">3<", ">250<", "-100,40"}) {
            for (auto at = odd.find(from); at != std::string::npos; at = odd.find(from, at + 1))
                odd.replace(at, std::strlen(from), from[0] == '>' ? ">1e39<" : "nan,,,inf");
        }
        // Strange values are not a parse error: the markup is still well formed, so the document
        // must be accepted and its objects are then put to use below.
        EXPECT_TRUE(manager->parseData(odd).ok());
        for (const auto& object : manager->geoObjects()) {
            EXPECT_FALSE(object->description().empty());
            // The results of the geometry and label calls are thrown away on purpose. The point is
            // that they return at all when given extreme speeds or coordinates that are not
            // finite.
            if (const auto* metar = dynamic_cast<const GeoMETARsObject*>(object.get()))
                (void)GeoWindBarbsDrawer::geometry(static_cast<float>(metar->windDirDeg()), metar->windKnots(), true,
                                                   {0, 0});
            if (const auto* track = dynamic_cast<const GeoOceanTrackObject*>(object.get()))
                (void)track->labelLocation();
        }
    }
}

}  // namespace
