#pragma once

#include <memory>

#include "engine/geodata/managers/KZJGeoObjectManager.hpp"

namespace engine {

/// Buoy observations, tide stations and tropical model tracks are read by the point reader
/// as it is.
using GeoBuoyObjectManager = KZJGeoObjectManager;
using GeoTideObjectManager = KZJGeoObjectManager;
using GeoTropicalModelManager = KZJGeoObjectManager;

/// Marine forecast zones: coastal or offshore by the overlay's "dataType"
/// parameter; each zone gets its outline list after parsing.
class GeoMarineForecastObjectManager : public KZJAreaObjectManager {
public:
    /// "Coastal" or "Offshore" from the overlay's configuration; empty for anything else.
    static std::string zoneKind(const KZJOverlay& overlay);

    /// Refuses an overlay whose configuration names neither "Coastal" nor "Offshore".
    platform::Result<void> checkConfiguration() const override;
    std::shared_ptr<GeoObject> createParserObject() override;
    void finalizeAreaObject(GeoObject& object, std::size_t index) override;

protected:
    friend class KZJGeoObjectManager;
    using KZJAreaObjectManager::KZJAreaObjectManager;
};

/// Radar sites: each site is made with the overlay.
class GeoRadarsObjectManager : public KZJGeoObjectManager {
public:
    std::shared_ptr<GeoObject> createParserObject() override;

protected:
    friend class KZJGeoObjectManager;
    using KZJGeoObjectManager::KZJGeoObjectManager;
};

}  // namespace engine
