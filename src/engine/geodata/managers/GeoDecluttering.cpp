#include "engine/geodata/managers/GeoDecluttering.hpp"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/foundation/util/KZJUtil.hpp"
#include "platform/foundation/WorkerPool.hpp"

namespace engine {

GeoDecluttering::GeoDecluttering() = default;

namespace {

/// Loads at least this large are decluttered on several threads.
constexpr std::size_t kParallelObjects = 2048;
constexpr unsigned kMaxWorkers = 4;
/// The positions' unit vectors are worked out in runs of this many objects.
constexpr std::size_t kUnitsPerRun = 4096;

unsigned workersFor(std::size_t objects, std::size_t tasks) {
    if (objects < kParallelObjects) return 1;
    return std::min<unsigned>({std::max(std::thread::hardware_concurrency(), 1u), kMaxWorkers,
                               static_cast<unsigned>(std::min<std::size_t>(tasks, kMaxWorkers))});
}

}  // namespace

void GeoDecluttering::declutter() {
    std::lock_guard lock(objectsMutex_);
    spacing_ = GeoObject::kDefaultMinPixelDistance;
    for (const auto& object : geoObjects_)
        if (object) spacing_ = std::max(spacing_, object->minPixelDistanceBetweenObjects());
    if (!tops_) tops_.emplace(GeoColumn::reachKm(spacing_, 1));
    const double topReach = GeoUnitVector::chordOfKm(GeoColumn::reachKm(spacing_, 1)) + 2e-6;
    topClearAbove_ = static_cast<float>(topReach * topReach);
    const double topKm = spacing_ / double(KZJUtil::kmPerPixel(256.0f * static_cast<float>(KZJUtil::pow2(1))));
    const double held = std::max(0.0, GeoUnitVector::chordOfKm(topKm * (1 - 1e-4)) - 2e-6);
    topHeldBelow_ = static_cast<float>(held * held);
    if (columns_.empty() && topObjects_.empty()) {
        declutterTogether();
        return;
    }
    // Columns made before (one by one, by a caller) take the rest one by one.
    for (const auto& object : geoObjects_) {
        if (!object) continue;
        if (GeoColumn* column = findColumnForGeoObject(*object))
            column->addGeoObject(object);
        else
            addColumnWithTopGeoObject(object);
    }
}

void GeoDecluttering::declutterTogether() {
    const std::size_t count = geoObjects_.size();
    // The unit vectors (two sines and cosines an object) side by side, in runs.
    std::vector<GeoUnitVector> units(count);
    std::atomic<std::size_t> nextRun{0};
    platform::WorkerPool::shared().runAlongside(workersFor(count, (count + kUnitsPerRun - 1) / kUnitsPerRun), [&] {
        for (std::size_t start; (start = nextRun.fetch_add(kUnitsPerRun)) < count;)
            for (std::size_t i = start; i < std::min(count, start + kUnitsPerRun); ++i)
                if (const auto& object = geoObjects_[i]) units[i] = GeoUnitVector::of(object->geoY(), object->geoX());
    });

    // The objects lie apart in memory, and each pass over them reads every one: the pass
    // asks for the one sixteen ahead (with its reference count, which a copy writes).
    const auto fetchAhead = [&](std::size_t i) {
        if (i + 16 >= count) return;
        if (const GeoObject* ahead = geoObjects_[i + 16].get()) {
            __builtin_prefetch(ahead);
            __builtin_prefetch(reinterpret_cast<const char*>(ahead) - 16);
        }
    };

    std::vector<std::vector<std::uint32_t>> members;  // by column: indexes into geoObjects_, the top first
    for (std::size_t i = 0; i < count; ++i) {
        fetchAhead(i);
        const auto& object = geoObjects_[i];
        if (!object) continue;
        std::optional<std::uint32_t> column = findTop(*object, units[i]);
        if (!column) {
            column = addTop(object, units[i]);
            members.emplace_back();
        }
        members[*column].push_back(static_cast<std::uint32_t>(i));
    }

    // Each column, its grid first, on the next free worker, the largest columns first: a
    // column's grid and members are its own, so the columns do not wait for each other.
    grids_.resize(members.size());
    columns_.resize(members.size());
    const auto declutterColumn = [&](std::uint32_t c) {
        const auto& list = members[c];
        std::vector<const GeoObject*> positions;
        positions.reserve(list.size());
        for (std::uint32_t i : list) positions.push_back(geoObjects_[i].get());
        grids_[c] = std::make_unique<GeoNeighbourGrid>(positions);
        columns_[c] = std::make_unique<GeoColumn>(topObjects_[c], zArray_, spacing_, grids_[c].get(), c, false);
        GeoColumn& column = *columns_[c];
        column.reserve(list.size());
        const GeoNeighbourGrid& grid = *grids_[c];
        // The members jump across the column's area, so what the next ones will read is
        // fetched ahead: an object eight ahead, the cells of one four ahead, the members of
        // one two ahead.
        const auto ahead = [&](std::size_t k, std::size_t by) -> const GeoObject* {
            return k + by < list.size() ? geoObjects_[list[k + by]].get() : nullptr;
        };
        for (std::size_t k = 1; k < list.size(); ++k) {
            if (const GeoObject* far = ahead(k, 8)) __builtin_prefetch(far);
            if (const GeoObject* next = ahead(k, 4)) grid.prefetchCells(next->geoY(), next->geoX());
            if (const GeoObject* next = ahead(k, 2)) grid.prefetchMembers(next->geoY(), next->geoX());
            column.addGeoObject(geoObjects_[list[k]], units[list[k]]);
        }
    };
    std::vector<std::uint32_t> order(members.size());
    for (std::uint32_t c = 0; c < order.size(); ++c) order[c] = c;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return members[a].size() > members[b].size(); });
    std::atomic<std::size_t> next{0};
    platform::WorkerPool::shared().runAlongside(workersFor(count, order.size()), [&] {
        for (std::size_t k; (k = next++) < order.size();) declutterColumn(order[k]);
    });

    // The level table in the order one by one would have filled it: the objects' own.
    std::vector<std::size_t> perLevel(kMaxZoom + 2, 0);
    for (std::size_t i = 0; i < count; ++i) {
        fetchAhead(i);
        if (const auto& object = geoObjects_[i]) ++perLevel[std::min<std::uint32_t>(object->Z(), kMaxZoom + 1)];
    }
    for (std::uint32_t level = 1; level <= kMaxZoom; ++level) zArray_.reserve(level, perLevel[level]);
    for (std::size_t i = 0; i < count; ++i) {
        fetchAhead(i);
        if (const auto& object = geoObjects_[i]) zArray_.addGeoObject(object);
    }
}

