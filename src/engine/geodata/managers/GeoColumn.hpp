#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/geodata/managers/GeoNeighbourGrid.hpp"
#include "engine/geodata/managers/GeoSpatialIndex.hpp"
#include "engine/geodata/managers/KZJLock.hpp"
#include "engine/geodata/objects/GeoObject.hpp"

namespace engine {

class GeoZArray;

/// A group of objects that crowd one leading object (the top, level 1). Each later member
/// gets the first level from 2 at which it stands clear of every earlier member (level 16
/// when it never does) and is placed in the level table.
///
/// A member only raises a newcomer's level while the two lie closer than the member's
/// spacing at the larger of their levels, and levels only rise, so the level a newcomer ends
/// at does not depend on the order its neighbours are visited in: the column indexes its
/// members by level on a grid and measures only the ones that can be that close. Given a
/// fine grid over its members' positions (`neighbours`, `id` naming this column in it), it
/// first looks at the members in the cells around the newcomer, which in a crowd settle
/// the level; the grids by level answer only when those cells do not.
class GeoColumn {
public:
    /// `spacing` is the largest `minPixelDistanceBetweenObjects` of the objects the column
    /// will see (the index is sized by it; a larger one makes the column measure every
    /// member instead).
    /// `placesInLevelTable` false leaves placing the objects in the level table to the
    /// caller (the decluttering, whose columns work side by side, places them in order).
    GeoColumn(const std::shared_ptr<GeoObject>& top, GeoZArray& zArray, std::uint32_t spacing = 0,
              GeoNeighbourGrid* neighbours = nullptr, std::uint32_t id = 0, bool placesInLevelTable = true);

    void addGeoObject(const std::shared_ptr<GeoObject>& object);
    /// The same, with the object's `GeoUnitVector` already at hand.
    void addGeoObject(const std::shared_ptr<GeoObject>& object, const GeoUnitVector& unit);
    const std::shared_ptr<GeoObject>& top() const { return top_; }
    /// The members, the top first. The level table (or the caller's list) owns them; the
    /// column only points at them, which spares every placement a reference count.
    const std::vector<GeoObject*>& objects() const { return objects_; }
    GeoZArray& Zarray() { return zArray_; }
    void reserve(std::size_t members) {
        objects_.reserve(members);
        units_.reserve(members);
    }

    /// Kilometres within which an object of level `level` and the given spacing can be
    /// closer than the spacing in pixels (with a small margin, so it errs wide).
    static double reachKm(std::uint32_t spacing, std::uint32_t level);

private:
    void index(std::uint32_t member, const GeoUnitVector& unit);
    /// Raises the newcomer's level for one member from the chord between them, measuring the
    /// distance only where the chord is too close to a level's edge; false once at the last
    /// level.
    template <typename Measure>
    bool screen(GeoObject& object, float chord, std::uint32_t memberLevel, std::uint32_t memberSpacing,
                const GeoObject& member, Measure& measure);
    /// The newcomer's level from the fine grid's cells around it; false when members
    /// beyond them might still hold it back. `searched`: the kilometres within which every
    /// member was measured.
    template <typename Measure>
    bool settleFromNeighbours(GeoObject& object, const GeoUnitVector& unit, Measure& measure, double& searched);

    GeoZArray& zArray_;
    std::shared_ptr<GeoObject> top_;
    std::vector<GeoObject*> objects_;
    std::vector<GeoUnitVector> units_;  // by member
    KZJLock objectsMutex_{"GeoColumn.objectsMutex"};
    std::uint32_t spacing_;
    std::array<double, 17> reach_{};  // `reachKm(spacing_, level)` by level
    bool measureAll_ = false;
    /// By the level at which a member is measured (its own, at least 2).
    std::array<std::optional<GeoSpatialIndex>, 17> levels_;
    GeoNeighbourGrid* neighbours_;
    std::uint32_t id_;
    bool placesInLevelTable_;
    /// With the fine grid, the members of the deep levels (whose reach the cells around a
    /// newcomer cover) go into their grids only once a search needs them there: a crowd
    /// denser than the fine grid's cells, or a newcomer the fine grid cannot place.
    std::uint32_t firstDeepLevel_ = 17;
    bool deepLevelsIndexed_ = true;
    void indexDeepLevels();
    std::vector<std::uint32_t> outsideNeighbours_;  // members the fine grid refused
    /// Squared chords below which a member of the column's spacing certainly holds a
    /// newcomer back at a level, and above which it certainly does not (between the two
    /// the distance is measured).
    std::array<float, 17> heldBelow_{};
    std::array<float, 17> clearAbove_{};
};

}  // namespace engine
