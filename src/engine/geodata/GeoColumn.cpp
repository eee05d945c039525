#include "engine/geodata/GeoColumn.hpp"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "engine/geodata/GeoZArray.hpp"
#include "engine/services/KZJUtil.hpp"

namespace engine {

namespace {
constexpr std::uint32_t kFirstMemberLevel = 2;
}

double GeoColumn::reachKm(std::uint32_t spacing, std::uint32_t level) {
    const double pixelsPerKm = KZJUtil::kmPerPixel(256.0f * static_cast<float>(KZJUtil::pow2(level)));
    return spacing / pixelsPerKm * 1.001 + 1e-6;
}

GeoColumn::GeoColumn(const std::shared_ptr<GeoObject>& top, GeoZArray& zArray, std::uint32_t spacing)
    : zArray_(zArray), spacing_(std::max(spacing, top->minPixelDistanceBetweenObjects())) {
    objects_.reserve(200 / std::max(zArray.maxZoom(), 1u));
    for (std::uint32_t level = 0; level < reach_.size(); ++level) reach_[level] = reachKm(spacing_, level);
    top->setZ(1);
    objects_.push_back(top);
    index(0);
    zArray_.addGeoObject(top);
}

void GeoColumn::index(std::uint32_t member) {
    const GeoObject& object = *objects_[member];
    const std::uint32_t level = std::clamp(object.Z(), kFirstMemberLevel, 16u);
    auto& grid = levels_[level];
    if (!grid) grid.emplace(reach_[level]);
    grid->insert(object.geoY(), object.geoX(), member);
}

void GeoColumn::addGeoObject(const std::shared_ptr<GeoObject>& object) {
    object->setZ(kFirstMemberLevel);
    {
        std::lock_guard lock(objectsMutex_);
        if (object->minPixelDistanceBetweenObjects() > spacing_) measureAll_ = true;
        // Each member holds the newcomer back up to a level of its own, whatever the order
        // they are met in, so members are taken as the grids give them, and the search ends
        // once the newcomer is at the last level.
        const double latitude = object->geoY();
        const auto measure = [&](const GeoObject& member) {
            // The distance once; the levels are then tried on it as `pixelDistanceToObject` would.
            const auto spacing = static_cast<std::int32_t>(member.minPixelDistanceBetweenObjects());
            const float km = object->distanceToObject(member);
            while (GeoObject::pixelsAtLevel(km, std::max(object->Z(), member.Z())) < spacing &&
                   object->Z() < zArray_.maxZoom())
                object->setZ(object->Z() + 1);
            return object->Z() < zArray_.maxZoom();
        };
        // A member farther in latitude alone than the reach at the level the two would be
        // measured at cannot hold the newcomer back: it is passed over on the index's copy of
        // its position, without reaching for the object.
        std::uint32_t gridLevel = kFirstMemberLevel;  // the level of the grid being searched
        const auto consider = [&](const GeoSpatialIndex::Entry& entry) {
            if (std::fabs(latitude - entry.latitude) * 111.19 > reach_[std::max(object->Z(), gridLevel)]) return true;
            return measure(*objects_[entry.id]);
        };
        if (measureAll_) {
            for (std::uint32_t i = 0; i < objects_.size() && measure(*objects_[i]); ++i) {
            }
        } else {
            // The deepest levels first: a close member there lifts the newcomer at once, and
            // the members of the levels below it then matter only within the reach at the
            // newcomer's level, a smaller circle.
            for (std::uint32_t level = 16; level >= kFirstMemberLevel; --level) {
                if (!levels_[level]) continue;
                const double radius = reach_[std::max(object->Z(), level)];
                gridLevel = level;
                if (!levels_[level]->query(object->geoY(), object->geoX(), radius, consider)) break;
            }
        }
        objects_.push_back(object);
        index(static_cast<std::uint32_t>(objects_.size() - 1));
    }
    zArray_.addGeoObject(object);
}

}  // namespace engine