GeoColumn* GeoDecluttering::findColumnForGeoObject(GeoObject& object) {
    const auto column = findTop(object, GeoUnitVector::of(object.geoY(), object.geoX()));
    return column && *column < columns_.size() ? columns_[*column].get() : nullptr;
}

std::optional<std::uint32_t> GeoDecluttering::findTop(GeoObject& object, const GeoUnitVector& unit) {
    object.setZ(1);
    const auto closeEnough = [&](std::uint32_t index) {
        return object.pixelDistanceToObject(*topObjects_[index]) <
               static_cast<std::int32_t>(object.minPixelDistanceBetweenObjects());
    };
    std::optional<std::uint32_t> first;
    if (tops_ && object.minPixelDistanceBetweenObjects() <= spacing_) {
        // A top whose chord alone puts it beyond the widest reach is passed over unmeasured.
        const bool screened = topClearAbove_ > 0;
        const bool commonSpacing = object.minPixelDistanceBetweenObjects() == spacing_;
        tops_->query(object.geoY(), object.geoX(), GeoColumn::reachKm(spacing_, 1),
                     [&](const GeoSpatialIndex::Entry& entry) {
                         if (first && entry.id > *first) return true;
                         const float chord = unit.squaredChordTo(topUnits_[entry.id]);
                         if (screened && chord >= topClearAbove_) return true;
                         if ((screened && commonSpacing && chord < topHeldBelow_) || closeEnough(entry.id))
                             first = entry.id;
                         return true;
                     });
    } else {
        for (std::uint32_t i = 0; i < topObjects_.size() && !first; ++i)
            if (closeEnough(i)) first = i;
    }
    return first;
}

std::uint32_t GeoDecluttering::addTop(const std::shared_ptr<GeoObject>& object, const GeoUnitVector& unit) {
    const auto id = static_cast<std::uint32_t>(topObjects_.size());
    topObjects_.push_back(object);
    topUnits_.push_back(unit);
    if (!tops_) tops_.emplace(GeoColumn::reachKm(spacing_, 1));
    tops_->insert(object->geoY(), object->geoX(), id);
    return id;
}

void GeoDecluttering::addColumnWithTopGeoObject(const std::shared_ptr<GeoObject>& object) {
    const std::uint32_t id = addTop(object, GeoUnitVector::of(object->geoY(), object->geoX()));
    columns_.push_back(std::make_unique<GeoColumn>(object, zArray_, spacing_, nullptr, id));
}

std::optional<GeoObjectList> GeoDecluttering::getGeoObjectsForZLevel(unsigned z) {
    std::lock_guard lock(objectsMutex_);
    GeoObjectList result;
    result.reserve(std::clamp<std::size_t>(geoObjects_.size() / 2, 1, 200));
    const auto& levels = zArray_.arrayOfZLevels();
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
