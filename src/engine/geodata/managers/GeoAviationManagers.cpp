#include "engine/geodata/managers/GeoAviationManagers.hpp"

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
#include "engine/services/KZJConstants.hpp"
#include "platform/foundation/NotificationCenter.hpp"

namespace engine {

namespace {

void postStyleChange(const platform::NotificationKind<GeoStyleChange>& kind, GeoObject& object, std::string styleName) {
    platform::postNotification(platform::NotificationCenter::defaultCenter(), kind, &object,
                               GeoStyleChange{object.className(), std::move(styleName)});
}

}  // namespace

void GeoStyledAreaObjectManager::parseGeoObject(GeoObject& object, const GmlElement& element,
                                                GeoObjectParsingContext& context) {
    KZJAreaObjectManager::parseGeoObject(object, element, context);
    postStyleChange(gAddStyleNameNotificationName, object, styleKeyForObject(object));
}

void GeoStyledAreaObjectManager::finalizeAreaObject(GeoObject& object, std::size_t index) {
    KZJAreaObjectManager::finalizeAreaObject(object, index);
    postStyleChange(gReloadStylesNotificationName, object, {});
}

std::shared_ptr<GeoObject> GeoFlightRoutePositionObjectManager::createParserObject() {
    return std::make_shared<GeoFlightRoutePositionObject>();
}

std::shared_ptr<GeoObject> GeoSIGMETsObjectManager::createParserObject() {
    return std::make_shared<GeoSIGMETsObject>();
}

std::shared_ptr<GeoObject> GeoEnrouteHazardObjectManager::createParserObject() {
    return std::make_shared<GeoEnrouteHazardObject>();
}

std::shared_ptr<GeoObject> GeoAirmetObjectManager::createParserObject() {
    return std::make_shared<GeoAirmetObject>();
}

std::shared_ptr<GeoObject> GeoMETARsObjectManager::createParserObject() {
    return std::make_shared<GeoMETARsObject>();
}

std::shared_ptr<GeoObject> GeoCorvaneSIGMETObjectManager::createParserObject() {
    return std::make_shared<GeoCorvaneSIGMETObject>();
}

std::shared_ptr<GeoObject> GeoTFRsObjectManager::createParserObject() {
    return std::make_shared<GeoTFRsObject>();
}

std::shared_ptr<GeoObject> GeoTAPSObjectManager::createParserObject() {
    return std::make_shared<GeoTAPSObject>();
}

std::shared_ptr<GeoObject> GeoTAPSAreasObjectManager::createParserObject() {
    return std::make_shared<GeoTAPSAreasObject>();
}

std::shared_ptr<GeoObject> GeoLightningStrikeObjectManager::createParserObject() {
    return std::make_shared<GeoLightningStrikeObject>();
}

std::shared_ptr<GeoObject> GeoOceanTrackObjectManager::createParserObject() {
    return std::make_shared<GeoOceanTrackObject>();
}

std::string GeoSIGMETsObjectManager::styleKeyForObject(const GeoObject& object) const {
    const auto* sigmet = dynamic_cast<const GeoSIGMETsObject*>(&object);
    return sigmet ? sigmet->hazardType() : std::string();
}

std::string GeoEnrouteHazardObjectManager::styleKeyForObject(const GeoObject& object) const {
    const auto* hazard = dynamic_cast<const GeoEnrouteHazardObject*>(&object);
    return hazard ? hazard->hazardType() : std::string();
}

std::string GeoAirmetObjectManager::styleKeyForObject(const GeoObject& object) const {
    const auto* airmet = dynamic_cast<const GeoAirmetObject*>(&object);
    return airmet ? airmet->styleKey() : std::string();
}

std::string GeoCorvaneSIGMETObjectManager::styleKeyForObject(const GeoObject& object) const {
    const auto* sigmet = dynamic_cast<const GeoCorvaneSIGMETObject*>(&object);
    return sigmet ? sigmet->styleKey() : std::string();
}

std::string GeoTAPSAreasObjectManager::styleKeyForObject(const GeoObject& object) const {
    const auto* area = dynamic_cast<const GeoTAPSAreasObject*>(&object);
    return area ? area->styleKey() : std::string();
}

void GeoOceanTrackObjectManager::insertGeoObject(std::shared_ptr<GeoObject> object, GeoObjectList& array,
                                                 std::ptrdiff_t start, std::ptrdiff_t end) {
    auto track = std::dynamic_pointer_cast<GeoOceanTrackObject>(object);
    auto beyondEdge = track && track->isObjectCrossEdge() ? track->splitObject() : nullptr;
    KZJGeoObjectManager::insertGeoObject(std::move(object), array, start, end);
    if (beyondEdge)
        KZJGeoObjectManager::insertGeoObject(std::move(beyondEdge), array, 0,
                                             static_cast<std::ptrdiff_t>(array.size()) - 1);
}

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
