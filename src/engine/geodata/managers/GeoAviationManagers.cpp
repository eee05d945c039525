/*
 * Hooks two kinds of geo object manager into the shared base managers. Styled areas announce style
 * changes through the default notification center, once after parsing and again after finalizing.
 * Ocean tracks that cross the edge are split on insertion, so that both parts reach the same
 * container. Each override leaves the main work to its base class and adds its own step around
 * that call.
 */
#include "engine/geodata/managers/GeoAviationManagers.hpp"

#include "engine/foundation/util/KZJConstants.hpp"
#include "engine/geodata/families/GeoOceanTrackObject.hpp"
#include "engine/geodata/gml/GeoObjectParsingContext.hpp"
#include "engine/geodata/gml/GmlElement.hpp"
#include "platform/foundation/NotificationCenter.hpp"

namespace engine {

namespace {

// The object's address is passed twice, as an argument of the post and inside the payload, without
// handing over ownership.
void postStyleChange(const platform::NotificationKind<GeoStyleChange>& kind, GeoObject& object, std::string styleName) {
    platform::postNotification(platform::NotificationCenter::defaultCenter(), kind, &object,
                               GeoStyleChange{&object, std::move(styleName)});
}

}  // namespace

// The base parses first, so the style key is computed from an object whose fields the element has
// already filled.
void GeoStyledAreaObjectManager::parseGeoObject(GeoObject& object, const GmlElement& element,
                                                GeoObjectParsingContext& context) {
    KZJAreaObjectManager::parseGeoObject(object, element, context);
    postStyleChange(gAddStyleNameNotificationName, object, styleKeyForObject(object));
}

// Falls back to an empty key when there is no family or the family has no `styleKey` function.
std::string GeoStyledAreaObjectManager::styleKeyForObject(const GeoObject& object) const {
    return family() && family()->styleKey ? family()->styleKey(object) : std::string();
}

// The reload carries an empty style name, unlike the notification posted after parsing.
void GeoStyledAreaObjectManager::finalizeAreaObject(GeoObject& object, std::size_t index) {
    KZJAreaObjectManager::finalizeAreaObject(object, index);
    postStyleChange(gReloadStylesNotificationName, object, {});
}

// The cast and split come before the base call because `object` is moved away there. An object
// that is no ocean track, or doesn't cross the edge, is inserted once.
void GeoOceanTrackObjectManager::insertGeoObject(std::shared_ptr<GeoObject> object, GeoObjectList& array,
                                                 std::ptrdiff_t start, std::ptrdiff_t end) {
    auto track = std::dynamic_pointer_cast<GeoOceanTrackObject>(object);
    auto beyondEdge = track && track->isObjectCrossEdge() ? track->splitObject() : nullptr;
    KZJGeoObjectManager::insertGeoObject(std::move(object), array, start, end);
    // The caller's `start` and `end` were meant for the first part, so the second gets the whole
    // list. The size is read after the first insertion: if that grew the list from 5 to 6, the
    // range is 0 to 5.
    if (beyondEdge)
        KZJGeoObjectManager::insertGeoObject(std::move(beyondEdge), array, 0,
                                             static_cast<std::ptrdiff_t>(array.size()) - 1);
}

// Same order as for the flat list, but the second part's range runs over `blocks.size()`.
void GeoOceanTrackObjectManager::insertGeoObject(std::shared_ptr<GeoObject> object, SortedGeoObjectBlocks& blocks,
                                                 std::ptrdiff_t start, std::ptrdiff_t end) {
    auto track = std::dynamic_pointer_cast<GeoOceanTrackObject>(object);
    auto beyondEdge = track && track->isObjectCrossEdge() ? track->splitObject() : nullptr;
    KZJGeoObjectManager::insertGeoObject(std::move(object), blocks, start, end);
    if (beyondEdge)
        KZJGeoObjectManager::insertGeoObject(std::move(beyondEdge), blocks, 0,
                                             static_cast<std::ptrdiff_t>(blocks.size()) - 1);
}

}  // namespace engine
