// The weather families' readers: hurricanes (with their cone pairing), watches and warnings
// of a kind and of a categorized overlay (with their outlines), storm cells of the storm-cell
// feed, and the storm-cell details document.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "QuietLog.hpp"
#include "engine/foundation/layers/DataProviderConfiguration.hpp"
#include "engine/foundation/layers/KZJOverlay.hpp"
#include "engine/foundation/layers/KZJOverlayCategory.hpp"
#include "engine/foundation/util/KZJConstants.hpp"
#include "engine/geodata/families/VRDNExtentedDetails.hpp"
#include "engine/geodata/managers/GeoWeatherFamilyManagers.hpp"
#include "engine/geodata/objects/KZJAreaObject.hpp"

namespace {

// A volatile store counts as observable, so the compiler can't discard the totals, or the reading
// that yields them, as unused.
volatile std::size_t sink = 0;

// Gives a fresh overlay with nothing set but its ID; callers add a configuration or categories
// before passing it to read().
std::shared_ptr<engine::KZJOverlay> overlay(std::int32_t type) {
    auto o = std::make_shared<engine::KZJOverlay>();
    o->setOverlayID(type);
    return o;
}

template <typename Manager>
std::size_t read(std::shared_ptr<engine::KZJOverlay> o, std::string_view bytes) {
    auto manager = engine::KZJGeoObjectManager::create<Manager>(std::move(o));
    // Twice: a document's leftovers must not disturb the next.
    std::size_t total = manager->parseData(bytes).ok();
    total += manager->parseData(bytes).ok();
    // These are the objects held after the second parse. Asking for descriptions and sizes makes
    // their contents get used, and the cast yields null for an object without an outline.
    for (const auto& object : manager->geoObjects()) {
        total += object->description().size() + object->size();
        if (auto* area = dynamic_cast<engine::KZJAreaObject*>(object.get())) total += area->linePoints().size();
    }
    return total;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::size_t total = read<engine::GeoHurricaneObjectManager>(overlay(7), bytes);
    total += read<engine::GeoVRDNObjectManager>(overlay(27), bytes);

    // Two overlays share ID 10 but differ in setup: this one names a kind through its
    // configuration, the later one has a single default category and no configuration. Both are
    // set up before read() creates the manager from them.
    auto kind = overlay(10);
    auto config = std::make_shared<engine::DataProviderConfiguration>();
    config->parameters()[engine::gDataTypeParamName] = "Severe";
    kind->setDataProviderConfig(config);
    total += read<engine::GeoWatchesAndWarningsObjectManager>(kind, bytes);
    auto categorized = overlay(10);
    categorized->setCategories(std::make_shared<std::vector<std::shared_ptr<engine::KZJOverlayCategory>>>(
        std::vector<std::shared_ptr<engine::KZJOverlayCategory>>{std::make_shared<engine::KZJOverlayCategory>()}));
    total += read<engine::GeoWatchesAndWarningsObjectManager>(categorized, bytes);

    engine::VRDNExtentedDetails details("QZ1", nullptr, "http://fuzz", nullptr);
    // The added 1 keeps a successful parse whose hs() is 0 distinct from a failed one.
    total += details.parseData(bytes) ? static_cast<std::size_t>(details.hs()) + 1 : 0;
    sink = total;
    return 0;
}
