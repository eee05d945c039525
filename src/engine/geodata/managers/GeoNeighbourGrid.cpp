#include "engine/geodata/managers/GeoNeighbourGrid.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/foundation/util/KZJConstants.hpp"

namespace engine {

namespace {

constexpr double kRadiansPerDegree = M_PI / 180.0;
constexpr std::int64_t kMaxSide = 8192;
constexpr std::int64_t kMaxCells = std::int64_t{1} << 22;

bool isValid(float latitude, float longitude) {
    return std::isfinite(latitude) && std::isfinite(longitude) && std::fabs(latitude) <= 90.0f &&
           std::fabs(longitude) <= 180.0f;
}

}  // namespace

GeoUnitVector GeoUnitVector::of(float latitude, float longitude) {
    if (!isValid(latitude, longitude)) {
        const float nan = std::numeric_limits<float>::quiet_NaN();
        return {nan, nan, nan};
    }
    // Single precision is plenty: the screens allow for metres of error.
    constexpr float kRadians = static_cast<float>(kRadiansPerDegree);
    const float phi = latitude * kRadians, lambda = longitude * kRadians;
    const float c = std::cos(phi);
    return {c * std::cos(lambda), c * std::sin(lambda), std::sin(phi)};
}

double GeoUnitVector::chordOfKm(double km) {
    return 2 * std::sin(std::min(km / gEarthRadius, M_PI) / 2);
}

GeoNeighbourGrid::GeoNeighbourGrid(const std::vector<const GeoObject*>& objects) {
    double south = 90, north = -90, west = 180, east = -180;
    std::size_t count = 0;
    for (const GeoObject* object : objects) {
        if (!object) continue;
        const float latitude = object->geoY(), longitude = object->geoX();
        if (!isValid(latitude, longitude)) continue;
        south = std::min(south, double(latitude));
        north = std::max(north, double(latitude));
        west = std::min(west, double(longitude));
        east = std::max(east, double(longitude));
        ++count;
    }
    if (count == 0) return;
    // Cells about square on the ground at the middle latitude, two objects to a cell on
    // average, within a bounded number of cells.
    const double latitudeSpan = std::max(north - south, 1e-6), longitudeSpan = std::max(east - west, 1e-6);
    const double cosine = std::max(std::cos((south + north) / 2 * kRadiansPerDegree), 0.05);
    const double cells = std::max(1.0, double(count) / 2);
    cellHeight_ = std::max(std::sqrt(latitudeSpan * longitudeSpan * cosine / cells), latitudeSpan / kMaxSide);
    cellWidth_ = std::max(cellHeight_ / cosine, longitudeSpan / kMaxSide);
    const auto side = [](double span, double cell) { return static_cast<std::int64_t>(std::floor(span / cell)) + 1; };
    rows_ = side(latitudeSpan, cellHeight_);
    columns_ = side(longitudeSpan, cellWidth_);
    if (rows_ * columns_ > kMaxCells) {
        const double grow = std::sqrt(double(rows_ * columns_) / double(kMaxCells)) * 1.01;
        cellHeight_ *= grow;
        cellWidth_ *= grow;
        rows_ = side(latitudeSpan, cellHeight_);
        columns_ = side(longitudeSpan, cellWidth_);
    }
    south_ = south;
    west_ = west;
    widestCosine_ = std::cos(std::min(std::max(std::fabs(south), std::fabs(north)), 90.0) * kRadiansPerDegree);
    const auto cellCount = static_cast<std::size_t>(rows_ * columns_);
    cells_.assign(cellCount + 1, Cell{0, 0});
    for (const GeoObject* object : objects) {
        std::int64_t r = 0, c = 0;
        if (object && cellOf(object->geoY(), object->geoX(), r, c))
            ++cells_[static_cast<std::size_t>(r * columns_ + c) + 1].start;
    }
    for (std::size_t cell = 0; cell < cellCount; ++cell) cells_[cell + 1].start += cells_[cell].start;
    members_.reset(new Member[cells_.back().start]);
}

bool GeoNeighbourGrid::cellOf(float latitude, float longitude, std::int64_t& row, std::int64_t& column) const {
    if (rows_ == 0 || !isValid(latitude, longitude)) return false;
    // Truncation is the floor here: anything below the grid's edges is refused first.
    const double r = (double(latitude) - south_) / cellHeight_;
    const double c = (double(longitude) - west_) / cellWidth_;
    if (!(r >= 0 && c >= 0 && r < double(rows_) && c < double(columns_))) return false;
    row = static_cast<std::int64_t>(r);
    column = static_cast<std::int64_t>(c);
    return true;
}

bool GeoNeighbourGrid::insert(GeoObject& object, const GeoUnitVector& unit, std::uint32_t column) {
    std::int64_t r = 0, c = 0;
    if (!cellOf(object.geoY(), object.geoX(), r, c)) return false;
    const auto index = static_cast<std::size_t>(r * columns_ + c);
    Cell& cell = cells_[index];
    if (cell.start + cell.filled >= cells_[index + 1].start) return false;
    members_[cell.start + cell.filled++] = {unit, column, object.Z(), object.minPixelDistanceBetweenObjects(), &object};
    return true;
}

void GeoNeighbourGrid::prefetchCells(float latitude, float longitude) const {
    std::int64_t row = 0, column = 0;
    if (!cellOf(latitude, longitude, row, column)) return;
    for (std::int64_t r = std::max<std::int64_t>(row - 1, 0); r <= std::min(row + 1, rows_ - 1); ++r) {
        const Cell* first = &cells_[static_cast<std::size_t>(r * columns_ + std::max<std::int64_t>(column - 1, 0))];
        __builtin_prefetch(first);
        __builtin_prefetch(first + 2);
    }
}

void GeoNeighbourGrid::prefetchMembers(float latitude, float longitude) const {
    std::int64_t row = 0, column = 0;
    if (!cellOf(latitude, longitude, row, column)) return;
    for (std::int64_t r = std::max<std::int64_t>(row - 1, 0); r <= std::min(row + 1, rows_ - 1); ++r) {
        const auto first = static_cast<std::size_t>(r * columns_ + std::max<std::int64_t>(column - 1, 0));
        const auto last = static_cast<std::size_t>(r * columns_ + std::min(column + 1, columns_ - 1));
        const char* begin = reinterpret_cast<const char*>(members_.get() + cells_[first].start);
        const char* end = reinterpret_cast<const char*>(members_.get() + cells_[last].start + cells_[last].filled);
        // A few lines a row: a crowded row is searched with the grids by level anyway.
        for (int line = 0; line < 4 && begin < end; ++line, begin += 64) __builtin_prefetch(begin);
    }
}

double GeoNeighbourGrid::cellKm() const {
    if (rows_ == 0) return 0;
    const double byLatitude = cellHeight_ * kRadiansPerDegree;
    const double byLongitude =
        std::asin(std::min(widestCosine_ * std::sin(std::min(cellWidth_, 90.0) * kRadiansPerDegree), 1.0));
    return std::max(0.0, gEarthRadius * std::min(byLatitude, byLongitude) * (1 - 1e-5) - 0.01);
}

double GeoNeighbourGrid::searchedKm(double latitude, double longitude, std::int64_t row, std::int64_t column,
                                    std::int64_t ring) const {
    // A member outside the nine cells lies beyond their rows (a latitude difference at
    // least the nearer edge's) or beyond their columns: on the circle of longitudes at
    // least the nearer edge away (the edges held within the date line), which on the sphere
    // is at least the distance to that meridian.
    const double south = south_ + double(row - ring) * cellHeight_;
    const double north = south_ + double(row + 1 + ring) * cellHeight_;
    const double west = std::max(west_ + double(column - ring) * cellWidth_, -180.0);
    const double east = std::min(west_ + double(column + 1 + ring) * cellWidth_, 180.0);
    const double latitudeGap = std::max(std::min(latitude - south, north - latitude), 0.0);
    const double longitudeGap = std::clamp(std::min(longitude - west, east - longitude), 0.0, 90.0);
    const double byLatitude = gEarthRadius * latitudeGap * kRadiansPerDegree;
    const double sine = std::cos(latitude * kRadiansPerDegree) * std::sin(longitudeGap * kRadiansPerDegree);
    const double byLongitude = gEarthRadius * std::asin(std::clamp(sine, 0.0, 1.0));
    // The distances are measured from float positions in float arithmetic: a relative and
    // an absolute margin (ten metres) keep the bound below every distance they can give.
    return std::max(0.0, std::min(byLatitude, byLongitude) * (1 - 1e-5) - 0.01);
}

}  // namespace engine
