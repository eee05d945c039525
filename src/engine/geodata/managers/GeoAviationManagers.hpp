#pragma once

#include <memory>
#include <string>

#include "engine/geodata/managers/KZJGeoObjectManager.hpp"

namespace engine {

/// The base of the area families drawn by a document style: while reading, each object's
/// style key goes to the overlay view ("addStyleNameNotificationName", the object as sender
/// and payload); once the object has its bounding box, the view is asked to reload the
/// styles ("reloadStylesNotificationName").
class GeoStyledAreaObjectManager : public KZJAreaObjectManager {
public:
    void parseGeoObject(GeoObject& object, const GmlElement& element, GeoObjectParsingContext& context) override;
    void finalizeAreaObject(GeoObject& object, std::size_t index) override;
    /// The key of the object's style.
    virtual std::string styleKeyForObject(const GeoObject& object) const = 0;

protected:
    using KZJAreaObjectManager::KZJAreaObjectManager;
};

/// Flight-route positions (data type 8): the class names no element, so documents yield none.
class GeoFlightRoutePositionObjectManager : public KZJGeoObjectManager {
public:
    std::int32_t currentGeoType() const override { return 8; }
    std::shared_ptr<GeoObject> createParserObject() override;
    const char* managerName() const override { return "GeoFlightRoutePositionObjectManager"; }

protected:
    friend class KZJGeoObjectManager;
    using KZJGeoObjectManager::KZJGeoObjectManager;
};

/// SIGMETs (data type 11), styled by hazard type.
class GeoSIGMETsObjectManager : public GeoStyledAreaObjectManager {
public:
    std::int32_t currentGeoType() const override { return 11; }
    std::shared_ptr<GeoObject> createParserObject() override;
    const char* managerName() const override { return "GeoSIGMETsObjectManager"; }
    std::string styleKeyForObject(const GeoObject& object) const override;

protected:
    friend class KZJGeoObjectManager;
    using GeoStyledAreaObjectManager::GeoStyledAreaObjectManager;
};

/// En-route hazards (data type 12), styled by hazard type.
class GeoEnrouteHazardObjectManager : public GeoStyledAreaObjectManager {
public:
    std::int32_t currentGeoType() const override { return 12; }
    std::shared_ptr<GeoObject> createParserObject() override;
    const char* managerName() const override { return "GeoEnrouteHazardObjectManager"; }
    std::string styleKeyForObject(const GeoObject& object) const override;

protected:
    friend class KZJGeoObjectManager;
    using GeoStyledAreaObjectManager::GeoStyledAreaObjectManager;
};

/// AIRMETs (data type 13), styled by report type and sub-type.
class GeoAirmetObjectManager : public GeoStyledAreaObjectManager {
public:
    std::int32_t currentGeoType() const override { return 13; }
    std::shared_ptr<GeoObject> createParserObject() override;
    const char* managerName() const override { return "GeoAirmetObjectManager"; }
    std::string styleKeyForObject(const GeoObject& object) const override;

protected:
    friend class KZJGeoObjectManager;
    using GeoStyledAreaObjectManager::GeoStyledAreaObjectManager;
};

/// Airport observations (data type 14).
class GeoMETARsObjectManager : public KZJGeoObjectManager {
public:
    std::int32_t currentGeoType() const override { return 14; }
    std::shared_ptr<GeoObject> createParserObject() override;
    const char* managerName() const override { return "GeoMETARsObjectManager"; }

protected:
    friend class KZJGeoObjectManager;
    using KZJGeoObjectManager::KZJGeoObjectManager;
};

/// Aviation SIGMETs (data type 15), styled by phenomenon.
class GeoCorvaneSIGMETObjectManager : public GeoStyledAreaObjectManager {
public:
    std::int32_t currentGeoType() const override { return 15; }
    std::shared_ptr<GeoObject> createParserObject() override;
    const char* managerName() const override { return "GeoCorvaneSIGMETObjectManager"; }
    std::string styleKeyForObject(const GeoObject& object) const override;

protected:
    friend class KZJGeoObjectManager;
    using GeoStyledAreaObjectManager::GeoStyledAreaObjectManager;
};

/// Flight restrictions (data type 16), drawn in fixed colours.
class GeoTFRsObjectManager : public KZJAreaObjectManager {
public:
    std::int32_t currentGeoType() const override { return 16; }
    std::shared_ptr<GeoObject> createParserObject() override;
    const char* managerName() const override { return "GeoTFRsObjectManager"; }

protected:
    friend class KZJGeoObjectManager;
    using KZJAreaObjectManager::KZJAreaObjectManager;
};

/// Turbulence reports (data type 21).
class GeoTAPSObjectManager : public KZJGeoObjectManager {
public:
    std::int32_t currentGeoType() const override { return 21; }
    std::shared_ptr<GeoObject> createParserObject() override;
    const char* managerName() const override { return "GeoTAPSObjectManager"; }

protected:
    friend class KZJGeoObjectManager;
    using KZJGeoObjectManager::KZJGeoObjectManager;
};

/// Turbulence advisory areas (data type 22), all of the "Turbulence Advisory" style.
class GeoTAPSAreasObjectManager : public GeoStyledAreaObjectManager {
public:
    std::int32_t currentGeoType() const override { return 22; }
    std::shared_ptr<GeoObject> createParserObject() override;
    const char* managerName() const override { return "GeoTAPSAreasObjectManager"; }
    std::string styleKeyForObject(const GeoObject& object) const override;

protected:
    friend class KZJGeoObjectManager;
    using GeoStyledAreaObjectManager::GeoStyledAreaObjectManager;
};

/// Lightning strikes (data type 23).
class GeoLightningStrikeObjectManager : public KZJGeoObjectManager {
public:
    std::int32_t currentGeoType() const override { return 23; }
    std::shared_ptr<GeoObject> createParserObject() override;
    const char* managerName() const override { return "GeoLightningStrikeObjectManager"; }

protected:
    friend class KZJGeoObjectManager;
    using KZJGeoObjectManager::KZJGeoObjectManager;
};

/// Ocean tracks (data type 24). A track that crosses the 180th meridian enters the list as
/// its two parts, the part read first ahead; tracks are never filtered.
class GeoOceanTrackObjectManager : public KZJGeoObjectManager {
public:
    std::int32_t currentGeoType() const override { return 24; }
    std::shared_ptr<GeoObject> createParserObject() override;
    const char* managerName() const override { return "GeoOceanTrackObjectManager"; }
    void insertGeoObject(std::shared_ptr<GeoObject> object, GeoObjectList& array, std::ptrdiff_t start,
                         std::ptrdiff_t end) override;
    void insertGeoObject(std::shared_ptr<GeoObject> object, SortedGeoObjectBlocks& blocks, std::ptrdiff_t start,
                         std::ptrdiff_t end) override;

protected:
    friend class KZJGeoObjectManager;
    using KZJGeoObjectManager::KZJGeoObjectManager;
};

}  // namespace engine
