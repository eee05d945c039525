/*
 * Files decluttered objects into one list per zoom level, where level n is kept at index n - 1.
 */
#include "engine/geodata/managers/GeoZArray.hpp"

#include "platform/foundation/Log.hpp"

namespace engine {

GeoZArray::GeoZArray(std::uint32_t maxZoom) : maxZoom_(maxZoom), levels_(maxZoom) {
    // About 200 places are shared among the levels: 20 levels get 10 each. The inner test avoids a
    // division by zero.
    for (auto& level : levels_) level.reserve(200 / (maxZoom ? maxZoom : 1));
}

void GeoZArray::reserve(std::uint32_t level, std::size_t count) {
    if (level >= 1 && level <= maxZoom_) levels_[level - 1].reserve(levels_[level - 1].size() + count);
}

void GeoZArray::addGeoObject(const std::shared_ptr<GeoObject>& object) {
    if (!object || object->Z() < 1 || object->Z() > maxZoom_) {
        platform::log(std::string("-[GeoZArray addGeoObject:] error - incorrect object ") +
                      (object ? object->description() : "(null)") + ", was not added!");
        return;
    }
    levels_[object->Z() - 1].push_back(object);
}

}  // namespace engine
