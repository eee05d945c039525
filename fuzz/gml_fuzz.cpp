// GML feature documents through the point and area readers of the object managers, every
// object's text and its decluttering, and the style documents' reader.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "QuietLog.hpp"
#include "engine/geodata/drawing/GeoDrawingStyle.hpp"
#include "engine/geodata/managers/GeoDecluttering.hpp"
#include "engine/geodata/managers/GeoFamilyTable.hpp"
#include "engine/geodata/managers/KZJGeoObjectManager.hpp"
#include "engine/geodata/objects/KZJAreaObject.hpp"
#include "engine/services/DataProviderConfiguration.hpp"
#include "engine/services/KZJOverlay.hpp"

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
    manager.parseData(bytes);
    std::size_t total = 0;
    for (const auto& object : manager.geoObjects()) total += object->description().size() + object->size();
    engine::GeoDecluttering decluttering;
    decluttering.setGeoObjects(manager.geoObjects());
    decluttering.declutter();
    total += decluttering.getGeoObjectsForZLevel(16).value_or(engine::GeoObjectList{}).size();
    return total;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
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
    total += style.reloadStylesFromDocument(std::string(bytes), "fuzz");
    sink = total;
    return 0;
}
