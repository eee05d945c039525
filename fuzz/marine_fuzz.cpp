// Marine forecast replies of the weather-data service, and the callout texts of buoys and
// tide stations read from hostile feature documents.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "QuietLog.hpp"
#include "engine/foundation/layers/KZJOverlay.hpp"
#include "engine/geodata/families/GeoBuoyObject.hpp"
#include "engine/geodata/families/GeoCalloutFormat.hpp"
#include "engine/geodata/families/GeoMarineForecastObject.hpp"
#include "engine/geodata/families/GeoTideObject.hpp"
#include "engine/geodata/managers/GeoFamilyTable.hpp"
#include "engine/geodata/managers/KZJGeoObjectManager.hpp"

namespace {

// Stored to once per input so that the callout texts are really built.
volatile std::size_t sink = 0;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::size_t total = 0;

    // The zone is filled straight from the reply, without a manager or overlay, unlike the two
    // families below.
    engine::GeoMarineForecastCoastalObject zone;
    zone.applyForecastReply(bytes);
    total += zone.forecastText().value_or("").size();
    // The date reader gets at most the first 64 bytes; substr shortens the range for smaller
    // input, and an empty input gives an empty string.
    total += engine::GeoMarineForecastBaseObject::parseDate(std::string(bytes.substr(0, 64))).has_value();

    auto buoys = engine::geoFamilyForDataType(18)->create(std::make_shared<engine::KZJOverlay>());
    total += buoys->parseData(bytes).ok();
    for (const auto& object : buoys->geoObjects()) {
        // The static_cast is unchecked, so it relies on family 18 making GeoBuoyObject instances;
        // the tide loop relies on family 20 in the same way for GeoTideObject.
        const auto rows =
            engine::GeoCalloutFormat::buoyRows(static_cast<engine::GeoBuoyObject&>(*object), engine::GeoCalloutUnits{});
        for (const auto& [left, right] : rows.rows) total += left.size() + right.size();
    }
    auto tides = engine::geoFamilyForDataType(20)->create(std::make_shared<engine::KZJOverlay>());
    total += tides->parseData(bytes).ok();
    // A station without tides adds nothing; otherwise each tide has its time and height formatted.
    for (const auto& object : tides->geoObjects())
        for (const auto& tide : static_cast<engine::GeoTideObject&>(*object).tides())
            total += engine::GeoCalloutFormat::reformatTideDate(tide.time).size() +
                     engine::GeoCalloutFormat::tideHeight(tide.height, 1).size();
    sink = total;
    return 0;
}
