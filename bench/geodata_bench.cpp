// The geo features' reading and decluttering: GML documents read into geo objects (10k storm
// cells; 500 polygons of 2k vertices) against a bare expat pass over the same bytes, and the
// decluttering of 100k points.
#include <cmath>
#include <random>
#include <string>

#include <benchmark/benchmark.h>
#include <expat.h>

#include "engine/foundation/layers/KZJOverlay.hpp"
#include "engine/geodata/gml/GeoObjectParsingContext.hpp"
#include "engine/geodata/gml/GmlElement.hpp"
#include "engine/geodata/gml/GmlReader.hpp"
#include "engine/geodata/managers/GeoDecluttering.hpp"
#include "engine/geodata/managers/GeoFamilyManagers.hpp"
#include "engine/geodata/managers/KZJGeoObjectManager.hpp"
#include "engine/geodata/objects/KZJAreaObject.hpp"

namespace {

using namespace engine;

// The fixed seed gives the same cells on each run. Latitudes fall between 25 and 49; longitudes
// are written as positive numbers from 70 to 125 with a W suffix, so the reader has to handle the
// hemisphere letter as well as the number.
std::string pointDocument(int count) {
    std::mt19937 random(1);
    std::uniform_real_distribution<double> unit(0, 1);
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gml:collection>\n";
    for (int i = 0; i < count; ++i) {
        // Starting the minutes at 10 keeps them at two digits without padding: they run from 10 to
        // 59.
        xml += "<gml:featureMember><STORM_CELL><LATITUDE>" + std::to_string(25 + 24 * unit(random)) +
               "</LATITUDE><LONGITUDE>" + std::to_string(70 + 55 * unit(random)) +
               "W</LONGITUDE><VALID_TIME>2014-05-20 19:" + std::to_string(10 + i % 50) + ":00+00</VALID_TIME><HEIGHT>" +
               std::to_string(200 + i % 400) + "</HEIGHT><DIRECTION>" + std::to_string(i % 360) +
               "</DIRECTION><SPEED>" + std::to_string(i % 60) + "</SPEED><SEVERITY>" + std::to_string((i % 4) * 4) +
               "</SEVERITY><STORM_ID>S" + std::to_string(i) + "</STORM_ID></STORM_CELL></gml:featureMember>\n";
    }
    return xml + "</gml:collection>\n";
}

// Each polygon is a circle of radius 1 in degrees, with centres one degree apart in rows of 40.
// Polygon 85, for example, is centred on longitude -95 and latitude 32.
std::string polygonDocument(int polygons, int vertices) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gml:collection>\n";
    for (int p = 0; p < polygons; ++p) {
        xml +=
            "<gml:featureMember><WAYS><gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs><gml:LinearRing>"
            "<gml:coordinates cs=\",\" ts=\" \">";
        for (int v = 0; v < vertices; ++v) {
            // The last vertex stops one step short of the full turn, so the ring is written
            // without repeating its first point.
            const double angle = 6.283185307 * v / vertices;
            // The comma inside a pair and the space after it must match the cs and ts attributes
            // written above.
            xml += std::to_string(-100 + p % 40 + std::cos(angle)) + "," +
                   std::to_string(30 + p / 40 + std::sin(angle)) + " ";
        }
        xml +=
            "</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty>"
            "</WAYS></gml:featureMember>\n";
    }
    return xml + "</gml:collection>\n";
}

const std::string& points() {
    static const std::string bytes = pointDocument(10000);
    return bytes;
}
// One million vertices in all, built on the first call and kept, so callers fetch it before their
// timed loop.
const std::string& polygons() {
    static const std::string bytes = polygonDocument(500, 2000);
    return bytes;
}

// Reads nothing but the polygon's points, so the polygon benchmark is dominated by coordinate
// lists and not by other fields.
class BenchAreaObject : public KZJAreaObject {
public:
    // Returns this class and not its base, so a further instance parses in the same way.
    std::shared_ptr<GeoObject> newInstance() const override { return std::make_shared<BenchAreaObject>(); }
    void parseXMLElement(const GmlElement& element, GeoObjectParsingContext&) override {
        // A member without this property is still accepted and simply adds no points.
        if (const GmlElement* property = element.child("gml:polygonProperty")) addAreaPointsFromProperty(*property);
    }
};

class BenchAreaManager : public KZJAreaObjectManager {
public:
    std::shared_ptr<GeoObject> createParserObject() override { return std::make_shared<BenchAreaObject>(); }

protected:
    using KZJAreaObjectManager::KZJAreaObjectManager;
    // The manager is built through KZJGeoObjectManager::create, which this friendship lets reach
    // the non-public members here.
    friend class KZJGeoObjectManager;
};

std::shared_ptr<KZJOverlay> overlay(std::int32_t type) {
    auto o = std::make_shared<KZJOverlay>();
    o->setOverlayID(type);
    return o;
}

