#pragma once

#include <memory>

#include "engine/geodata/managers/KZJGeoObjectManager.hpp"

namespace engine {

class GeoEarthquakeObject;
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

/// Storm cells (data type 2), with the exclusion rules of the configured storm-cell overlay.
class GeoStormCellObjectManager : public KZJGeoObjectManager {
public:
    std::int32_t currentGeoType() const override { return 2; }
    std::optional<std::string> geoObjectDateFormat() const override { return "yyyy-MM-dd HH:mm:ss"; }
    std::shared_ptr<GeoObject> createParserObject() override;
    /// Leaves out a cell of severity 0 within the rules' period whose height is at most the
    /// rules' height.
    bool filterOutParsedObject(const GeoObject& object) override;
    const char* managerName() const override { return "GeoStormCellObjectManager"; }
    /// The exclusion rules of the configured overlay of type 2, else the engine's global
    /// storm-cell rules, both as the settings' latest snapshot has them: the filter runs on
    /// the load thread, which never reads the live settings.
    virtual std::shared_ptr<const KZJOverlayExcludeOptions> excludeOptions() const;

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
    /// Sets the quake's valid date from its date and time texts, read with this manager's
    /// formatter.
    void updateValidDateInObject(GeoEarthquakeObject& object) const;

protected:
    friend class KZJGeoObjectManager;
    using KZJGeoObjectManager::KZJGeoObjectManager;
};

}  // namespace engine
