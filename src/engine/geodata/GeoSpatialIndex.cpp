#include "engine/geodata/GeoSpatialIndex.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

GeoSpatialIndex::GeoSpatialIndex(double radiusKm) {
    // Cells twice the radius across, so a query touches two cells a side on average, and no
    // finer than a thousandth of a degree, so the grid's numbers stay small for the tiny radii
    // of the deepest levels. The columns divide the circle exactly, so a query across the
    // date line wraps cleanly.
    columns_ = static_cast<std::int64_t>(std::ceil(360.0 / std::clamp(2 * radiusKm / 111.19, 1e-3, 90.0)));
    cellDegrees_ = 360.0 / static_cast<double>(columns_);
    rows_ = static_cast<std::int64_t>(std::ceil(180.0 / cellDegrees_)) + 1;
}

bool GeoSpatialIndex::isValid(float latitude, float longitude) {
    return std::isfinite(latitude) && std::isfinite(longitude) && std::fabs(latitude) <= 90.0f &&
           std::fabs(longitude) <= 180.0f;
}

std::int64_t GeoSpatialIndex::row(double latitude) const {
    return std::clamp(static_cast<std::int64_t>(std::floor((latitude + 90.0) / cellDegrees_)), std::int64_t{0},
                      rows_ - 1);
}

std::int64_t GeoSpatialIndex::column(double longitude) const {
    const auto c = static_cast<std::int64_t>(std::floor((longitude + 180.0) / cellDegrees_));
    return ((c % columns_) + columns_) % columns_;
}

void GeoSpatialIndex::insert(float latitude, float longitude, std::uint32_t entry) {
    if (!isValid(latitude, longitude)) {
        outside_.push_back(entry);
        return;
    }
    cells_[key(row(latitude), column(longitude))].push_back(entry);
    entries_.push_back(entry);
}

}  // namespace engine
