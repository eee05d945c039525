// Traffic incidents: the service's reply read into incidents, their order, texts and cells.
#include <gtest/gtest.h>

#include "engine/foundation/layers/KZJOverlay.hpp"
#include "engine/foundation/localization/KZJLocalization.hpp"
#include "engine/geodata/families/GeoTrafficIncidentsObject.hpp"
#include "engine/geodata/managers/GeoTrafficIncidentsObjectManager.hpp"
#include "engine/geodata/objects/GeoObject.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/foundation/UnderlyingError.hpp"
#include "platform/ui/Label.hpp"
#include "platform/xml/XmlParser.hpp"

namespace engine {
namespace {

// Each test gets its own manager over a fresh overlay, so no incidents carry over from one test to
// the next.
std::shared_ptr<GeoTrafficIncidentsObjectManager> manager() {
    auto overlay = std::make_shared<KZJOverlay>();
    overlay->setOverlayID(17);
    return KZJGeoObjectManager::create<GeoTrafficIncidentsObjectManager>(overlay);
}

// The description goes in unescaped, so it has to be valid XML text. Whatever is passed as extra
// lands inside the start tag after the fixed attributes, which lets a caller add an attribute or
// repeat one on purpose.
std::string incident(const std::string& description, const std::string& extra = {}) {
    return "<Incident latitude=\"42.5\" longitude=\"-71.25\" startTime=\"2026-12-13T06:00:00Z\" " + extra +
           "><FullDesc>" + description + "</FullDesc></Incident>";
}

// The cast is unchecked, so the list may hold nothing but traffic incidents. An incident without a
// description shows up as "?" and keeps its place in the order.
std::vector<std::string> descriptions(const GeoObjectList& objects) {
    std::vector<std::string> out;
    for (const auto& object : objects)
        out.push_back(static_cast<const GeoTrafficIncidentsObject&>(*object).tiDescription().value_or("?"));
    return out;
}

TEST(GeoTrafficIncidentsTest, IncidentsAreInsertedAtTheMiddleOfTheListSoFar) {
    auto incidents = manager();
    std::string reply = "<Inrix><Incidents>";
    for (const char* name : {"a", "b", "c", "d", "e", "f"}) reply += incident(name);
    reply += "</Incidents></Inrix>";
    // Traced by hand: a, then b at 0 gives b a, c at 0 gives c b a, d at 1 gives c d b a, e at 1
    // gives c e d b a, and f at 2 gives the order expected below.
    EXPECT_TRUE(incidents->parseData(reply).ok());
    // Each goes to (count - 1) / 2 of the list read so far.
    EXPECT_EQ(descriptions(incidents->geoObjects()), (std::vector<std::string>{"c", "e", "f", "d", "b", "a"}));
}

TEST(GeoTrafficIncidentsTest, AttributesChildrenAndUnknownElements) {
    auto incidents = manager();
    // The capture has to exist before parseData runs, or the message about the Camera element
    // would be missed.
    platform::LogCapture log;
    const std::string reply =
        "<Inrix><Incidents>"
        "<Incident type=\"1\" latitude=\"42.75\" longitude=\"-71.5\" startTime=\"2026-12-13T06:00:00Z\" "
        "endTime=\"2026-12-13T08:30:00Z\"><FullDesc>Lane closed</FullDesc>"
        "<ParameterizedDescription><Road>I-93</Road><Direction>INNER LOOP</Direction>"
        "<Direction>NB</Direction></ParameterizedDescription></Incident>"
        "<Camera/>"
        "<Incident latitude=\"oops\"><ParameterizedDescription><Direction>Inner Loop</Direction>"
        "</ParameterizedDescription></Incident>"
        "</Incidents><Ignored><Incident type=\"4\"/></Ignored></Inrix>";
    EXPECT_TRUE(incidents->parseData(reply).ok());
    // Two of the three Incident elements count: the one under Ignored is skipped because it is not
    // inside Incidents. The unknown Camera is logged and does not stop the reading.
    ASSERT_EQ(incidents->geoObjects().size(), 2u);
    EXPECT_TRUE(log.contains("Unexpected XML tag Camera"));
    // With two incidents the second is inserted at (1 - 1) / 2 = 0, so the first one in the
    // document ends up at index 1.
    const auto& first = static_cast<const GeoTrafficIncidentsObject&>(*incidents->geoObjects()[1]);
    EXPECT_EQ(first.tiType(), 1);
    EXPECT_EQ(first.imageName(), "traffic_con.png");
    EXPECT_DOUBLE_EQ(first.latitude(), 42.75);
    EXPECT_DOUBLE_EQ(first.longitude(), -71.5);
    // The reply carries no reported time of its own; the start time serves for both.
    EXPECT_EQ(first.tiReportedTime(), first.tiStartTime());
    EXPECT_EQ(first.tiEndTime(), "2026-12-13T08:30:00Z");
    // The first Direction is the one kept; the NB that follows does not replace it.
    EXPECT_EQ(first.tiDirection(), KZJLocalization::localizedString("traffic_incident_direction_inner_loop"));
    // Without a type an incident is an event; an unreadable position stays at the origin.
    const auto& second = static_cast<const GeoTrafficIncidentsObject&>(*incidents->geoObjects()[0]);
    EXPECT_EQ(second.tiType(), GeoTrafficIncidentsObject::kEvent);
    EXPECT_EQ(second.imageName(), "traffic_event.png");
    EXPECT_EQ(second.latitude(), 0);
    // Direction codes are matched by case: "INNER LOOP" is known above, while "Inner Loop" is not
    // and is shown in brackets after the unknown text.
    EXPECT_EQ(second.tiDirection(),
              KZJLocalization::localizedString("traffic_incident_direction_unknown") + " (Inner Loop)");
}

TEST(GeoTrafficIncidentsTest, EmptyRepliesEmptyAndUnreadableOnesKeep) {
    auto incidents = manager();
    const std::string two = "<Inrix><Incidents>" + incident("a") + incident("b") + "</Incidents></Inrix>";
    platform::LogCapture log;
    // The first reply breaks off after a complete incident, and the third is malformed because its
    // incident has two latitude attributes. The HTML page is well-formed and the empty reply never
    // was XML, so neither has a parser failure to pass on.
    const struct {
        std::string reply;
        long code;
        bool parserCause;
    } unreadable[] = {
        {"<Inrix><Incidents>" + incident("x"), kGeoDocumentMalformed, true},
        {"not xml", kGeoDocumentMalformed, true},
        {"<Inrix><Incidents>" + incident("x", "latitude=\"1\"") + "</Incidents></Inrix>", kGeoDocumentMalformed, true},
        {"<html><body><Incidents/></body></html>", kGeoDocumentErrorPage, false},
        {"", kGeoDocumentEmpty, false},
    };
    for (const auto& c : unreadable) {
        // Reading the good reply again each round also shows that a successful read replaces the
        // list: it would otherwise grow past two.
        EXPECT_TRUE(incidents->parseData(two).ok());
        const auto read = incidents->parseData(c.reply);
        ASSERT_FALSE(read.ok()) << c.reply;
        EXPECT_EQ(read.error().domain, kGeoDocumentErrorDomain) << c.reply;
        EXPECT_EQ(read.error().code, c.code) << c.reply;
        // The XML parser's own failure travels along where it is the reason.
        const auto cause = platform::underlyingError(read.error());
        EXPECT_EQ(cause.has_value(), c.parserCause) << c.reply;
        if (cause) {
            EXPECT_EQ(cause->domain, platform::xml::kXmlParserErrorDomain) << c.reply;
        }
        // Still two: the incident x, complete in some of these replies, must not reach the list
        // when the read fails.
        EXPECT_EQ(incidents->geoObjects().size(), 2u) << c.reply;
    }
    // A well-formed reply without incidents is a success and clears the list, even when the
    // Incidents element itself is absent.
    for (const std::string& reply : {std::string("<Inrix><Incidents/></Inrix>"), std::string("<Inrix/>")}) {
        EXPECT_TRUE(incidents->parseData(two).ok());
        EXPECT_TRUE(incidents->parseData(reply).ok());
        EXPECT_TRUE(incidents->geoObjects().empty()) << reply;
    }
}

TEST(GeoTrafficIncidentsTest, TheCellListsTheIncident) {
    auto object = std::make_shared<GeoTrafficIncidentsObject>();
    // The first map holds the element's attributes, the second the texts of its children.
    object->readRecord({{{"type", "9"}, {"startTime", "2026-12-13T06:00:00Z"}, {"endTime", "garbage"}},
                        {{"FullDesc", "Crash on the bridge"}}});
    // Type 9 has no picture, so the name is empty and no image comes back, yet the cell is still
    // built.
    EXPECT_EQ(object->imageName(), "");
    EXPECT_FALSE(object->formatedImage({}));
    auto cell = object->createCalloutViewCell({});
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->frame().width(), 215);
    std::vector<std::string> texts;
    for (const auto& view : cell->subviews())
        if (auto* label = dynamic_cast<platform::ui::Label*>(view.get())) texts.push_back(label->text());
    // The checks below index the labels up to 6 in subview order, so adding or reordering labels
    // in the cell shifts them.
    ASSERT_EQ(texts.size(), 7u);
    EXPECT_EQ(texts[0], "Crash on the bridge");
    EXPECT_NE(texts[1].find(KZJLocalization::localizedString("traffic_incident_type_unknown")), std::string::npos);
    EXPECT_NE(texts[2].find("--"), std::string::npos);
    // The expected time comes from the cell's own formatter, which keeps the check independent of
    // the machine's time zone.
    EXPECT_EQ(texts[4], "    " + *GeoTrafficIncidentsInfoCell::localTimeText("2026-12-13T06:00:00Z"));
    // An end time that cannot be read becomes dashes, with the same indent as a real time.
    EXPECT_EQ(texts[6], "    --");
    EXPECT_EQ(cell->headerForItemsCount(1), KZJLocalization::localizedString("geo_callout_traffic_incident_title"));
    EXPECT_EQ(cell->headerForItemsCount(2), KZJLocalization::localizedString("geo_callout_traffic_incidents_title"));
    EXPECT_FALSE(cell->legendForSection(0));
}

}  // namespace
}  // namespace engine
