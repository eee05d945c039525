/*
 * Sorts points into the cells of a latitude/longitude grid, so a search has to look at nearby
 * cells only. An insertion turns the point into a row and column, packs both into one key and
 * probes a hash table for the cell, whose entries form a chain through next_. The constructor
 * fixes the grid for good, as stored keys mean nothing under another cell size.
 */
#include "engine/geodata/managers/GeoSpatialIndex.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

GeoSpatialIndex::GeoSpatialIndex(double radiusKm) {
    // Cells twice the radius across, so a query touches two cells a side on average, and no
    // finer than a thousandth of a degree, so the grid's numbers stay small for the tiny radii
    // of the deepest levels. The columns divide the circle exactly, so a query across the
    // date line wraps cleanly.
    columns_ = static_cast<std::int64_t>(std::ceil(360.0 / std::clamp(2 * radiusKm / 111.19, 1e-3, 90.0)));
    // A radius of 111.19 km gives cells of 2 degrees: 180 columns and 91 rows. The extra row takes
    // latitude 90, which falls at row 90.
    cellDegrees_ = 360.0 / static_cast<double>(columns_);
    rows_ = static_cast<std::int64_t>(std::ceil(180.0 / cellDegrees_)) + 1;
}

namespace {

// The row sits in the key's high 32 bits, and the table's mask reads low bits only. Without this
// mixing, cells of one column would all start probing at the same slot.
std::uint64_t mix(std::uint64_t key) {
    key ^= key >> 33;
    key *= 0xff51afd7ed558ccdULL;
    key ^= key >> 33;
    key *= 0xc4ceb9fe1a85ec53ULL;
    return key ^ (key >> 33);
}

}  // namespace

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
    // The second addition and remainder bring a negative column back into range. With 180 columns,
    // -1 becomes 179, and longitude 180 gives 180, which wraps to 0, the column of -180.
    return ((c % columns_) + columns_) % columns_;
}

void GeoSpatialIndex::insert(float latitude, float longitude, std::uint32_t entry) {
    const Entry item{entry, latitude, longitude};
    if (!isValid(latitude, longitude)) {
        outside_.push_back(item);
        return;
    }
    const std::uint64_t cellKey = key(row(latitude), column(longitude));
    // At most half the slots are ever taken, so a probe always meets a free one and ends. Growing
    // moves the cells, so it must come before the slot is worked out.
    if ((cellCount_ + 1) * 2 > slotKeys_.size()) growTable();
    const std::size_t mask = slotKeys_.size() - 1;
    std::size_t slot = mix(cellKey) & mask;
    while (slotHeads_[slot] != kNone && slotKeys_[slot] != cellKey) slot = (slot + 1) & mask;
    if (slotHeads_[slot] == kNone) {
        slotKeys_[slot] = cellKey;
        ++cellCount_;
    }
    // next_ and entries_ grow together and share their indexes. The new entry points to the cell's
    // former head and then becomes the head itself.
    next_.push_back(slotHeads_[slot]);
    slotHeads_[slot] = static_cast<std::uint32_t>(entries_.size());
    entries_.push_back(item);
}

std::uint32_t GeoSpatialIndex::findCell(std::uint64_t cellKey) const {
    if (slotKeys_.empty()) return kNone;
    const std::size_t mask = slotKeys_.size() - 1;
    for (std::size_t slot = mix(cellKey) & mask;; slot = (slot + 1) & mask) {
        if (slotHeads_[slot] == kNone) return kNone;
        if (slotKeys_[slot] == cellKey) return slotHeads_[slot];
    }
}

// Sizes run 16, 32, 64 and so on, as the mask needs a power of two. Only slots move: the heads are
// indexes into entries_, so the chains stay valid.
void GeoSpatialIndex::growTable() {
    const std::size_t size = std::max<std::size_t>(16, slotKeys_.size() * 2);
    std::vector<std::uint64_t> keys(size);
    std::vector<std::uint32_t> heads(size, kNone);
    const std::size_t mask = size - 1;
    for (std::size_t old = 0; old < slotKeys_.size(); ++old) {
        if (slotHeads_[old] == kNone) continue;
        std::size_t slot = mix(slotKeys_[old]) & mask;
        while (heads[slot] != kNone) slot = (slot + 1) & mask;
        keys[slot] = slotKeys_[old];
        heads[slot] = slotHeads_[old];
    }
    slotKeys_ = std::move(keys);
    slotHeads_ = std::move(heads);
}

}  // namespace engine
