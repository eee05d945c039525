// The traffic service's incidents reply through the incidents reader, every incident's
// texts and callout cell, and the reply's numbers through the date-line split and the
// polygon hit test of the area drawers.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "QuietLog.hpp"
#include "engine/foundation/layers/KZJOverlay.hpp"
#include "engine/geodata/drawing/GeoAreasDrawer.hpp"
#include "engine/geodata/families/GeoTrafficIncidentsObject.hpp"
#include "engine/geodata/managers/GeoTrafficIncidentsObjectManager.hpp"
#include "platform/map/MapView.hpp"
#include "platform/ui/Geometry.hpp"

namespace {

volatile std::size_t sink = 0;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::size_t total = 0;
    auto overlay = std::make_shared<engine::KZJOverlay>();
    overlay->setOverlayID(17);
    auto incidents = engine::KZJGeoObjectManager::create<engine::GeoTrafficIncidentsObjectManager>(overlay);
    total += incidents->parseData(bytes).ok();
    engine::GeoPolylineDrawer::PointList points;
    for (const auto& object : incidents->geoObjects()) {
        auto cell = object->createCalloutViewCell({});
        total += object->size() + (cell ? cell->subviews().size() : 0);
        points.push_back({object->geoY(), object->geoX()});
    }
    // Raw doubles of the input as a point list: hostile longitudes for the split and hit test.
    for (std::size_t at = 0; at + 2 * sizeof(double) <= size && points.size() < 64; at += 2 * sizeof(double)) {
        double latitude = 0, longitude = 0;
        std::memcpy(&latitude, data + at, sizeof latitude);
        std::memcpy(&longitude, data + at + sizeof latitude, sizeof longitude);
        points.push_back({latitude, longitude});
    }
    for (bool delim : {true, false})
        for (const auto& list : engine::GeoPolylineDrawer::splitArray(points, 180, delim)) total += list.size();
    auto map = std::make_shared<platform::map::MapView>(platform::ui::Rect{0, 0, 320, 480});
    engine::GeoAreasDrawer drawer;
    total += drawer.doesPolygonWithArray(points, *map, {160, 240});
    sink = total;
    return 0;
}
