#include "engine/geodata/managers/GeoColumn.hpp"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "engine/foundation/util/KZJUtil.hpp"
#include "engine/geodata/managers/GeoZArray.hpp"

namespace engine {

namespace {
constexpr std::uint32_t kFirstMemberLevel = 2;
/// Members of a column looked at in the fine grid's cells before the grids by level take
/// over (a crowd far denser than the grid's cells).
constexpr int kMaxNeighbourVisits = 64;
}  // namespace

double GeoColumn::reachKm(std::uint32_t spacing, std::uint32_t level) {
    const double pixelsPerKm = KZJUtil::kmPerPixel(256.0f * static_cast<float>(KZJUtil::pow2(level)));
    return spacing / pixelsPerKm * 1.001 + 1e-6;
}

GeoColumn::GeoColumn(const std::shared_ptr<GeoObject>& top, GeoZArray& zArray, std::uint32_t spacing,
                     GeoNeighbourGrid* neighbours, std::uint32_t id, bool placesInLevelTable)
    : zArray_(zArray),
      spacing_(std::max(spacing, top->minPixelDistanceBetweenObjects())),
      neighbours_(zArray.maxZoom() <= 16 ? neighbours : nullptr),
      id_(id),
      placesInLevelTable_(placesInLevelTable) {
    objects_.reserve(200 / std::max(zArray.maxZoom(), 1u));
    for (std::uint32_t level = 0; level < reach_.size(); ++level) {
        reach_[level] = reachKm(spacing_, level);
        // The distance at which a member of the column's spacing stops holding a newcomer
        // back at this level, widened both ways beyond what the float arithmetic of the
        // measure and of the unit vectors can move.
        const double km = spacing_ / double(KZJUtil::kmPerPixel(256.0f * static_cast<float>(KZJUtil::pow2(level))));
        const double held = std::max(0.0, GeoUnitVector::chordOfKm(km * (1 - 1e-4)) - 2e-6);
        const double clear = GeoUnitVector::chordOfKm(km * (1 + 1e-4)) + 2e-6;
        heldBelow_[level] = static_cast<float>(held * held);
        clearAbove_[level] = static_cast<float>(clear * clear);
    }
    if (neighbours_) {
        const double cellKm = neighbours_->cellKm();
        while (firstDeepLevel_ > kFirstMemberLevel && reach_[firstDeepLevel_ - 1] <= cellKm) --firstDeepLevel_;
        deepLevelsIndexed_ = firstDeepLevel_ > 16;
    }
    top->setZ(1);
    top_ = top;
    objects_.push_back(top.get());
    index(0, GeoUnitVector::of(top->geoY(), top->geoX()));
    if (placesInLevelTable_) zArray_.addGeoObject(top);
}

void GeoColumn::index(std::uint32_t member, const GeoUnitVector& unit) {
    GeoObject& object = *objects_[member];
    units_.push_back(unit);
    const std::uint32_t level = std::clamp(object.Z(), kFirstMemberLevel, 16u);
    if (neighbours_ && !neighbours_->insert(object, unit, id_)) outsideNeighbours_.push_back(member);
    if (level >= firstDeepLevel_ && !deepLevelsIndexed_) return;
    auto& grid = levels_[level];
    if (!grid) grid.emplace(reach_[level]);
    grid->insert(object.geoY(), object.geoX(), member);
}

void GeoColumn::indexDeepLevels() {
    deepLevelsIndexed_ = true;
    for (std::uint32_t member = 0; member < objects_.size(); ++member) {
        const GeoObject& object = *objects_[member];
        const std::uint32_t level = std::clamp(object.Z(), kFirstMemberLevel, 16u);
        if (level < firstDeepLevel_) continue;
        auto& grid = levels_[level];
        if (!grid) grid.emplace(reach_[level]);
        grid->insert(object.geoY(), object.geoX(), member);
    }
}

template <typename Measure>
bool GeoColumn::screen(GeoObject& object, float chord, std::uint32_t memberLevel, std::uint32_t memberSpacing,
                       const GeoObject& member, Measure& measure) {
    if (memberSpacing != spacing_) return measure(member);
    // The levels tried on the chord as the measure tries them on the distance; only a chord
    // too close to a level's edge to call is measured.
    const std::uint32_t last = zArray_.maxZoom();
    for (;;) {
        const std::uint32_t level = std::max(object.Z(), memberLevel);
        if (chord >= clearAbove_[level]) return true;
        if (!(chord < heldBelow_[level])) return measure(member);  // also a chord of a position out of range
        if (object.Z() >= last) return false;
        object.setZ(object.Z() + 1);
    }
}

template <typename Measure>
bool GeoColumn::settleFromNeighbours(GeoObject& object, const GeoUnitVector& unit, Measure& measure, double& searched) {
    const std::uint32_t last = zArray_.maxZoom();
    for (std::uint32_t member : outsideNeighbours_)
        if (!measure(*objects_[member])) return true;
    int visits = 0;
    searched = neighbours_->visitAround(
        object.geoY(), object.geoX(),
        [&](const GeoNeighbourGrid::Member& member) {
            if (member.column != id_) return true;
            if (object.Z() >= last || ++visits > kMaxNeighbourVisits) return false;
            return screen(object, unit.squaredChordTo(member.unit), member.level, member.spacing, *member.object,
                          measure);
        },
        // The newcomer's own cell may settle it already.
        [&](double km) { return object.Z() >= last || km >= reach_[object.Z()]; });
    // Members beyond the searched distance can no longer hold the newcomer back once it is
    // farther than their reach at its level.
    return object.Z() >= last || searched >= reach_[object.Z()];
}

void GeoColumn::addGeoObject(const std::shared_ptr<GeoObject>& object) {
    addGeoObject(object, GeoUnitVector::of(object->geoY(), object->geoX()));
}

void GeoColumn::addGeoObject(const std::shared_ptr<GeoObject>& object, const GeoUnitVector& unit) {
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
            const GeoObject& member = *objects_[entry.id];
            if (measureAll_ || !neighbours_) return measure(member);
            return screen(*object, unit.squaredChordTo(units_[entry.id]), member.Z(),
                          member.minPixelDistanceBetweenObjects(), member, measure);
        };
        double searched = 0;  // every member nearer than this was measured
        if (measureAll_) {
            for (std::uint32_t i = 0; i < objects_.size() && measure(*objects_[i]); ++i) {
            }
        } else if (!neighbours_ || !settleFromNeighbours(*object, unit, measure, searched)) {
            // The deepest levels first: a close member there lifts the newcomer at once, and
            // the members of the levels below it then matter only within the reach at the
            // newcomer's level, a smaller circle.
            for (std::uint32_t level = 16; level >= kFirstMemberLevel; --level) {
                const double radius = reach_[std::max(object->Z(), level)];
                if (radius <= searched) continue;
                if (level >= firstDeepLevel_ && !deepLevelsIndexed_) indexDeepLevels();
                if (!levels_[level]) continue;
                gridLevel = level;
                if (!levels_[level]->query(object->geoY(), object->geoX(), radius, consider)) break;
            }
        }
        objects_.push_back(object.get());
        index(static_cast<std::uint32_t>(objects_.size() - 1), unit);
    }
    if (placesInLevelTable_) zArray_.addGeoObject(object);
}

}  // namespace engine
