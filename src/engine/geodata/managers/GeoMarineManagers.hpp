#pragma once

#include <memory>

#include "engine/geodata/managers/KZJGeoObjectManager.hpp"

namespace engine {

/// Buoy observations (data type 18).
class GeoBuoyObjectManager : public KZJGeoObjectManager {
public:
    std::int32_t currentGeoType() const override { return 18; }
    std::shared_ptr<GeoObject> createParserObject() override;
    const char* managerName() const override { return "GeoBuoyObjectManager"; }

protected:
    friend class KZJGeoObjectManager;
    using KZJGeoObjectManager::KZJGeoObjectManager;
};

/// Marine forecast zones (data type 19): coastal or offshore by the overlay's "dataType"
/// parameter; each zone gets its outline list after parsing.
class GeoMarineForecastObjectManager : public KZJAreaObjectManager {
public:
    /// The manager of a marine overlay; none (logged) when its configuration names neither
    /// "Coastal" nor "Offshore".
    static std::shared_ptr<KZJGeoObjectManager> createForOverlay(std::shared_ptr<KZJOverlay> overlay);
    /// "Coastal" or "Offshore" from the overlay's configuration; empty for anything else.
    static std::string zoneKind(const KZJOverlay& overlay);

    std::int32_t currentGeoType() const override { return 19; }
    std::optional<std::string> geoObjectDateFormat() const override { return "MM/dd/yyyy h:mm:ss a"; }
    std::shared_ptr<GeoObject> createParserObject() override;
    void finalizeAreaObject(GeoObject& object, std::size_t index) override;
    const char* managerName() const override { return "GeoMarineForecastObjectManager"; }

protected:
    friend class KZJGeoObjectManager;
    using KZJAreaObjectManager::KZJAreaObjectManager;
};

/// Tide stations (data type 20).
class GeoTideObjectManager : public KZJGeoObjectManager {
public:
    std::int32_t currentGeoType() const override { return 20; }
    std::shared_ptr<GeoObject> createParserObject() override;
    const char* managerName() const override { return "GeoTideObjectManager"; }

protected:
    friend class KZJGeoObjectManager;
    using KZJGeoObjectManager::KZJGeoObjectManager;
};

/// Radar sites (data type 26).
class GeoRadarsObjectManager : public KZJGeoObjectManager {
public:
    std::int32_t currentGeoType() const override { return 26; }
    std::shared_ptr<GeoObject> createParserObject() override;
    const char* managerName() const override { return "GeoRadarsObjectManager"; }

protected:
    friend class KZJGeoObjectManager;
    using KZJGeoObjectManager::KZJGeoObjectManager;
};

/// Tropical model tracks (data type 28).
class GeoTropicalModelManager : public KZJGeoObjectManager {
public:
    std::int32_t currentGeoType() const override { return 28; }
    std::shared_ptr<GeoObject> createParserObject() override;
    const char* managerName() const override { return "GeoTropicalModelManager"; }

protected:
    friend class KZJGeoObjectManager;
    using KZJGeoObjectManager::KZJGeoObjectManager;
};

}  // namespace engine
