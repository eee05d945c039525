/*
 * Checks the row tables that map child elements, numbered elements and attributes to the fields of
 * geo objects. Most input is a small XML string: readFeature runs it through GmlReader, the
 * reader's callback passes the feature to parseXMLElement, and the object's fields are filled from
 * it. The assertions then compare the fields, the byte count from size() and, for the probe
 * family, a copy. The other checks query the tables without any input, by find() or through the
 * field list of a family looked up by data type.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/geodata/families/GeoBuoyObject.hpp"
#include "engine/geodata/families/GeoEarthquakeObject.hpp"
#include "engine/geodata/families/GeoMETARsObject.hpp"
#include "engine/geodata/families/GeoStormCellObject.hpp"
#include "engine/geodata/families/GeoTFRsObject.hpp"
#include "engine/geodata/families/GeoTideObject.hpp"
#include "engine/geodata/families/GeoTrafficIncidentsObject.hpp"
#include "engine/geodata/gml/GeoObjectParsingContext.hpp"
#include "engine/geodata/gml/GmlReader.hpp"
#include "engine/geodata/managers/GeoFamilyTable.hpp"
#include "engine/geodata/objects/GeoFieldRules.hpp"
#include "engine/geodata/objects/KZJGeoObject.hpp"

namespace {

using namespace engine;

// A family of the test's own: its rows are all it says about its fields, and the last row was
// added alone, with its member, to see reading, copying and sizing take it up.
class ProbeObject : public GeoValue<ProbeObject, KZJGeoObject> {
public:
    // The table is a function-local static, built on the first call and kept until exit, so the
    // reference and the addresses of its rows stay valid for callers.
    static const GeoFieldTable<ProbeObject>& fieldRules() {
        using Rules = GeoFieldTable<ProbeObject>;
        static const Rules rules{
            Rules::text<&ProbeObject::label>("LABEL"),
            Rules::number<&ProbeObject::height>("HEIGHT", "ft"),
            Rules::number<&ProbeObject::count>("COUNT"),
            Rules::text<&ProbeObject::note>("NOTE"),
        };
        return rules;
    }
    // Adds the heap bytes of the fields named in the rows to the base class's count; a member
    // without a row would be left out of the total.
    std::size_t size() const override { return KZJGeoObject::size() + fieldRules().heapBytes(*this); }
    void parseXMLElement(const GmlElement& element, GeoObjectParsingContext& context) override {
        // The base reads gml:X and gml:Y into the position. Without this call the geoX and geoY
        // checks below would fail, since the rows name neither element.
        KZJGeoObject::parseXMLElement(element, context);
        fieldRules().readChildren(*this, element, context);
    }

    std::string label;
    float height = 0;
    std::int32_t count = 0;
    std::optional<std::string> note;
};

// Reads the first feature of `document` into `object`.
template <class Object>
void readFeature(Object& object, const std::string& document) {
    GmlReader reader("test");
    GeoObjectParsingContext context(nullptr);
    const auto outcome = reader.read(
        document, [](std::string_view root) { return root == "gml:collection"; },
        [&](const GmlElement& member) {
            // A member without a child element is passed over, so the object keeps the values it
            // had.
            if (const GmlElement* feature = member.firstChild()) object.parseXMLElement(*feature, context);
        });
    // A fatal assertion returns only from the function it stands in, which must return void; after
    // a failure here the calling test still goes on to its own checks.
    ASSERT_EQ(outcome, GmlReader::Outcome::Read);
}

TEST(GeoFieldRulesTest, ARowReadsCopiesAndSizesItsField) {
    // One hundred characters do not fit the inline buffer of the usual std::string
    // implementations, so the text sits on the heap and shows up in size().
    const std::string longText(100, 'x');
    ProbeObject probe;
    readFeature(probe,
                "<gml:collection><gml:featureMember><PROBE><gml:X>-97.5</gml:X><gml:Y>35.25</gml:Y>"
                "<LABEL>" +
                    longText +
                    "</LABEL><HEIGHT>12.5 ft</HEIGHT><COUNT>7</COUNT><OTHER>9</OTHER>"
                    "<NOTE>" +
                    longText + longText + "</NOTE></PROBE></gml:featureMember></gml:collection>");
    EXPECT_EQ(probe.label, longText);
    // The unit in the text does not disturb the number: "12.5 ft" is read as 12.5.
    EXPECT_FLOAT_EQ(probe.height, 12.5f);
    EXPECT_EQ(probe.count, 7);
    EXPECT_EQ(probe.note, longText + longText);
    EXPECT_FLOAT_EQ(probe.geoX(), -97.5f);
    // Only the two strings count. The numbers and the position live inside the object and add no
    // heap bytes, and OTHER, which has no row, leaves nothing behind.
    EXPECT_EQ(probe.size(), probe.label.capacity() + probe.note->capacity());

    // The cast yields null unless the copy is itself a ProbeObject, so a copy cut down to the base
    // class fails here.
    auto copy = std::dynamic_pointer_cast<ProbeObject>(probe.copy());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->label, probe.label);
    EXPECT_EQ(copy->note, probe.note);
    EXPECT_EQ(copy->count, 7);
    EXPECT_FLOAT_EQ(copy->geoY(), 35.25f);
    EXPECT_EQ(copy->size(), probe.size());
}

// The rows of the families as the tests and the documentation read them: each element finds
// its own row, kinds and units as declared, and no element is listed twice.
template <class Object>
std::vector<std::string> elementsOf() {
    std::vector<std::string> names;
    for (const auto& rule : Object::fieldRules().rules()) {
        // Compares addresses, not contents: if an element had two rows, find() could return only
        // one of them and the other would fail. EXPECT is needed because ASSERT cannot be used in
        // a function that returns a value.
        EXPECT_EQ(Object::fieldRules().find(rule.element), &rule) << rule.element;
        names.emplace_back(rule.element);
    }
    EXPECT_EQ(Object::fieldRules().find("NO_SUCH_ELEMENT"), nullptr);
    return names;
}

TEST(GeoFieldRulesTest, FamiliesFindEachRowByItsElement) {
    using Names = std::vector<std::string>;
    // Vector equality checks order as well as names, so adding, removing or moving a row in these
    // two families needs a change here; the two families after them are checked by row count
    // alone.
    EXPECT_EQ(elementsOf<GeoStormCellObject>(),
              (Names{"DIRECTION", "HEIGHT", "SEVERITY", "SPEED", "STORM_ID", "VALID_TIME"}));
    EXPECT_EQ(elementsOf<GeoEarthquakeObject>(), (Names{"DATE", "DATE_INDEX", "MAGNITUDE", "REGION", "TIME"}));
    EXPECT_EQ(elementsOf<GeoBuoyObject>().size(), 21u);
    EXPECT_EQ(elementsOf<GeoTFRsObject>().size(), 9u);

    // Kind and unit are independent: DIRECTION is Special and still carries deg, while VALID_TIME
    // is Special with an empty unit.
    struct Case {
        std::string_view element;
        GeoFieldKind kind;
        std::string_view unit;
    } cases[] = {
        {"HEIGHT", GeoFieldKind::Float, "ft"},       {"SEVERITY", GeoFieldKind::Int, ""},
        {"STORM_ID", GeoFieldKind::Text, ""},        {"VALID_TIME", GeoFieldKind::Special, ""},
        {"DIRECTION", GeoFieldKind::Special, "deg"},
    };
    for (const auto& c : cases) {
        const auto* rule = GeoStormCellObject::fieldRules().find(c.element);
        // Ends the test before a null row could be dereferenced.
        ASSERT_NE(rule, nullptr) << c.element;
        EXPECT_EQ(rule->kind, c.kind) << c.element;
        EXPECT_EQ(rule->unit, c.unit) << c.element;
    }
    const auto* ceiling = GeoMETARsObject::fieldRules().find("ceiling_ft");
    ASSERT_NE(ceiling, nullptr);
    EXPECT_EQ(ceiling->kind, GeoFieldKind::Int);
}

// Rows of the other two sources: the tides' numbered elements fill one list, the incidents'
// attributes set their fields; sizes come from the rows, and the descriptor lists them.
TEST(GeoFieldRulesTest, NumberedAndAttributeRowsReadSizeAndDescribe) {
    const std::string longTime(40, 't');
    GeoTideObject station;
    readFeature(station,
                "<gml:collection><gml:featureMember><TIDE><NAME>Honolulu</NAME><TIME_0>" + longTime +
                    "</TIME_0><TYPE_0>High</TYPE_0><HEIGHT_0>3.5</HEIGHT_0><TIME_1>b</TIME_1><TYPE_1>Low</TYPE_1>"
                    "</TIDE></gml:featureMember></gml:collection>");
    // Entry 1 has a time and a type but no height, and only entry 0 is in the list, so an
    // incomplete tide is not kept.
    ASSERT_EQ(station.tides().size(), 1u);
    EXPECT_EQ(station.tides()[0], (GeoTideObject::Tide{longTime, "High", "3.5"}));
    // The expected total is the list's reserved slots times the size of a Tide, plus the capacity
    // of each string, counted even where a short text such as High may fit inside the string
    // object itself.
    std::size_t tideBytes = station.siteId().capacity() + station.name().capacity() +
                            station.tides().capacity() * sizeof(GeoTideObject::Tide);
    for (const auto& tide : station.tides())
        tideBytes += tide.time.capacity() + tide.type.capacity() + tide.height.capacity();
    EXPECT_EQ(station.size(), tideBytes);

    GeoTrafficIncidentsObject incident;
    const std::string description(60, 'd');
    // The record needs no XML: the first list holds the attributes, the second the child elements
    // with their text.
    incident.readRecord({{{"type", "4"}, {"latitude", "42.5"}, {"startTime", "2026-12-13T05:40:00Z"}, {"id", "7"}},
                         {{"FullDesc", description}, {"ParameterizedDescription", "NB"}}});
    EXPECT_EQ(incident.tiType(), 4);
    EXPECT_DOUBLE_EQ(incident.latitude(), 42.5);
    EXPECT_EQ(incident.tiReportedTime(), "2026-12-13T05:40:00Z");
    EXPECT_EQ(incident.tiDescription(), description);
    // The record gives a single time, yet the capacities of both tiStartTime and tiReportedTime
    // belong to the sum; the numeric fields add nothing.
    EXPECT_EQ(incident.size(), incident.tiDescription()->capacity() + incident.tiDirection()->capacity() +
                                   incident.tiStartTime()->capacity() + incident.tiReportedTime()->capacity());

    struct Case {
        std::int32_t dataType;
        std::string_view element;
        GeoFieldSource source;
        GeoFieldKind kind;
    } cases[] = {
        {20, "TIME", GeoFieldSource::Numbered, GeoFieldKind::Text},
        {20, "HEIGHT", GeoFieldSource::Numbered, GeoFieldKind::Text},
        {20, "NAME", GeoFieldSource::Child, GeoFieldKind::Text},
        {17, "type", GeoFieldSource::Attribute, GeoFieldKind::Int},
        {17, "longitude", GeoFieldSource::Attribute, GeoFieldKind::Float},
        {17, "FullDesc", GeoFieldSource::Child, GeoFieldKind::Text},
    };
    for (const auto& c : cases) {
        // Held in a local so that begin, end and the iterator found below belong to the same list.
        const auto fields = geoFamilyForDataType(c.dataType)->fields();
        // Name and source must both match, so a row with the right name but another source counts
        // as missing.
        const auto field = std::find_if(fields.begin(), fields.end(), [&](const GeoFamilyField& f) {
            return f.element == c.element && f.source == c.source;
        });
        ASSERT_NE(field, fields.end()) << c.element;
        EXPECT_EQ(field->kind, c.kind) << c.element;
    }
    // A numbered or attribute row is never found as a child element of that name.
    EXPECT_EQ(GeoTideObject::fieldRules().find("TIME"), nullptr);
    // elementsOf looks up each row with find(), so it suits only families whose rows are all child
    // elements; for this one it would report a failure at type.
    EXPECT_EQ(GeoTrafficIncidentsObject::fieldRules().find("type"), nullptr);
}

}  // namespace
