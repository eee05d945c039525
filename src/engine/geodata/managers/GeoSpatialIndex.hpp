#pragma once

#include <cstdint>
#include <vector>

namespace engine {

/// A grid over latitude and longitude that answers, for a point and a radius in kilometres,
/// a superset of the entries lying within that great-circle distance. Entries are numbers
/// (the caller's indexes); a point outside the valid ranges (or not finite) is kept aside
/// and answered for every query, so no entry is ever missed.
class GeoSpatialIndex {
public:
    /// An entry with its position, so a visitor can pass over far ones without reaching for
    /// the object behind the number.
    struct Entry {
        std::uint32_t id;
        float latitude;
        float longitude;
    };

    /// `radiusKm` is the largest radius the index will be asked about; it sets the cell size.
    explicit GeoSpatialIndex(double radiusKm);

    void insert(float latitude, float longitude, std::uint32_t entry);
    /// Calls `visit(const Entry&)` for every entry that may lie within `radiusKm` (at most the
    /// index's radius) of the point, in no particular order, each once, until `visit`
    /// answers false; false when it was stopped.
    template <typename Visit>
    bool query(float latitude, float longitude, double radiusKm, Visit&& visit) const;
    bool empty() const { return entries_.empty() && outside_.empty(); }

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
    /// The occupied cells, found by key through an open-addressing table (a linear probe
    /// over a power-of-two array) that holds each cell's last entry; the entries of a cell
    /// are chained from there, so placing one allocates nothing of its own.
    static constexpr std::uint32_t kNone = 0xffffffffu;
    std::uint32_t findCell(std::uint64_t key) const;
    void growTable();

    std::vector<std::uint64_t> slotKeys_;
    std::vector<std::uint32_t> slotHeads_;  // the cell's last entry, kNone when the slot is free
    std::size_t cellCount_ = 0;
    std::vector<Entry> entries_;       // the entries in cells, in insertion order
    std::vector<std::uint32_t> next_;  // by entry: the cell's entry before it, kNone at the end
    std::vector<Entry> outside_;
};

}  // namespace engine

#include "engine/geodata/managers/GeoSpatialIndex.inl"
