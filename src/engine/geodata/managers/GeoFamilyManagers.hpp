#pragma once

#include <memory>

#include "engine/geodata/managers/KZJGeoObjectManager.hpp"

namespace engine {

class GeoEarthquakeObject;
class KZJOverlayExcludeOptions;

/// Lightning bolts and watch boxes (whose class names no element, so their documents yield
/// nothing) are read by the point reader as it is.
using GeoLightningObjectManager = KZJGeoObjectManager;
using GeoWatchBoxObjectManager = KZJGeoObjectManager;

/// Storm cells, with the exclusion rules of the configured storm-cell overlay.
class GeoStormCellObjectManager : public KZJGeoObjectManager {
public:
    /// Leaves out a cell of severity 0 within the rules' period whose height is at most the
    /// rules' height.
    bool filterOutParsedObject(const GeoObject& object) override;
    /// The exclusion rules of the configured overlay of the family's type, else the engine's
    /// global storm-cell rules, both as its engine's latest settings snapshot has them: the
    /// filter runs on the load thread, which never reads the live settings.
    virtual std::shared_ptr<const KZJOverlayExcludeOptions> excludeOptions() const;

protected:
    friend class KZJGeoObjectManager;
    using KZJGeoObjectManager::KZJGeoObjectManager;
};

/// Earthquakes.
class GeoEarthquakeObjectManager : public KZJGeoObjectManager {
public:
    /// Sets the quake's valid date from its date and time texts, read with this manager's
    /// formatter.
    void updateValidDateInObject(GeoEarthquakeObject& object) const;

protected:
    friend class KZJGeoObjectManager;
    using KZJGeoObjectManager::KZJGeoObjectManager;
};

}  // namespace engine
