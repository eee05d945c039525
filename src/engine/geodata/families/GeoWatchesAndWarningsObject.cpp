/*
 * Fills a weather warning area from its GML element through one table of rules keyed by child
 * element name: plain text fields are copied, while the start time and the polygon have readers of
 * their own. After reading, a notification announces the object with its style key, which is built
 * from the type and sub-type just read. The callout cell is made from the same fields, with an
 * empty string for a missing text.
 */
#include "engine/geodata/families/GeoWatchesAndWarningsObject.hpp"

#include "engine/foundation/util/KZJConstants.hpp"
#include "engine/geodata/callouts/GeoObjectInfoCell.hpp"
#include "engine/geodata/gml/GeoObjectParsingContext.hpp"
#include "engine/geodata/gml/GmlCoordinates.hpp"
#include "engine/geodata/gml/GmlElement.hpp"
#include "engine/geodata/objects/GeoCalloutSettings.hpp"
#include "platform/foundation/NotificationCenter.hpp"

namespace engine {

namespace {

/// The coordinates element four first-child steps below a polygon property (polygon, outer
/// boundary, ring, coordinates); null when the chain is shorter or ends elsewhere.
const GmlElement* polygonCoordinates(const GmlElement& property) {
    const GmlElement* e = &property;
    // Only first children are followed, so later siblings on the way, such as inner boundaries,
    // are not visited.
    for (int step = 0; step < 4 && e; ++step) e = e->firstChild();
    return e && e->name() == "gml:coordinates" ? e : nullptr;
}

}  // namespace

const GeoFieldTable<GeoWatchesAndWarningsObject>& GeoWatchesAndWarningsObject::fieldRules() {
    using Rules = GeoFieldTable<GeoWatchesAndWarningsObject>;
    using Context = GeoObjectParsingContext;
    // Built once, on the first call, and shared by all objects; the special readers therefore take
    // the object as an argument and capture nothing.
    static const Rules rules{
        Rules::text<&GeoWatchesAndWarningsObject::action_>("Action"),
        Rules::text<&GeoWatchesAndWarningsObject::warningType_>("TYPE"),
        Rules::text<&GeoWatchesAndWarningsObject::warningSubType_>("SUB_TYPE"),
        Rules::text<&GeoWatchesAndWarningsObject::description_>("DESC"),
        Rules::special("ActiveAt",
                       [](GeoWatchesAndWarningsObject& warning, const GmlElement& child, Context& context) {
                           // Cleared first, so that without a formatter no earlier time stays
                           // behind.
                           warning.activeAt_.reset();
                           if (const auto* formatter = context.dateFormatter())
                               warning.activeAt_ = formatter->parse(std::string(child.text()));
                       }),
        Rules::special("gml:polygonProperty",
                       [](GeoWatchesAndWarningsObject& warning, const GmlElement& child, Context&) {
                           const GmlElement* coordinates = polygonCoordinates(child);
                           if (!coordinates) return;
                           readGmlCoordinates(*coordinates, [&warning](double latitude, double longitude) {
                               warning.addAreaPoint({latitude, longitude});
                           });
                       }),
    };
    return rules;
}

std::size_t GeoWatchesAndWarningsObject::size() const {
    return KZJAreaObject::size() + fieldRules().heapBytes(*this) + (activeAt_ ? sizeof(platform::Date) : 0);
}

std::shared_ptr<GeoObjectInfoCell> GeoWatchesAndWarningsObject::createCalloutViewCell(const GeoCalloutSettings&) {
    // `shared_from_this` needs the object to be owned by a `shared_ptr` already.
    return GeoObjectInfoCell::create<GeoWeatherWarningsInfoCell>(
        shared_from_this(), GeoWeatherWarningsInfoCell::Texts{warningType_.value_or(""), warningSubType_.value_or(""),
                                                              description_.value_or("")});
}

std::string GeoWatchesAndWarningsObject::styleKey(const std::optional<std::string>& type,
                                                  const std::optional<std::string>& subType) {
    // Type "A" without a sub-type gives "A_(null)", so the key is never empty.
    return type.value_or("(null)") + "_" + subType.value_or("(null)");
}

std::string GeoWatchesAndWarningsObject::styleKey() const {
    return styleKey(warningType_, warningSubType_);
}

void GeoWatchesAndWarningsObject::parseXMLElement(const GmlElement& element, GeoObjectParsingContext& context) {
    // Another element leaves the fields untouched and posts nothing.
    if (element.name() != "WAYS") return;
    // Must run before the post below, whose key comes from the fields set here.
    fieldRules().readChildren(*this, element, context);
    // The overlay view registers the kind's style with the drawer of this object's class.
    platform::postNotification(platform::NotificationCenter::defaultCenter(), gAddStyleNameNotificationName, this,
                               GeoStyleChange{this, styleKey()});
}

}  // namespace engine
