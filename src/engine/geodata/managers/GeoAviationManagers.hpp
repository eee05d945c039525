#pragma once

#include <memory>
#include <string>

#include "engine/geodata/managers/KZJGeoObjectManager.hpp"

namespace engine {

/// The base of the area families drawn by a document style: while reading, each object's
/// style key (its family's `styleKey`) goes to the overlay view
/// ("addStyleNameNotificationName", the object as sender and payload); once the object has
/// its bounding box, the view is asked to reload the styles ("reloadStylesNotificationName").
class GeoStyledAreaObjectManager : public KZJAreaObjectManager {
public:
    void parseGeoObject(GeoObject& object, const GmlElement& element, GeoObjectParsingContext& context) override;
    void finalizeAreaObject(GeoObject& object, std::size_t index) override;
    /// The key of the object's style; empty for a family without one.
    std::string styleKeyForObject(const GeoObject& object) const;

protected:
    friend class KZJGeoObjectManager;
    using KZJAreaObjectManager::KZJAreaObjectManager;
};

/// The aviation families read by the base readers as they are: flight-route positions (whose
/// class names no element, so documents yield none), airport observations, turbulence
/// reports, lightning strikes, and flight restrictions (areas drawn in fixed colours).
using GeoFlightRoutePositionObjectManager = KZJGeoObjectManager;
using GeoMETARsObjectManager = KZJGeoObjectManager;
using GeoTAPSObjectManager = KZJGeoObjectManager;
using GeoLightningStrikeObjectManager = KZJGeoObjectManager;
using GeoTFRsObjectManager = KZJAreaObjectManager;
/// The styled aviation areas: SIGMETs and en-route hazards by hazard type, AIRMETs by report
/// type and sub-type, aviation SIGMETs by phenomenon, turbulence advisory areas all of the
/// "Turbulence Advisory" style.
using GeoSIGMETsObjectManager = GeoStyledAreaObjectManager;
using GeoEnrouteHazardObjectManager = GeoStyledAreaObjectManager;
using GeoAirmetObjectManager = GeoStyledAreaObjectManager;
using GeoCorvaneSIGMETObjectManager = GeoStyledAreaObjectManager;
using GeoTAPSAreasObjectManager = GeoStyledAreaObjectManager;

/// Ocean tracks. A track that crosses the 180th meridian enters the list as
/// its two parts, the part read first ahead; tracks are never filtered.
class GeoOceanTrackObjectManager : public KZJGeoObjectManager {
public:
    void insertGeoObject(std::shared_ptr<GeoObject> object, GeoObjectList& array, std::ptrdiff_t start,
                         std::ptrdiff_t end) override;
    void insertGeoObject(std::shared_ptr<GeoObject> object, SortedGeoObjectBlocks& blocks, std::ptrdiff_t start,
                         std::ptrdiff_t end) override;

protected:
    friend class KZJGeoObjectManager;
    using KZJGeoObjectManager::KZJGeoObjectManager;
};

}  // namespace engine
