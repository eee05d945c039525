#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/geodata/objects/GeoObject.hpp"

namespace engine {

/// The objects of a decluttering by level: entry i holds the objects of level i + 1 in the
/// order they were placed.
class GeoZArray {
public:
    explicit GeoZArray(std::uint32_t maxZoom);

    std::uint32_t maxZoom() const { return maxZoom_; }
    const std::vector<GeoObjectList>& arrayOfZLevels() const { return levels_; }
    /// Appends the object to the list of its level; an object whose level is 0 or above
    /// `maxZoom` is dropped with a log line.
    void addGeoObject(const std::shared_ptr<GeoObject>& object);
    /// Room for `count` more objects at `level` (1 to `maxZoom`).
    void reserve(std::uint32_t level, std::size_t count);

private:
    std::uint32_t maxZoom_;
    std::vector<GeoObjectList> levels_;
};

}  // namespace engine