void BM_GmlPointsToGeoObjects(benchmark::State& state) {
    // One manager serves all runs, so the exact count checked below also shows that a parse
    // replaces the objects of the run before and does not add to them.
    auto manager = KZJGeoObjectManager::create<GeoStormCellObjectManager>(overlay(2));
    // The document is written before the clock starts: its first use makes it.
    const std::string& bytes = points();
    for (auto _ : state) {
        if (!manager->parseData(bytes).ok()) state.SkipWithError("parse failed");
        if (manager->geoObjects().size() != 10000) state.SkipWithError("wrong object count");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * points().size()));
}
BENCHMARK(BM_GmlPointsToGeoObjects)->Unit(benchmark::kMillisecond);

void BM_GmlPolygonsToGeoObjects(benchmark::State& state) {
    auto manager = KZJGeoObjectManager::create<BenchAreaManager>(overlay(10));
    const std::string& bytes = polygons();
    for (auto _ : state) {
        if (!manager->parseData(bytes).ok()) state.SkipWithError("parse failed");
        if (manager->geoObjects().size() != 500) state.SkipWithError("wrong object count");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * polygons().size()));
}
// Its lists are read on several threads: the CPU time is the whole process's.
BENCHMARK(BM_GmlPolygonsToGeoObjects)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// The coordinate values alone: one polygon of the document above, its 4k values read from
// the text of its list (the document is below the size read on several threads).
void BM_GmlCoordinateValues(benchmark::State& state) {
    // A document of its own with a single ring, so little besides the number reading is timed.
    static const std::string bytes = polygonDocument(1, 2000);
    GmlReader reader("bench");
    std::size_t vertices = 0;
    for (auto _ : state) {
        reader.read(
            bytes, [](std::string_view) { return true; },
            [&](const GmlElement& member) {
                // Each element around the list has just one element inside it in this document, so
                // following first children is enough to reach the coordinates. Elements without a
                // list give null and are passed over.
                for (const GmlElement* e = &member; e; e = e->firstChild())
                    if (const std::vector<GmlVertex>* list = e->vertices()) vertices += list->size();
            });
    }
    // The tally runs over all iterations, so three runs must give 6000 vertices.
    if (vertices != static_cast<std::size_t>(state.iterations()) * 2000) state.SkipWithError("wrong vertex count");
    // Two values for each of the 2000 vertices.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * 4000));
}
BENCHMARK(BM_GmlCoordinateValues);

void XMLCALL startElement(void* data, const XML_Char*, const XML_Char**) {
    ++*static_cast<std::size_t*>(data);
}
// Does nothing, but being installed makes expat report end tags too, so their callback is part of
// the cost.
void XMLCALL endElement(void*, const XML_Char*) {}
// Expat may split one text into several calls; adding lengths gives the same total however it is
// split.
void XMLCALL characters(void* data, const XML_Char*, int length) {
    *static_cast<std::size_t*>(data) += static_cast<std::size_t>(length);
}

// The caller passes a finished document, so only parsing is timed. The tally is never cleared
// between runs: it just gives the callbacks a result that has to be kept.
void bareExpat(benchmark::State& state, const std::string& bytes) {
    std::size_t tally = 0;
    XML_Parser parser = XML_ParserCreate(nullptr);
    for (auto _ : state) {
        // Resetting reuses the parser but removes its user data and handlers, which is why they
        // are set again before each parse.
        XML_ParserReset(parser, nullptr);
        XML_SetUserData(parser, &tally);
        XML_SetElementHandler(parser, startElement, endElement);
        XML_SetCharacterDataHandler(parser, characters);
        if (XML_Parse(parser, bytes.data(), static_cast<int>(bytes.size()), XML_TRUE) != XML_STATUS_OK)
            state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(tally);
    }
    XML_ParserFree(parser);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void BM_BareExpatGmlPoints(benchmark::State& state) {
    bareExpat(state, points());
}
BENCHMARK(BM_BareExpatGmlPoints)->Unit(benchmark::kMillisecond);

void BM_BareExpatGmlPolygons(benchmark::State& state) {
    bareExpat(state, polygons());
}
// Uses the same clocks as the polygon reading benchmark, so the two sets of figures can be
// compared directly.
BENCHMARK(BM_BareExpatGmlPolygons)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_Declutter100kPoints(benchmark::State& state) {
    std::mt19937 random(3);
    std::uniform_real_distribution<double> unit(0, 1);
    GeoObjectList objects;
    // The points are made once, outside the timing, and shared by all runs. Longitudes are signed
    // here, from -125 to -70, as they are set directly and not parsed from text.
    for (int i = 0; i < 100000; ++i) {
        auto object = std::make_shared<KZJGeoObject>();
        object->setLatitude(25 + 24 * unit(random));
        object->setLongitude(-125 + 55 * unit(random));
        objects.push_back(object);
    }
    for (auto _ : state) {
        // A new instance for each run, so no columns carry over; handing it the list is timed
        // together with the decluttering.
        GeoDecluttering decluttering;
        decluttering.setGeoObjects(objects);
        decluttering.declutter();
        benchmark::DoNotOptimize(decluttering.columns().size());
    }
}
BENCHMARK(BM_Declutter100kPoints)->Unit(benchmark::kMillisecond);

}  // namespace
