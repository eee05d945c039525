/*
 * Groups objects that would crowd each other on screen into columns and serves the resulting Z
 * levels to callers. declutter settles the spacing, then takes the objects in list order:
 * findColumn looks for a column whose top is too close, and addColumn starts a new one when there
 * is none. columns_, topUnits_ and the entries of tops_ share one numbering, so they have to grow
 * together. declutter holds objectsMutex_ throughout, and the two readers of the levels take the
 * same lock.
 */
#include "engine/geodata/GeoDecluttering.hpp"

#include <algorithm>
#include <mutex>

#include "engine/connectivity/KZJConnectionManager.hpp"

namespace engine {

GeoDecluttering::GeoDecluttering() = default;

void GeoDecluttering::declutter() {
    std::lock_guard lock(objectsMutex_);
    // The widest spacing is needed before the first column exists, because the search radius and
    // the columns are built from it. Objects asking for 20 and 50 pixels give 50, if the default
    // is smaller.
    spacing_ = GeoObject::kDefaultMinPixelDistance;
    for (const auto& object : geoObjects_)
        if (object) spacing_ = std::max(spacing_, object->minPixelDistanceBetweenObjects());
    if (!tops_) tops_.emplace(GeoColumn::reachKm(spacing_, 1));
    // The small margin makes rounding err towards measuring a top rather than skipping it.
    // Squaring the limit lets findColumn compare squared chords without taking a root.
    const double topReach = GeoUnitVector::chordOfKm(GeoColumn::reachKm(spacing_, 1)) + 2e-6;
    topClearAbove_ = static_cast<float>(topReach * topReach);
    // The fine grid knows only the objects it was sized for, so it serves a decluttering
    // whose columns all start here.
    if (columns_.empty()) neighbours_ = std::make_unique<GeoNeighbourGrid>(geoObjects_);
    // The objects jump across the map, so what the next ones will read is fetched ahead:
    // an object eight ahead, the cells of one four ahead, the members of one two ahead.
    const auto ahead = [&](std::size_t i, std::size_t by) -> const GeoObject* {
        return i + by < geoObjects_.size() ? geoObjects_[i + by].get() : nullptr;
    };
    for (std::size_t i = 0; i < geoObjects_.size(); ++i) {
        const auto& object = geoObjects_[i];
        if (neighbours_) {
            if (const GeoObject* far = ahead(i, 8)) __builtin_prefetch(far);
            if (const GeoObject* next = ahead(i, 4)) neighbours_->prefetchCells(next->geoY(), next->geoX());
            if (const GeoObject* next = ahead(i, 2)) neighbours_->prefetchMembers(next->geoY(), next->geoX());
        }
        if (!object) continue;
        // Computed once and used both for the search and, if a column is added, as its entry in
        // topUnits_.
        const GeoUnitVector unit = GeoUnitVector::of(object->geoY(), object->geoX());
        if (GeoColumn* column = findColumn(*object, unit))
            column->addGeoObject(object, unit);
        else
            addColumn(object, unit);
    }
}

GeoColumn* GeoDecluttering::findColumnForGeoObject(GeoObject& object) {
    return findColumn(object, GeoUnitVector::of(object.geoY(), object.geoX()));
}

// Returns the lowest-numbered column whose top is nearer than the object's own minimum distance,
// or null. The object's Z becomes 1 even when nothing is found.
GeoColumn* GeoDecluttering::findColumn(GeoObject& object, const GeoUnitVector& unit) {
    object.setZ(1);
    const auto closeEnough = [&](std::uint32_t index) {
        // The comparison is strict: with a minimum of 40 pixels, a top at 39 is close enough and
        // one at 40 is not.
        return object.pixelDistanceToObject(*columns_[index]->top()) <
               static_cast<std::int32_t>(object.minPixelDistanceBetweenObjects());
    };
    std::optional<std::uint32_t> first;
    // The index is searched only as far as spacing_ reaches. An object that needs more room could
    // have a close top beyond that radius, so it takes the full scan below.
    if (tops_ && object.minPixelDistanceBetweenObjects() <= spacing_) {
        // A top whose chord alone puts it beyond the widest reach is passed over unmeasured.
        const bool screened = topUnits_.size() == columns_.size() && topClearAbove_ > 0;
        tops_->query(object.geoY(), object.geoX(), GeoColumn::reachKm(spacing_, 1),
                     [&](const GeoSpatialIndex::Entry& entry) {
                         // A hit does not settle the search, since a lower-numbered column may
                         // still turn up. With 5 found, entry 7 is skipped unmeasured, while entry
                         // 2 is measured and can replace it.
                         if (first && entry.id > *first) return true;
                         if (screened && unit.squaredChordTo(topUnits_[entry.id]) >= topClearAbove_) return true;
                         if (closeEnough(entry.id)) first = entry.id;
                         return true;
                     });
    } else {
        // This scan runs in column order, so its first hit is already the lowest and ends the
        // loop.
        for (std::uint32_t i = 0; i < columns_.size() && !first; ++i)
            if (closeEnough(i)) first = i;
    }
    return first ? columns_[*first].get() : nullptr;
}

void GeoDecluttering::addColumnWithTopGeoObject(const std::shared_ptr<GeoObject>& object) {
    addColumn(object, GeoUnitVector::of(object->geoY(), object->geoX()));
}

void GeoDecluttering::addColumn(const std::shared_ptr<GeoObject>& object, const GeoUnitVector& unit) {
    // Taken before the push, so it equals the new column's position, the same number that tops_
    // receives below.
    const auto id = static_cast<std::uint32_t>(columns_.size());
    columns_.push_back(std::make_unique<GeoColumn>(object, zArray_, spacing_, neighbours_.get(), id));
    topUnits_.push_back(unit);
    if (!tops_) tops_.emplace(GeoColumn::reachKm(spacing_, 1));
    tops_->insert(object->geoY(), object->geoX(), static_cast<std::uint32_t>(columns_.size() - 1));
}

std::optional<GeoObjectList> GeoDecluttering::getGeoObjectsForZLevel(unsigned z) {
    // Offline mode gives no value at all, which a caller can tell apart from an empty list.
    if (KZJConnectionManager::sharedConnectionManager().isOfflineMode()) return std::nullopt;
    std::lock_guard lock(objectsMutex_);
    GeoObjectList result;
    // Only a first guess at the size: 0 objects reserve 1 place, 100 reserve 50 and 1000 reserve
    // 200. The list can still grow past it.
    result.reserve(std::clamp<std::size_t>(geoObjects_.size() / 2, 1, 200));
    const auto& levels = zArray_.arrayOfZLevels();
    // z is a count of levels, not an index: 3 merges levels[0] to levels[2], 0 gives an empty
    // list, and a z beyond the last level gives them all.
    const std::size_t upTo = std::min<std::size_t>(z, levels.size());
    for (std::size_t i = 0; i < upTo; ++i) result.insert(result.end(), levels[i].begin(), levels[i].end());
    return result;
}

std::string GeoDecluttering::description() {
    std::lock_guard lock(objectsMutex_);
    std::string out = "\nBuilt " + std::to_string(columns_.size()) + " columns:\n";
    for (const auto& column : columns_) out += std::to_string(column->objects().size()) + " objects in column\n";
    out += "\nDistributed by " + std::to_string(zArray_.maxZoom()) + " Z levels:\n";
    const auto& levels = zArray_.arrayOfZLevels();
    for (std::size_t i = 0; i < levels.size(); ++i) {
        out += "Z level " + std::to_string(i + 1) + " has " + std::to_string(levels[i].size()) + " geo objects\n";
        for (const auto& object : levels[i]) out += object->description() + "\n";
    }
    return out;
}

}  // namespace engine
