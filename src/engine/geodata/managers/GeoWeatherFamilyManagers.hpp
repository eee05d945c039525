#pragma once

#include <memory>

#include "engine/geodata/gml/GeoObjectParsingContext.hpp"
#include "engine/geodata/managers/KZJGeoObjectManager.hpp"

namespace engine {

class GeoHurricaneConeObject;

/// Tropical cyclones: positions, tracks, wind bands and forecast cones, told
/// apart by the element that opens each feature member. A cone arrives as two sides (two
/// "FORECAST_CONE" members in a row); the manager joins each pair into one cone and keeps no
/// side by itself. Not decluttered.
class GeoHurricaneObjectManager : public KZJGeoObjectManager {
public:
    std::shared_ptr<GeoObject> createParserObject() override;
    std::unique_ptr<KZJLock> createMutexInstance() override;
    bool filterOutParsedObject(const GeoObject& object) override;
    /// Cone sides wait for their pair; the first other member after a pair joins it.
    void didParseMember(const std::shared_ptr<GeoObject>& object, SortedGeoObjectBlocks& objects) override;
    /// A pair that closes the document gives its cone too. Sides pair within one document
    /// only: a side left alone at its end is dropped, not joined with the next download's.
    void didParseDocument(SortedGeoObjectBlocks& objects, bool whole) override;

protected:
    friend class KZJGeoObjectManager;
    using KZJGeoObjectManager::KZJGeoObjectManager;

private:
    /// Joins the waiting pair of sides into one cone inserted into `objects`.
    void addHurricaneCone(SortedGeoObjectBlocks& objects);
    void resetCones();

    // Load thread only.
    std::shared_ptr<GeoHurricaneConeObject> leftConeSide_;
    std::shared_ptr<GeoHurricaneConeObject> rightConeSide_;
};

/// Watches and warnings. An overlay with categories reads plain objects; one
/// without reads the kind its "dataType" parameter names. Each object's outline for line
/// drawing is built after the read.
class GeoWatchesAndWarningsObjectManager : public KZJAreaObjectManager {
public:
    /// Null when an overlay without categories names no known kind: such an overlay is
    /// misconfigured, `checkConfiguration` refuses it and it reads nothing.
    std::shared_ptr<GeoObject> createParserObject() override;
    void finalizeAreaObject(GeoObject& object, std::size_t index) override;
    /// Such an overlay gets no manager at all (`createGeoObjectManager`), so it is told once
    /// instead of once per feature member on every load.
    platform::Result<void> checkConfiguration() const override;
    std::unique_ptr<KZJLock> createMutexInstance() override;

protected:
    friend class KZJGeoObjectManager;
    using KZJAreaObjectManager::KZJAreaObjectManager;
};

/// Storm cells of the vendor's storm-cell feed. Their valid times are UTC
/// clock times ("yyyyMMddHHmmss").
class GeoVRDNObjectManager : public KZJGeoObjectManager {
public:
    std::unique_ptr<GeoObjectParsingContext> createParsingContext() override;

protected:
    friend class KZJGeoObjectManager;
    using KZJGeoObjectManager::KZJGeoObjectManager;
};

}  // namespace engine
