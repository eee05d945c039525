#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/geodata/managers/GeoColumn.hpp"
#include "engine/geodata/managers/GeoNeighbourGrid.hpp"
#include "engine/geodata/managers/GeoZArray.hpp"
#include "engine/geodata/managers/KZJLock.hpp"
#include "engine/geodata/objects/GeoObject.hpp"

namespace engine {

/// Gives every object a level Z from 1 to 16 so that at map zoom z only the objects of
/// levels 1 to z are shown: crowded objects gather in columns around a leading object (level
/// 1, always shown), and every other member gets the first level at which it stands clear of
/// the column's earlier members. Filled once: make a new one for every load.
///
/// Columns are found through a grid of their tops, and members measured only against the
/// members near enough to matter (`GeoColumn`, through a fine grid of the column's members),
/// so a load of 100k points declutters in tens of milliseconds rather than comparing every
/// pair. The columns are independent once their members are known, so a large load
/// declutters them on a few threads; the result is the same as one by one.
class GeoDecluttering {
public:
    static constexpr std::uint32_t kMaxZoom = 16;

    GeoDecluttering();

    const GeoObjectList& geoObjects() const { return geoObjects_; }
    void setGeoObjects(GeoObjectList objects) { geoObjects_ = std::move(objects); }
    const GeoZArray& Zarray() const { return zArray_; }
    const std::vector<std::unique_ptr<GeoColumn>>& columns() const { return columns_; }

    void declutter();
    /// The first column (in creation order) whose top lies closer than the object's spacing.
    GeoColumn* findColumnForGeoObject(GeoObject& object);
    void addColumnWithTopGeoObject(const std::shared_ptr<GeoObject>& object);
    /// The objects of the levels 1 to min(z, 16), level by level; none in offline mode.
    std::optional<GeoObjectList> getGeoObjectsForZLevel(unsigned z);
    std::string description();

private:
    /// The column of the first top (in creation order) closer than the object's spacing.
    std::optional<std::uint32_t> findTop(GeoObject& object, const GeoUnitVector& unit);
    std::uint32_t addTop(const std::shared_ptr<GeoObject>& object, const GeoUnitVector& unit);
    /// All the objects when no column exists yet: first every object's column (which only
    /// the tops decide), then the columns' members, the columns side by side, and last the
    /// level table in the objects' order.
    void declutterTogether();

    GeoObjectList geoObjects_;
    GeoZArray zArray_{kMaxZoom};
    std::vector<std::unique_ptr<GeoColumn>> columns_;
    KZJLock objectsMutex_{"GeoDecluttering.objectsMutex"};
    std::uint32_t spacing_ = GeoObject::kDefaultMinPixelDistance;
    std::optional<GeoSpatialIndex> tops_;
    GeoObjectList topObjects_;             // by column
    std::vector<GeoUnitVector> topUnits_;  // by column
    float topClearAbove_ = 0;              // squared chord beyond which no top is close enough
    float topHeldBelow_ = 0;               // squared chord within which a top of the common spacing certainly is
    std::vector<std::unique_ptr<GeoNeighbourGrid>> grids_;  // by column, when they started together
};

}  // namespace engine
