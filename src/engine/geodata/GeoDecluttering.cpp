#include "engine/geodata/GeoDecluttering.hpp"

#include <algorithm>
#include <mutex>

#include "engine/connectivity/KZJConnectionManager.hpp"

namespace engine {

GeoDecluttering::GeoDecluttering() = default;

void GeoDecluttering::declutter() {
    std::lock_guard lock(objectsMutex_);
    spacing_ = GeoObject::kDefaultMinPixelDistance;
    for (const auto& object : geoObjects_)
        if (object) spacing_ = std::max(spacing_, object->minPixelDistanceBetweenObjects());
    if (!tops_) tops_.emplace(GeoColumn::reachKm(spacing_, 1));
    for (const auto& object : geoObjects_) {
        if (!object) continue;
        if (GeoColumn* column = findColumnForGeoObject(*object))
            column->addGeoObject(object);
        else
            addColumnWithTopGeoObject(object);
    }
}

GeoColumn* GeoDecluttering::findColumnForGeoObject(GeoObject& object) {
    object.setZ(1);
    const auto closeEnough = [&](std::uint32_t index) {
        return object.pixelDistanceToObject(*columns_[index]->top()) <
               static_cast<std::int32_t>(object.minPixelDistanceBetweenObjects());
    };
    std::optional<std::uint32_t> first;
    if (tops_ && object.minPixelDistanceBetweenObjects() <= spacing_) {
        tops_->query(object.geoY(), object.geoX(), GeoColumn::reachKm(spacing_, 1),
                     [&](const GeoSpatialIndex::Entry& entry) {
                         if ((!first || entry.id < *first) && closeEnough(entry.id)) first = entry.id;
                         return true;
                     });
    } else {
        for (std::uint32_t i = 0; i < columns_.size() && !first; ++i)
            if (closeEnough(i)) first = i;
    }
    return first ? columns_[*first].get() : nullptr;
}

void GeoDecluttering::addColumnWithTopGeoObject(const std::shared_ptr<GeoObject>& object) {
    columns_.push_back(std::make_unique<GeoColumn>(object, zArray_, spacing_));
    if (!tops_) tops_.emplace(GeoColumn::reachKm(spacing_, 1));
    tops_->insert(object->geoY(), object->geoX(), static_cast<std::uint32_t>(columns_.size() - 1));
}

std::optional<GeoObjectList> GeoDecluttering::getGeoObjectsForZLevel(unsigned z) {
    if (KZJConnectionManager::sharedConnectionManager().isOfflineMode()) return std::nullopt;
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
