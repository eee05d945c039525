#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/geodata/objects/GeoObject.hpp"

namespace engine {

/// A position as a point on the unit sphere: the chord between two of them grows with
/// their great-circle distance, so comparing chords against precomputed thresholds screens
/// distances without a trigonometric call per pair.
struct GeoUnitVector {
    float x = 0, y = 0, z = 0;

    /// Not-a-number for a position outside the valid ranges, so every comparison of its
    /// chords fails and nothing is screened out on it.
    static GeoUnitVector of(float latitude, float longitude);
    float squaredChordTo(const GeoUnitVector& other) const {
        const float dx = x - other.x, dy = y - other.y, dz = z - other.z;
        return dx * dx + dy * dy + dz * dz;
    }
    /// The chord of a great-circle distance in kilometres on the objects' sphere.
    static double chordOfKm(double km);
};

/// One fine grid over the positions of the members a column will place: in a crowd the few
/// members in the cells around a newcomer settle its level, so most newcomers look at nine
/// cells instead of searching a grid per level. The positions
/// are known before the first member arrives, so every cell has its stretch of one array
/// reserved and the cells of a row lie side by side: a search reads three short runs.
///
/// Positions outside the valid ranges, or outside the area the grid was made for, are
/// refused (the caller measures those always).
class GeoNeighbourGrid {
public:
    struct Member {
        GeoUnitVector unit;
        std::uint32_t column;
        std::uint32_t level;    // the member's Z
        std::uint32_t spacing;  // its `minPixelDistanceBetweenObjects`
        GeoObject* object;
    };

    /// Sized for the objects' valid positions: about two objects a cell.
    explicit GeoNeighbourGrid(const std::vector<const GeoObject*>& objects);

    /// False when the position is not in the grid, or its cell is full (the member is not
    /// kept).
    bool insert(GeoObject& object, const GeoUnitVector& unit, std::uint32_t column);

    /// Calls `visit(const Member&)` for the members of the point's cell and of the eight
    /// around it, its own cell first, until `visit` answers false. Answers the kilometres
    /// within which every member of the grid was visited (a lower bound, with margins for
    /// the float arithmetic of the distances); 0 when stopped or the point is not in the grid.
    /// After its own cell, `enough(kilometres)` may end the search there.
    template <typename Visit, typename Enough>
    double visitAround(float latitude, float longitude, Visit&& visit, Enough&& enough) const;
    /// The kilometres a search that was not stopped covers at least, wherever the point
    /// lies (away from the date line, where the cells do not wrap).
    double cellKm() const;

    /// Asks the processor to fetch what a search around the point will read: the cells'
    /// slots, then (once those are in) the members. The decluttering walks its objects in
    /// an order that jumps across the map, and these fetches are most of a search's time.
    void prefetchCells(float latitude, float longitude) const;
    void prefetchMembers(float latitude, float longitude) const;

private:
    bool cellOf(float latitude, float longitude, std::int64_t& row, std::int64_t& column) const;
    double searchedKm(double latitude, double longitude, std::int64_t row, std::int64_t column,
                      std::int64_t ring) const;

    double south_ = 0, west_ = 0;
    double cellHeight_ = 1, cellWidth_ = 1;  // degrees
    double widestCosine_ = 1;                // the cosine of the latitude farthest from the equator
    std::int64_t rows_ = 0, columns_ = 0;
    struct Cell {
        std::uint32_t start;   // the cell's first slot in `members_`
        std::uint32_t filled;  // the members it holds
    };
    std::vector<Cell> cells_;            // and one past the last, whose start is the end of `members_`
    std::unique_ptr<Member[]> members_;  // written before read, so never cleared first
};

template <typename Visit, typename Enough>
double GeoNeighbourGrid::visitAround(float latitude, float longitude, Visit&& visit, Enough&& enough) const {
    std::int64_t row = 0, column = 0;
    if (!cellOf(latitude, longitude, row, column)) return 0;
    const auto visitCell = [&](std::int64_t r, std::int64_t c) {
        if (r < 0 || c < 0 || r >= rows_ || c >= columns_) return true;
        const Cell& cell = cells_[static_cast<std::size_t>(r * columns_ + c)];
        const Member* member = members_.get() + cell.start;
        for (const Member* end = member + cell.filled; member != end; ++member)
            if (!visit(*member)) return false;
        return true;
    };
    if (!visitCell(row, column)) return 0;
    if (const double own = searchedKm(latitude, longitude, row, column, 0); enough(own)) return own;
    for (std::int64_t r = row - 1; r <= row + 1; ++r)
        for (std::int64_t c = column - 1; c <= column + 1; ++c)
            if ((r != row || c != column) && !visitCell(r, c)) return 0;
    return searchedKm(latitude, longitude, row, column, 1);
}

}  // namespace engine
