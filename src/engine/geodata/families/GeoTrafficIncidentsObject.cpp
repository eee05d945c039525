/*
 * Turns one traffic incident into an object, an icon and a callout cell. An incident is filled
 * either from a collected record or from an element of a feature document, and both ways run
 * through the same table of rules, so they share the conversion of numbers and directions. The
 * cell then reads the finished incident and stacks its labels from top to bottom, taking the place
 * of each next label from the height of those above. Times stay the service's text in the incident
 * and are converted only when the cell shows them.
 */
#include "engine/geodata/families/GeoTrafficIncidentsObject.hpp"

#include <charconv>
#include <cmath>

#include "engine/foundation/images/KZJImage.hpp"
#include "engine/foundation/localization/KZJLocalization.hpp"
#include "engine/foundation/util/KZJConstants.hpp"
#include "engine/foundation/util/KZJUtilUI.hpp"
#include "engine/geodata/callouts/CalloutsConstants.hpp"
#include "engine/geodata/gml/GeoObjectParsingContext.hpp"
#include "engine/geodata/gml/GmlElement.hpp"
#include "engine/geodata/objects/GeoCalloutSettings.hpp"
#include "platform/foundation/Date.hpp"
#include "platform/ui/Color.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/View.hpp"

namespace engine {

namespace {

/// The service's time form; the pattern opens a quote before the Z and never closes it.
constexpr const char* kServiceTimePattern = "yyyy-MM-dd'T'HH:mm:ss'Z";

// Reads the number at the start of the text. Leading spaces and plus signs are skipped first
// because `from_chars` accepts neither, and what follows the number is ignored: " +47.5N" gives
// 47.5. Empty text and a number out of range give none.
std::optional<double> decimal(std::string_view text) {
    double value = 0;
    const char* begin = text.data();
    while (begin < text.data() + text.size() && (*begin == ' ' || *begin == '+')) ++begin;
    const auto [end, error] = std::from_chars(begin, text.data() + text.size(), value);
    // `from_chars` also reads "inf" and "nan" as numbers; the finite check keeps them out of the
    // coordinates.
    if (error != std::errc() || end == begin || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Stricter about the start than `decimal`, since only spaces are skipped: " 4" gives 4, but "+4"
// gives none. Reading stops at the first character that is not a digit, so "4.7" gives 4, and a
// value beyond 32 bits gives none.
std::optional<std::int32_t> integer(std::string_view text) {
    std::int32_t value = 0;
    const char* begin = text.data();
    while (begin < text.data() + text.size() && *begin == ' ') ++begin;
    const auto [end, error] = std::from_chars(begin, text.data() + text.size(), value);
    if (error != std::errc() || end == begin) return std::nullopt;
    return value;
}

double incidentDimension(const char* key) {
    return CalloutsConstants::sharedCalloutsConstants().dimentionForKey(key);
}

}  // namespace

// The attribute rows serve both ways of reading. The direction needs two readers, one for an
// element with children and one for text already collected. The start time attribute has two rows,
// so it fills the reported time as well.
const GeoFieldTable<GeoTrafficIncidentsObject>& GeoTrafficIncidentsObject::fieldRules() {
    using Rules = GeoFieldTable<GeoTrafficIncidentsObject>;
    using Incident = GeoTrafficIncidentsObject;
    // A number the attribute does not hold leaves the field as it was (an event, at the origin).
    static const Rules rules{
        Rules::attribute("type", GeoFieldKind::Int,
                         [](Incident& incident, std::string_view text) {
                             if (auto value = integer(text)) incident.tiType_ = *value;
                         }),
        Rules::attribute("latitude", GeoFieldKind::Float,
                         [](Incident& incident, std::string_view text) {
                             if (auto value = decimal(text)) incident.setLatitude(*value);
                         }),
        Rules::attribute("longitude", GeoFieldKind::Float,
                         [](Incident& incident, std::string_view text) {
                             if (auto value = decimal(text)) incident.setLongitude(*value);
                         }),
        Rules::attributeText<&Incident::tiStartTime_>("startTime"),
        Rules::attributeText<&Incident::tiReportedTime_>("startTime"),
        Rules::attributeText<&Incident::tiEndTime_>("endTime"),
        Rules::text<&Incident::tiDescription_>("FullDesc"),
        Rules::special<&Incident::tiDirection_>(
            "ParameterizedDescription",
            [](Incident& incident, const GmlElement& description, GeoObjectParsingContext&) {
                // Without a "Direction" child the field stays unset and the cell shows "--"; a
                // child with an unknown code gives the unknown-direction text instead.
                if (const auto* direction = description.child("Direction"))
                    incident.tiDirection_ = directionFromString(std::string(direction->text()));
            },
            {},
            [](Incident& incident, std::string_view code) {
                // The record keeps the text of "Direction" under its parent's name, so the code
                // arrives here directly and no child is looked up.
                incident.tiDirection_ = directionFromString(std::string(code));
            }),
    };
    return rules;
}

void GeoTrafficIncidentsObject::readRecord(const Record& record) {
    // The table asks for attributes by name through this function, which lets a map stand in for
    // an element. The views it returns point into the record, which outlives the call.
    fieldRules().readAttributes(*this, [&](std::string_view name) -> std::optional<std::string_view> {
        // The map's transparent comparison finds the view directly, without building a string for
        // each lookup.
        auto at = record.attributes.find(name);
        return at == record.attributes.end() ? std::nullopt : std::optional<std::string_view>(at->second);
    });
    fieldRules().readTexts(*this, record.texts);
}

void GeoTrafficIncidentsObject::parseXMLElement(const GmlElement& element, GeoObjectParsingContext& context) {
    // The same rows as in `readRecord`, with the element answering for its own attributes.
    fieldRules().readAttributes(*this, [&](std::string_view name) { return element.attribute(name); });
    fieldRules().readChildren(*this, element, context);
}

std::string GeoTrafficIncidentsObject::directionFromString(const std::string& code) {
    static const std::pair<const char*, const char*> kDirections[] = {
        {"NB", "traffic_incident_direction_northbound"},
        {"SB", "traffic_incident_direction_southbound"},
        {"EB", "traffic_incident_direction_eastbound"},
        {"WB", "traffic_incident_direction_westbound"},
        {"INNER LOOP", "traffic_incident_direction_inner_loop"},
        {"OUTER LOOP", "traffic_incident_direction_outer_loop"},
        {"BOTH", "traffic_incident_direction_both"},
    };
    // The match is exact and case-sensitive: "NB" gives the northbound text, while "nb" falls
    // through to the unknown text followed by " (nb)".
    for (const auto& [known, key] : kDirections)
        if (code == known) return KZJLocalization::localizedString(key);
    return KZJLocalization::localizedString("traffic_incident_direction_unknown") + " (" + code + ")";
}

// The type is stored as the service sent it, without a range check, so the default case is reached
// by any code outside 1 to 4.
std::string GeoTrafficIncidentsObject::imageName() const {
    switch (tiType_) {
        case kConstruction:
            return "traffic_con.png";
        case kEvent:
            return "traffic_event.png";
        case kFlow:
            return "traffic_flow.png";
        case kIncident:
            return "traffic_incident.png";
        default:
            return {};
    }
}

std::shared_ptr<platform::ui::Image> GeoTrafficIncidentsObject::formatedImage(
    const KZJStationResources& resources) const {
    const std::string name = imageName();
    // An unknown type has no file name, so it yields null here without asking for an image.
    return name.empty() ? nullptr : KZJImage::imageNamed(name, resources);
}

// Unlike `imageName`, this has a text for unknown types too, so the type line of the callout is
// not left blank.
std::string GeoTrafficIncidentsObject::tiTypeString() const {
    switch (tiType_) {
        case kConstruction:
            return KZJLocalization::localizedString("traffic_incident_type_construction");
        case kEvent:
            return KZJLocalization::localizedString("traffic_incident_type_event");
        case kFlow:
            return KZJLocalization::localizedString("traffic_incident_type_flow");
        case kIncident:
            return KZJLocalization::localizedString("traffic_incident_type_incident");
        default:
            return KZJLocalization::localizedString("traffic_incident_type_unknown");
    }
}

std::shared_ptr<GeoObjectInfoCell> GeoTrafficIncidentsObject::createCalloutViewCell(
    const GeoCalloutSettings& settings) {
    // The incident passes shared ownership of itself to the cell's creation, so it must already be
    // held by a shared pointer.
    return GeoObjectInfoCell::create<GeoTrafficIncidentsInfoCell>(shared_from_this(), settings.resources);
}

// ---- the callout cell -------------------------------------------------------------------

std::optional<std::string> GeoTrafficIncidentsInfoCell::localTimeText(const std::string& serviceTime) {
    // The fixed POSIX locale keeps the user's language and calendar settings out of the parsing,
    // and UTC matches the zone of the service's times. The pattern holds no zone field, so without
    // the explicit zone the hour could be taken for another one.
    const platform::DateFormatter reader(kServiceTimePattern, "en_US_POSIX", platform::TimeZone::utc());
    const auto date = reader.parse(serviceTime);
    if (!date) return std::nullopt;
    return KZJLocalization::localizedDateStringfromDate(*date, "geo_callout_date_pattern") + " " +
           KZJLocalization::localizedDateStringfromDate(*date, "timeZone_time_pattern");
}

// Puts a caption at the top of the frame and the time right below it. The result is the frame of
// the time, not of both labels: for a frame at y 65 and a caption 20 high it starts at y 85. The
// caller must add the height of the time's line to get below it.
platform::ui::Rect GeoTrafficIncidentsInfoCell::addDateTimeToView(const std::optional<std::string>& time,
                                                                  platform::ui::Rect frame, bool isStart) {
    auto caption = infoLabelWithFrame(
        frame, KZJLocalization::localizedString(isStart ? "geo_callout_datetime_start" : "geo_callout_datetime_end"));
    addSubview(caption);
    const double captionHeight = caption->frame().height();
    const platform::ui::Rect valueFrame{frame.x(), frame.y() + captionHeight, frame.width(), frame.height()};
    // A time the service did not send, or sent in another form, shows as "--".
    const auto local = time ? localTimeText(*time) : std::nullopt;
    addSubview(infoLabelWithFrame(valueFrame, "    " + local.value_or("--")));
    return valueFrame;
}

// Builds the cell from the top down; the order of the steps matters because each y is computed
// from the label before it.
void GeoTrafficIncidentsInfoCell::setViewContent() {
    const auto* incident = dynamic_cast<const GeoTrafficIncidentsObject*>(geoObject().get());
    if (!incident) {
        // Reached when the cell has no object or one of another class, as the cast gives null for
        // both; the cell then takes up no room.
        setFrame({});
        return;
    }
    const double marginX = incidentDimension(gGeoObjectInfoLabelMarginX),
                 marginY = incidentDimension(gGeoObjectInfoLabelMarginY);
    const double width = incidentDimension(gGeoObjectCellWidth),
                 labelHeight = incidentDimension(gGeoObjectCellLabelHeight);
    // The left margin holds the icon; the lines run on to the cell's outer margin, so the
    // end time ("Dec 15, 2026 10:02 PM") is read whole instead of cut where the callout
    // still had room.
    const double labelWidth = width - marginX - incidentDimension(gGeoObjectMarginX);
    // The height is provisional, since the description's length is not known yet; the last line of
    // the method sets the final one.
    setFrame({0, 0, width, labelHeight});
    setBackgroundColor(platform::ui::Color::clear());

    auto icon = std::make_shared<platform::ui::ImageView>(
        platform::ui::Rect{5, 5, CalloutsConstants::kCalloutIconSizeWidth, CalloutsConstants::kCalloutIconSizeHeight});
    // Centred content is not scaled to the view, which is why the image is resized to the icon
    // size before it is set.
    icon->setContentMode(platform::ui::ContentMode::Center);
    // An unknown type, whose image is null, leaves the view empty, and the labels keep their place
    // beside it.
    if (auto image = incident->formatedImage(resources_))
        icon->setImage(KZJUtilUI::imageWithSizeSize(
            image, {CalloutsConstants::kCalloutIconSizeWidth, CalloutsConstants::kCalloutIconSizeHeight}));
    addSubview(icon);

    auto description =
        infoLabelWithFrame({marginX, marginY, labelWidth, labelHeight}, incident->tiDescription().value_or(""));
    // Zero means no limit on lines, so the text wraps within the label's width. The fit has to
    // come before the height is read for `y1`, or a long description would run into the type line.
    description->setNumberOfLines(0);
    description->sizeToFit();
    addSubview(description);
    const double y1 = marginY + description->frame().height();

    auto type = infoLabelWithFrame(
        {marginX, y1, labelWidth, labelHeight},
        KZJLocalization::localizedString("geo_callout_traffic_incident_type") + " " + incident->tiTypeString());
    addSubview(type);
    const double y2 = y1 + type->frame().height();

    auto direction = infoLabelWithFrame({marginX, y2, labelWidth, labelHeight},
                                        KZJLocalization::localizedString("geo_callout_traffic_incident_direction") +
                                            " " + incident->tiDirection().value_or("--"));
    addSubview(direction);
    const double y3 = y2 + direction->frame().height();

    const auto start = addDateTimeToView(incident->tiStartTime(), {marginX, y3, labelWidth, labelHeight}, true);
    // The start frame is that of the time's value, so the end caption goes one line lower; the
    // direction label's height serves as that line.
    const auto end =
        addDateTimeToView(incident->tiEndTime(),
                          {start.x(), start.y() + direction->frame().height(), start.width(), start.height()}, false);
    // The end frame begins at the top of the last line, so one line and the bottom margin are
    // added. With a margin of 5 and all labels 20 high, the lines start at 5, 25, 45, 65, 85, 105
    // and 125, and the cell is 150 high.
    setFrame({0, 0, width, end.y() + labelHeight + marginY});
}

std::optional<std::string> GeoTrafficIncidentsInfoCell::headerForItemsCount(long count) const {
    // Only a count of exactly 1 takes the singular title; 0 takes the plural.
    return KZJLocalization::localizedString(count == 1 ? "geo_callout_traffic_incident_title"
                                                       : "geo_callout_traffic_incidents_title");
}

}  // namespace engine
