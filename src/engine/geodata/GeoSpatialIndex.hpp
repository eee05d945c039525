#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

/// A grid over latitude and longitude that answers, for a point and a radius in kilometres,
/// a superset of the entries lying within that great-circle distance. Entries are numbers
/// (the caller's indexes); a point outside the valid ranges (or not finite) is kept aside
/// and answered for every query, so no entry is ever missed.
class GeoSpatialIndex {
public:
    /// `radiusKm` is the largest radius the index will be asked about; it sets the cell size.
    explicit GeoSpatialIndex(double radiusKm);

    void insert(float latitude, float longitude, std::uint32_t entry);
    /// Calls `visit(entry)` for every entry that may lie within `radiusKm` (at most the
    /// index's radius) of the point, in no particular order, each once, until `visit`
    /// answers false; false when it was stopped.
    template <typename Visit>
    bool query(float latitude, float longitude, double radiusKm, Visit&& visit) const;
    bool empty() const { return cells_.empty() && outside_.empty(); }

private:
    template <typename Visit>
    bool visitAll(Visit& visit) const;
    static bool isValid(float latitude, float longitude);
    std::int64_t row(double latitude) const;
    std::int64_t column(double longitude) const;
    std::uint64_t key(std::int64_t row, std::int64_t column) const {
        return (static_cast<std::uint64_t>(row) << 32) | static_cast<std::uint64_t>(column);
    }

    double cellDegrees_;
    std::int64_t rows_;
    std::int64_t columns_;
    std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> cells_;
    std::vector<std::uint32_t> entries_;  // the entries in cells, in insertion order
    std::vector<std::uint32_t> outside_;
};

}  // namespace engine

#include "engine/geodata/GeoSpatialIndex.inl"
