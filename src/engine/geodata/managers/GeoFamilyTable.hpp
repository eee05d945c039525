#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/geodata/objects/GeoFieldRules.hpp"
#include "platform/foundation/Result.hpp"

namespace engine {

class GeoObject;
class GeoObjectsDrawer;
class KZJGeoObjectManager;
class KZJOverlay;

/// One object class of a family as the geo overlay view shows it: the drawer that draws and
/// hit-tests the class's objects, made on first need, and the class's slot in the drawing
/// order (1 lies on top and is hit first).
struct GeoFamilyClass {
    const std::type_info* objectClass;
    /// The class's name (`GeoObject::className`), for the view's look-up by name.
    const char* (*className)();
    int drawingPosition;
    std::shared_ptr<GeoObjectsDrawer> (*makeDrawer)();
};

/// One field row of a family, as the family's field table declares it (`fieldRules`).
struct GeoFamilyField {
    std::string_view element;
    GeoFieldKind kind;
    std::string_view unit;
    GeoFieldSource source = GeoFieldSource::Child;
};

/// One feature family, described once: the overlay data type that selects it (which its
/// objects answer as their `type`), its manager
/// (the class name the logs use, and how it is made), the object its manager reads (a new
/// empty one per feature member, which names the GML element and the lock; null for a
/// family whose class the manager chooses as it reads), the date format of its manager's
/// formatter, the object classes it draws with their drawers, and its field rows. The
/// manager answers its data type, name, date format and parser object from here; the geo
/// overlay view builds its drawers from here. The callout cell of an object stays the
/// object's own answer (`createCalloutViewCell`): some cells take what only the object
/// knows, and a radar site answers a tap by showing its sweep instead.
///
/// The families are the rows of the catalog (catalog/GeoFamilyCatalog.cpp), the one place
/// that sees managers, objects and drawers together; a new family is one row there.
struct GeoFamily {
    std::int32_t dataType;
    const char* managerClass;
    std::shared_ptr<KZJGeoObjectManager> (*makeManager)(const GeoFamily& family, std::shared_ptr<KZJOverlay> overlay);
    /// The manager's own class when the family has one (its hooks differ from the base
    /// readers'); null for a family read by a base manager as it is.
    const std::type_info* managerType = nullptr;
    std::shared_ptr<GeoObject> (*newObject)() = nullptr;
    /// Null: the manager's formatter has no format.
    const char* dateFormat = nullptr;
    /// The key of an object's drawing style, for the families drawn by a document style
    /// (`GeoStyledAreaObjectManager`); null for the others.
    std::string (*styleKey)(const GeoObject& object) = nullptr;
    /// Hurricanes are never decluttered: their tracks and cones must stay whole.
    bool declutters = true;
    /// The family's object classes are cleared together from the view (one overlay draws
    /// several classes, as hurricanes do); otherwise each class is cleared alone (several
    /// overlays of one family each draw their own class, as the warning kinds do).
    bool clearsClassesTogether = false;
    std::span<const GeoFamilyClass> classes;
    std::vector<GeoFamilyField> (*fields)() = nullptr;

    /// The GML element of one feature inside a feature member (its object's `rootXMLTag`);
    /// empty when the family names none (its documents yield nothing) or chooses its class
    /// as it reads.
    std::string element() const;
    /// A manager of this family for `overlay`, before its configuration is checked.
    std::shared_ptr<KZJGeoObjectManager> create(std::shared_ptr<KZJOverlay> overlay) const {
        return makeManager(*this, std::move(overlay));
    }
};

/// The data type of the wind animation, which the overlay controller switches without a
/// manager.
inline constexpr std::int32_t kWindAnimationDataType = 25;
/// The data type of the radar sites.
inline constexpr std::int32_t kRadarSitesDataType = 26;

/// Every family, in the catalog's order.
std::span<const GeoFamily> geoFamilies();
/// The family of a data type; null when it has none.
const GeoFamily* geoFamilyForDataType(std::int32_t dataType);
/// The family whose manager is of exactly this class; null for a class no family names.
const GeoFamily* geoFamilyForManager(const std::type_info& managerType);

/// The manager of the overlay's family; null when its data type has none; an error
/// ("GeoFamily" 1, its text "<manager class>: <what is missing>", the line to log) when the
/// overlay's configuration does not say what the family needs: the overlay then simply
/// has no objects.
platform::Result<std::shared_ptr<KZJGeoObjectManager>> createGeoObjectManager(
    const std::shared_ptr<KZJOverlay>& overlay);
platform::Result<std::shared_ptr<KZJGeoObjectManager>> createGeoObjectManager(
    const GeoFamily& family, const std::shared_ptr<KZJOverlay>& overlay);

/// The field rows of an object class that declares them (`Object::fieldRules()`).
template <class Object>
std::vector<GeoFamilyField> geoFamilyFieldsOf() {
    std::vector<GeoFamilyField> fields;
    for (const auto& rule : Object::fieldRules().rules())
        fields.push_back({rule.element, rule.kind, rule.unit, rule.source});
    return fields;
}

}  // namespace engine
