// Aviation feature documents through their families' readers, then everything the drawers
// and callouts derive from what was read: wind barbs of airports and turbulence reports,
// strike images, flight-restriction circles, ocean-track titles, types and label places.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "QuietLog.hpp"
#include "engine/foundation/layers/KZJOverlay.hpp"
#include "engine/geodata/drawing/GeoAviationDrawingStyles.hpp"
#include "engine/geodata/drawing/GeoWindBarbsDrawer.hpp"
#include "engine/geodata/drawing/LightningStrikeDrawer.hpp"
#include "engine/geodata/families/GeoLightningStrikeObject.hpp"
#include "engine/geodata/families/GeoMETARsObject.hpp"
#include "engine/geodata/families/GeoOceanTrackObject.hpp"
#include "engine/geodata/families/GeoTAPSObject.hpp"
#include "engine/geodata/families/GeoTFRsObject.hpp"
#include "engine/geodata/managers/GeoFamilyTable.hpp"
#include "engine/geodata/managers/KZJGeoObjectManager.hpp"
#include "engine/geodata/objects/GeoParsingHelpers.hpp"

namespace {

// A volatile store counts as observable, so the compiler cannot drop the work whose total ends up
// here.
volatile std::size_t sink = 0;

// Counts the strokes of the barb: each pennant and long barb is one, and a short barb adds one
// more. Wind that yields no geometry counts as 0.
std::size_t barb(float direction, std::int32_t knots) {
    auto g = engine::GeoWindBarbsDrawer::geometry(direction, knots, true, {0, 0});
    return g ? g->pennants.size() + g->longBarbs.size() + (g->shortBarb ? 1 : 0) : 0;
}

// Runs what applies to the object and folds each result into one number. The total has no meaning
// of its own; it only ties the calls to a value that is stored.
std::size_t derive(const engine::GeoObject& object) {
    using namespace engine;
    // An overlay as configured with nothing selected: the families read their categories.
    const KZJOverlay configured;
    std::size_t total = object.description().size() + object.size() + (object.isVisible(&configured) ? 1 : 0);
    // The casts are tried one after another without else; a cast that does not match gives null
    // and its branch is skipped, leaving just the common part above.
    if (const auto* metar = dynamic_cast<const GeoMETARsObject*>(&object))
        total += barb(static_cast<float>(metar->windDirDeg()), metar->windKnots());
    if (const auto* report = dynamic_cast<const GeoTAPSObject*>(&object))
        total += barb(report->windDirectionDeg(), truncatedInt(report->windSpeedNMi()));
    if (const auto* strike = dynamic_cast<const GeoLightningStrikeObject*>(&object))
        total += LightningStrikeDrawer::imageName(LightningStrikeDrawer::imageIndexForObject(*strike)).size();
    // The mask keeps the low byte, so a negative radius, which becomes a huge unsigned value in
    // the cast, still adds at most 255: -1 adds 255.
    if (const auto* tfr = dynamic_cast<const GeoTFRsObject*>(&object))
        total += static_cast<std::size_t>(truncatedInt(tfr->radiusInKms())) & 0xff;
    if (const auto* track = dynamic_cast<const GeoOceanTrackObject*>(&object)) {
        total += track->title().size() + static_cast<std::size_t>(track->objectType());
        if (auto label = track->labelLocation()) total += label->latitude > 0;
        OceanTrackDrawingStyle style;
        total += style.colorForObject(track).r > 0;
    }
    return total;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::size_t total = 0;
    for (std::int32_t type : {11, 12, 13, 14, 15, 16, 21, 22, 23, 24}) {
        // A type number without a family is passed over, and the rest of the list still runs.
        const engine::GeoFamily* family = engine::geoFamilyForDataType(type);
        if (!family) continue;
        // Each type gets its own overlay and manager, so objects read for one type are not held by
        // the manager of the next.
        auto overlay = std::make_shared<engine::KZJOverlay>();
        overlay->setOverlayID(type);
        auto manager = family->create(overlay);
        // The outcome adds 0 or 1 and does not end the round: whatever objects the manager holds
        // after a failed parse are still derived from.
        total += manager->parseData(bytes).ok();
        for (const auto& object : manager->geoObjects()) total += derive(*object);
    }
    sink = total;
    return 0;
}
