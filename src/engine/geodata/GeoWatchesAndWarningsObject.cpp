/*
 * Reads a weather watch or warning with its polygon and announces the style it needs. Parsing
 * fills the optional texts, the active time and the area points, then posts a notification
 * carrying the style key. That key is built from type and subtype, and the object answers the same
 * key later when asked, so both sides meet on one string. Texts stay optional, so an absent
 * element differs from an empty one until they are shown or joined into a key.
 */
#include "engine/geodata/GeoWatchesAndWarningsObject.hpp"

#include "engine/geodata/GeoObjectInfoCell.hpp"
#include "engine/geodata/GeoObjectParsingContext.hpp"
#include "engine/geodata/GmlCoordinates.hpp"
#include "engine/geodata/GmlElement.hpp"
#include "engine/services/KZJConstants.hpp"
#include "platform/foundation/NotificationCenter.hpp"

namespace engine {

namespace {

/// The coordinates element four first-child steps below a polygon property (polygon, outer
/// boundary, ring, coordinates); null when the chain is shorter or ends elsewhere.
const GmlElement* polygonCoordinates(const GmlElement& property) {
    const GmlElement* e = &property;
    // Stops early when a level has no child, which leaves e null for the name check below.
    for (int step = 0; step < 4 && e; ++step) e = e->firstChild();
    return e && e->name() == "gml:coordinates" ? e : nullptr;
}

std::size_t optionalSize(const std::optional<std::string>& s) {
    return s ? s->capacity() : 0;
}

}  // namespace

void GeoWatchesAndWarningsObject::copyToObject(GeoObject& target) const {
    KZJAreaObject::copyToObject(target);
    if (auto* w = dynamic_cast<GeoWatchesAndWarningsObject*>(&target)) {
        w->warningType_ = warningType_;
        w->warningSubType_ = warningSubType_;
        w->action_ = action_;
        w->description_ = description_;
        w->activeAt_ = activeAt_;
        // The line points are copied here in addition to what the base class copies.
        w->linePoints() = linePoints();
    }
}

std::size_t GeoWatchesAndWarningsObject::size() const {
    // Unset optionals add nothing; a set date adds the size of a Date.
    return KZJAreaObject::size() + optionalSize(warningType_) + optionalSize(warningSubType_) + optionalSize(action_) +
           optionalSize(description_) + (activeAt_ ? sizeof(platform::Date) : 0);
}

std::shared_ptr<GeoObjectInfoCell> GeoWatchesAndWarningsObject::createCalloutViewCell() {
    // The cell gets plain strings, so a missing text is shown as an empty one.
    return GeoObjectInfoCell::create<GeoWeatherWarningsInfoCell>(
        shared_from_this(), GeoWeatherWarningsInfoCell::Texts{warningType_.value_or(""), warningSubType_.value_or(""),
                                                              description_.value_or("")});
}

std::string GeoWatchesAndWarningsObject::styleKey(const std::optional<std::string>& type,
                                                  const std::optional<std::string>& subType) {
    // Missing parts are spelled "(null)" so that the key keeps its two-part form: type "A" without
    // a subtype gives "A_(null)". Changing this spelling would change the name under which the
    // style is registered.
    return type.value_or("(null)") + "_" + subType.value_or("(null)");
}

std::string GeoWatchesAndWarningsObject::styleKey() const {
    return styleKey(warningType_, warningSubType_);
}

void GeoWatchesAndWarningsObject::parseXMLElement(const GmlElement& element, GeoObjectParsingContext& context) {
    // Any other element is left unread, and no style is announced for it.
    if (element.name() != "WAYS") return;
    for (const GmlElement& child : children(element)) {
        const std::string& name = child.name();
        if (name == "Action") {
            action_ = child.text();
        } else if (name == "TYPE") {
            warningType_ = child.text();
        } else if (name == "SUB_TYPE") {
            warningSubType_ = child.text();
        } else if (name == "DESC") {
            description_ = child.text();
        } else if (name == "ActiveAt") {
            // Cleared first, so an earlier date does not survive when the context has no
            // formatter.
            activeAt_.reset();
            if (const auto* formatter = context.dateFormatter()) activeAt_ = formatter->parse(child.text());
        } else if (name == "gml:polygonProperty") {
            // readGmlCoordinates alone would accept coordinates at any depth along the first
            // children; this check also demands the exact depth. A property that fails it adds no
            // points, and the other children are still read.
            const GmlElement* coordinates = polygonCoordinates(child);
            if (!coordinates) continue;
            // The reader passes latitude first, although longitude comes first in the text. The
            // points of several polygon properties go to the same object one after another.
            readGmlCoordinates(*coordinates, [this](double latitude, double longitude) {
                addAreaPoint({latitude, longitude});
            });
        }
    }
    // The overlay view registers the kind's style with the drawer of this object's class.
    platform::Notification note{gAddStyleNameNotificationName, this};
    // Posted after the loop because the key needs both TYPE and SUB_TYPE, which may come in any
    // order.
    note.userInfo["styleName"] = styleKey();
    // lock() gives null when no shared_ptr owns this object, where shared_from_this() would throw;
    // the note is then posted without this assignment.
    if (auto self = weak_from_this().lock()) note.object = self;
    platform::NotificationCenter::defaultCenter().post(note);
}

}  // namespace engine
