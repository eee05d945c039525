// Tide stations and traffic incidents read from the demo documents and the test fixtures, held
// against a recorded reading (fixtures/engine/geodata/reading_record.txt), so a change to the
// families' field rows that reads anything differently fails here.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <sstream>

#include "cli/demo/DemoTrafficService.hpp"
#include "engine/foundation/layers/KZJOverlay.hpp"
#include "engine/geodata/families/GeoTideObject.hpp"
#include "engine/geodata/families/GeoTrafficIncidentsObject.hpp"
#include "engine/geodata/managers/GeoFamilyTable.hpp"
#include "engine/geodata/managers/GeoTrafficIncidentsObjectManager.hpp"
#include "engine/geodata/objects/GeoObject.hpp"
#include "support/MainLoopTest.hpp"

namespace engine {
namespace {

// Looks the family up by data type and lets its own create build the manager, over a fresh overlay
// whose id is that same type. The lookup answers null for a type without a family and the result
// is used unchecked, so pass a type the table holds, such as 17 or 20 here.
std::shared_ptr<KZJGeoObjectManager> managerOfType(std::int32_t dataType) {
    auto overlay = std::make_shared<KZJOverlay>();
    overlay->setOverlayID(dataType);
    return geoFamilyForDataType(dataType)->create(overlay);
}

// An absent text prints as a bare dash and a present but empty one as two quotes, so the record
// tells an attribute that was never read from one that was read empty.
std::string shown(const std::optional<std::string>& text) {
    return text ? "\"" + *text + "\"" : "-";
}

// Prints geoY before geoX, so latitude comes first, with five decimals to keep the text stable.
// snprintf never writes past the 64 bytes; a longer text would be cut.
std::string position(const GeoObject& object) {
    char text[64];
    std::snprintf(text, sizeof text, "%.5f %.5f", object.geoY(), object.geoX());
    return text;
}

// The cast to GeoTideObject is unchecked, so the list must come from a manager of type 20;
// recordOf makes that choice. Each station takes one line, followed by one indented line for each
// of its tides, in the order the station holds them.
std::string tideLines(const GeoObjectList& objects) {
    std::ostringstream out;
    for (const auto& object : objects) {
        const auto& station = static_cast<const GeoTideObject&>(*object);
        out << "tide " << position(station) << " site \"" << station.siteId() << "\" name \"" << station.name()
            << "\"\n";
        for (const auto& tide : station.tides())
            out << "  \"" << tide.time << "\" \"" << tide.type << "\" \"" << tide.height << "\"\n";
    }
    return out.str();
}

// The cast is unchecked here too: the list must hold traffic incidents. The optional texts go
// through shown, so a changed reading from absent to empty shows up as a difference in the record.
std::string incidentLines(const GeoObjectList& objects) {
    std::ostringstream out;
    for (const auto& object : objects) {
        const auto& incident = static_cast<const GeoTrafficIncidentsObject&>(*object);
        out << "incident " << incident.tiType() << " " << position(incident) << " start "
            << shown(incident.tiStartTime()) << " reported " << shown(incident.tiReportedTime()) << " end "
            << shown(incident.tiEndTime()) << "\n  " << shown(incident.tiDescription()) << " "
            << shown(incident.tiDirection()) << "\n";
    }
    return out.str();
}

// Uses EXPECT because ASSERT cannot return from a function with a result. A document that fails to
// parse therefore marks the test failed and still prints whatever the manager holds. Any type
// other than 20 is printed as incidents.
std::string recordOf(std::int32_t dataType, const std::string& document) {
    auto manager = managerOfType(dataType);
    EXPECT_TRUE(manager->parseData(document).ok());
    return dataType == 20 ? tideLines(manager->geoObjects()) : incidentLines(manager->geoObjects());
}

TEST(GeoReadingRecordTest, TidesAndIncidentsReadAsRecorded) {
    using testing_support::readFile;
    using testing_support::sourcePath;
    // The demo service stamps its incidents around its clock's time: the record holds them at a
    // fixed one.
    const std::string demoIncidents =
        std::regex_replace(demo::DemoTrafficService::incidentsDocument(39.8, -89.65, 200, 1'765'605'600),
                           std::regex("Time=\"[^\"]*\""), "Time=\"2026-12-13T06:00:00Z\"");
    // The rows are read in this order and each name becomes a heading in the record, so
    // reordering, renaming or adding a row changes the text that the recorded file must match.
    const struct {
        const char* name;
        std::int32_t dataType;
        std::string document;
    } documents[] = {
        {"demo tides", 20, readFile(sourcePath("demo/tilesvc/features/0106.gml"))},
        {"fixture tides", 20, readFile(testing_support::fixturePath("engine/geodata/tides.gml"))},
        // A repeated element counts twice and keeps its last text; numbers are compared as
        // written; the counting goes on across other elements.
        {"odd tides", 20,
         "<gml:collection><gml:featureMember><TIDE><NAME>a</NAME><TIME_0>t0</TIME_0><TIME_0>t0b</TIME_0>"
         "<TYPE_0>y0</TYPE_0><TIME_1>t1</TIME_1><TIME_01>x</TIME_01><TYPE_1>y1</TYPE_1><X/><HEIGHT_1>h1</HEIGHT_1>"
         "<HEIGHT_2>h2</HEIGHT_2><TIME_2>t2</TIME_2><TYPE_2>y2</TYPE_2><HEIGHT_2>h2</HEIGHT_2><TIME_>z</TIME_>"
         "<TIME_3>t3</TIME_3></TIDE></gml:featureMember></gml:collection>"},
        {"demo incidents", 17, demoIncidents},
        {"fixture incidents", 17, readFile(testing_support::fixturePath("engine/geodata/traffic/incidents.xml"))},
        {"odd incidents", 17,
         "<Inrix><Incidents><Incident type=\" 3\" latitude=\"+42.5\" longitude=\" -71.25 \" startTime=\"\">"
         "<FullDesc>a<b>bold</b>c</FullDesc><FullDesc>second</FullDesc><ParameterizedDescription><Direction/>"
         "<Direction>NB</Direction></ParameterizedDescription></Incident>"
         "<Incident type=\"x\" latitude=\"1e400\" longitude=\"nan\" endTime=\"soon\"><ParameterizedDescription>"
         "<Road><Direction>SB</Direction></Road></ParameterizedDescription></Incident>"
         "<Incident type=\"2147483648\" latitude=\"12.5abc\"/></Incidents></Inrix>"},
    };
    // All readings are joined into one string and compared once. The heading before each document
    // shows in the failure's difference which of them reads differently.
    std::string record;
    for (const auto& document : documents)
        record += std::string("# ") + document.name + "\n" + recordOf(document.dataType, document.document);
    const std::string expected = readFile(testing_support::fixturePath("engine/geodata/reading_record.txt"));
    EXPECT_EQ(record, expected);
}

}  // namespace
}  // namespace engine
