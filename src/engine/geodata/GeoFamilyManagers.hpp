#pragma once

#include <memory>

#include "engine/geodata/KZJGeoObjectManager.hpp"

namespace engine {

class KZJOverlayExcludeOptions;

/// Lightning bolts (data type 1).
class GeoLightningObjectManager : public KZJGeoObjectManager {
public:
    std::int32_t currentGeoType() const override { return 1; }
    std::shared_ptr<GeoObject> createParserObject() override;
    const char* managerName() const override { return "GeoLightningObjectManager"; }

protected:
    friend class KZJGeoObjectManager;
    using KZJGeoObjectManager::KZJGeoObjectManager;
};

/// Storm cells (data type 2), with the overlay's exclusion rules.
class GeoStormCellObjectManager : public KZJGeoObjectManager {
public:
    std::int32_t currentGeoType() const override { return 2; }
    std::optional<std::string> geoObjectDateFormat() const override { return "yyyy-MM-dd HH:mm:ss"; }
    std::shared_ptr<GeoObject> createParserObject() override;
    /// Leaves out a cell of severity 0 within the rules' period whose height is at most the
    /// rules' height.
    bool filterOutParsedObject(const GeoObject& object) override;
    const char* managerName() const override { return "GeoStormCellObjectManager"; }
    /// The overlay's own exclusion rules, else the engine's global storm-cell rules.
    virtual std::shared_ptr<KZJOverlayExcludeOptions> excludeOptions() const;

protected:
    friend class KZJGeoObjectManager;
    using KZJGeoObjectManager::KZJGeoObjectManager;
};

/// Watch boxes (data type 3): their class names no element, so their documents yield nothing.
class GeoWatchBoxObjectManager : public KZJGeoObjectManager {
public:
    std::int32_t currentGeoType() const override { return 3; }
    std::shared_ptr<GeoObject> createParserObject() override;
    const char* managerName() const override { return "GeoWatchBoxObjectManager"; }

protected:
    friend class KZJGeoObjectManager;
    using KZJGeoObjectManager::KZJGeoObjectManager;
};

/// Earthquakes (data type 4).
class GeoEarthquakeObjectManager : public KZJGeoObjectManager {
public:
    std::int32_t currentGeoType() const override { return 4; }
    std::optional<std::string> geoObjectDateFormat() const override { return "MMM dd, yyyy HH:mm:ss V"; }
    std::shared_ptr<GeoObject> createParserObject() override;
    const char* managerName() const override { return "GeoEarthquakeObjectManager"; }

protected:
    friend class KZJGeoObjectManager;
    using KZJGeoObjectManager::KZJGeoObjectManager;
};

}  // namespace engine
