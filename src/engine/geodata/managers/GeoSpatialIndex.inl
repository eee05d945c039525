#pragma once

#include <algorithm>
#include <cmath>

namespace engine {

template <typename Visit>
bool GeoSpatialIndex::query(float latitude, float longitude, double radiusKm, Visit&& visit) const {
    for (const Entry& entry : outside_)
        if (!visit(entry)) return false;
    if (entries_.empty()) return true;
    if (!isValid(latitude, longitude)) {
        return visitAll(visit);
    }
    constexpr double kKmPerDegree = 111.19;  // a little under the sphere's, so ranges err wide
    const double latitudeSpan = radiusKm / kKmPerDegree;
    const double south = latitude - latitudeSpan, north = latitude + latitudeSpan;
    const double widestCosine = std::cos(std::min(std::max(std::fabs(south), std::fabs(north)), 90.0) * M_PI / 180.0);
    const double longitudeSpan = widestCosine > 1e-9 ? latitudeSpan / widestCosine : 360.0;
    const std::int64_t firstRow = row(std::max(south, -90.0)), lastRow = row(std::min(north, 90.0));
    std::int64_t firstColumn = 0, lastColumn = columns_ - 1;
    if (longitudeSpan < 180.0) {
        firstColumn = static_cast<std::int64_t>(std::floor((longitude - longitudeSpan + 180.0) / cellDegrees_));
        lastColumn = static_cast<std::int64_t>(std::floor((longitude + longitudeSpan + 180.0) / cellDegrees_));
        lastColumn = std::min(lastColumn, firstColumn + columns_ - 1);
    }
    const std::int64_t cellCount = (lastRow - firstRow + 1) * (lastColumn - firstColumn + 1);
    if (cellCount > static_cast<std::int64_t>(cellCount_) ||
        static_cast<std::int64_t>(entries_.size()) <= 2 * cellCount) {
        // Fewer occupied cells, or hardly more entries, than cells in range: visiting the
        // entries costs less than looking the cells up.
        return visitAll(visit);
    }
    for (std::int64_t r = firstRow; r <= lastRow; ++r) {
        for (std::int64_t c = firstColumn; c <= lastColumn; ++c) {
            const std::int64_t wrapped = ((c % columns_) + columns_) % columns_;
            for (std::uint32_t e = findCell(key(r, wrapped)); e != kNone; e = next_[e])
                if (!visit(entries_[e])) return false;
        }
    }
    return true;
}

template <typename Visit>
bool GeoSpatialIndex::visitAll(Visit& visit) const {
    for (const Entry& entry : entries_)
        if (!visit(entry)) return false;
    return true;
}

}  // namespace engine
