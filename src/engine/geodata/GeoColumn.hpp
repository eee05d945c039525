#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/geodata/GeoObject.hpp"
#include "engine/geodata/GeoSpatialIndex.hpp"
#include "engine/geodata/KZJLock.hpp"

namespace engine {

class GeoZArray;

/// A group of objects that crowd one leading object (the top, level 1). Each later member
/// gets the first level from 2 at which it stands clear of every earlier member (level 16
/// when it never does) and is placed in the level table.
///
/// A member only raises a newcomer's level while the two lie closer than the member's
/// spacing at the larger of their levels, and levels only rise, so the level a newcomer ends
/// at does not depend on the order its neighbours are visited in: the column indexes its
/// members by level on a grid and measures only the ones that can be that close.
class GeoColumn {
public:
    /// `spacing` is the largest `minPixelDistanceBetweenObjects` of the objects the column
    /// will see (the index is sized by it; a larger one makes the column measure every
    /// member instead).
    GeoColumn(const std::shared_ptr<GeoObject>& top, GeoZArray& zArray, std::uint32_t spacing = 0);

    void addGeoObject(const std::shared_ptr<GeoObject>& object);
    const std::shared_ptr<GeoObject>& top() const { return objects_.front(); }
    const GeoObjectList& objects() const { return objects_; }
    GeoZArray& Zarray() { return zArray_; }

    /// Kilometres within which an object of level `level` and the given spacing can be
    /// closer than the spacing in pixels (with a small margin, so it errs wide).
    static double reachKm(std::uint32_t spacing, std::uint32_t level);

private:
    void index(std::uint32_t member);

    GeoZArray& zArray_;
    GeoObjectList objects_;
    KZJLock objectsMutex_{"GeoColumn.objectsMutex"};
    std::uint32_t spacing_;
    std::array<double, 17> reach_{};  // `reachKm(spacing_, level)` by level
    bool measureAll_ = false;
    /// By the level at which a member is measured (its own, at least 2).
    std::array<std::optional<GeoSpatialIndex>, 17> levels_;
};

}  // namespace engine
