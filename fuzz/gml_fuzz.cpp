// GML feature documents through the point and area readers of the object managers, every
// object's text and its decluttering, and the style documents' reader; the coordinate lists
// read from a document's bytes beside the tree's parse against those read on one thread.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "QuietLog.hpp"
#include "engine/foundation/layers/DataProviderConfiguration.hpp"
#include "engine/foundation/layers/KZJOverlay.hpp"
#include "engine/geodata/drawing/GeoDrawingStyle.hpp"
#include "engine/geodata/gml/GeoObjectParsingContext.hpp"
#include "engine/geodata/gml/GmlReader.hpp"
#include "engine/geodata/managers/GeoDecluttering.hpp"
#include "engine/geodata/managers/GeoFamilyTable.hpp"
#include "engine/geodata/managers/KZJGeoObjectManager.hpp"
#include "engine/geodata/objects/KZJAreaObject.hpp"

namespace {

volatile std::size_t sink = 0;

// Reads every member's polygon, as the area families do.
class FuzzAreaObject : public engine::KZJAreaObject {
public:
    std::shared_ptr<engine::GeoObject> newInstance() const override { return std::make_shared<FuzzAreaObject>(); }
    void parseXMLElement(const engine::GmlElement& element, engine::GeoObjectParsingContext& context) override {
        KZJAreaObject::parseXMLElement(element, context);
        addAreaPointsFromProperty(element);
    }
};

class FuzzAreaManager : public engine::KZJAreaObjectManager {
public:
    std::shared_ptr<engine::GeoObject> createParserObject() override { return std::make_shared<FuzzAreaObject>(); }

protected:
    friend class engine::KZJGeoObjectManager;
    using KZJAreaObjectManager::KZJAreaObjectManager;
};

std::size_t readAndDeclutter(engine::KZJGeoObjectManager& manager, std::string_view bytes) {
    std::size_t total = manager.parseData(bytes).ok();
    for (const auto& object : manager.geoObjects()) total += object->description().size() + object->size();
    engine::GeoDecluttering decluttering;
    decluttering.setGeoObjects(manager.geoObjects());
    decluttering.declutter();
    total += decluttering.getGeoObjectsForZLevel(16).value_or(engine::GeoObjectList{}).size();
    return total;
}

// Every vertex of every list the members hold, to the bit, and the outcome: read as a large
// document is read (its lists from its bytes beside the tree's parse, then from the tree) when
// `beside`, else on one thread.
std::uint64_t listsDigest(std::string_view bytes, bool beside) {
    engine::GmlReader reader("fuzz", beside ? 0 : engine::GmlReader::kParallelListsDocumentBytes);
    std::uint64_t digest = 1469598103934665603u;
    const auto fold = [&](std::uint64_t value) { digest = (digest ^ value) * 1099511628211u; };
    const auto outcome = reader.read(
        bytes, [](std::string_view) { return true; },
        [&](const engine::GmlElement& member) {
            std::vector<const engine::GmlElement*> pending{&member};
            while (!pending.empty()) {
                const engine::GmlElement* element = pending.back();
                pending.pop_back();
                if (const auto* vertices = element->vertices()) {
                    fold(vertices->size());
                    for (const engine::GmlVertex& vertex : *vertices)
                        fold(std::uint64_t{std::bit_cast<std::uint32_t>(vertex.latitude)} << 32 |
                             std::bit_cast<std::uint32_t>(vertex.longitude));
                }
                for (const engine::GmlElement* child = element->firstChild(); child; child = child->nextSibling())
                    pending.push_back(child);
            }
        });
    fold(static_cast<std::uint64_t>(outcome));
    return digest;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // The lists read from the bytes are the lists the tree gives.
    if (listsDigest(bytes, true) != listsDigest(bytes, false)) __builtin_trap();
    std::size_t total = 0;
    for (const auto& family : engine::geoFamilies()) {
        auto overlay = std::make_shared<engine::KZJOverlay>();
        overlay->setOverlayID(family.dataType);
        auto config = std::make_shared<engine::DataProviderConfiguration>();
        config->parameters()["dataType"] = "Coastal";
        overlay->setDataProviderConfig(config);
        // A family whose configuration is wrong for it has no manager.
        if (auto manager = family.create(overlay)) total += readAndDeclutter(*manager, bytes);
    }
    auto areas = engine::KZJGeoObjectManager::create<FuzzAreaManager>(std::make_shared<engine::KZJOverlay>());
    total += readAndDeclutter(*areas, bytes);

    engine::AreaDrawingStyle style;
    style.addStyleName("Severe_Warning");
    style.addStyleName("TS");
    total += style.reloadStylesFromDocument(std::string(bytes), "fuzz").ok();
    sink = total;
    return 0;
}
