/*
 * Draws each lightning strike as an image centred on its position. Stroke type and age select an
 * index into a fixed name table, and the images are fetched once per drawing pass and shared by
 * the strikes.
 */
#include "engine/geodata/drawing/LightningStrikeDrawer.hpp"

#include "engine/foundation/images/KZJImage.hpp"
#include "engine/geodata/callouts/GeoDrawingContext.hpp"
#include "engine/geodata/drawing/GeoImageDrawing.hpp"
#include "engine/geodata/families/GeoLightningStrikeObject.hpp"
#include "platform/map/MapView.hpp"
#include "platform/ui/Geometry.hpp"
#include "platform/ui/Image.hpp"

namespace engine {

namespace {

// The order is part of the index formula: three ages for each of negative, positive, cloud and
// aggregate, so a reordered name would show the wrong strike.
constexpr const char* kImageNames[] = {
    "lightningNegative0.png", "lightningNegative1.png",  "lightningNegative2.png",  "lightningPositive0.png",
    "lightningPositive1.png", "lightningPositive2.png",  "lightningCloud0.png",     "lightningCloud1.png",
    "lightningCloud2.png",    "lightningAggregate0.png", "lightningAggregate1.png", "lightningAggregate2.png",
};
constexpr std::int32_t kUnknownStrikeImage = 3;

}  // namespace

std::int32_t LightningStrikeDrawer::imageIndexForObject(const GeoLightningStrikeObject& strike) {
    const std::int32_t age = strike.timeCategory();
    const std::int32_t stroke = strike.strokeType();
    // Both values are checked before the arithmetic, since age 3 with stroke 0 would otherwise
    // land on index 3, a different stroke type.
    if (age < 0 || age > 2 || stroke < 0 || stroke > 3) return kUnknownStrikeImage;
    // Stroke 2 with age 1 gives 7, "lightningCloud1.png".
    return stroke * 3 + age;
}

std::string LightningStrikeDrawer::imageName(std::int32_t index) {
    // An index outside the table gives an empty name.
    if (index < 0 || index >= static_cast<std::int32_t>(std::size(kImageNames))) return {};
    return kImageNames[index];
}

void LightningStrikeDrawer::drawInContext(GeoDrawingContext& context, const platform::map::MapView& mapView,
                                          const platform::ui::View& drawerView) {
    const GeoObjectList strikes = geoObjects();
    if (strikes.empty()) return;
    std::shared_ptr<platform::ui::Image> images[std::size(kImageNames)];
    for (std::size_t i = 0; i < std::size(images); ++i)
        images[i] = KZJImage::imageNamed(kImageNames[i], stationResources());
    for (const auto& object : strikes) {
        const auto* strike = dynamic_cast<const GeoLightningStrikeObject*>(object.get());
        if (!strike) continue;
        const auto& image = images[imageIndexForObject(*strike)];
        // An image that could not be obtained skips just the strikes that use it.
        if (!image) continue;
        // The coordinate takes latitude first, so geoY precedes geoX.
        const platform::ui::Point p = mapView.convertCoordinateToPoint({strike->geoY(), strike->geoX()}, &drawerView);
        drawImageInRect(context.cairo(), *image,
                        {{p.x - kImageSide / 2, p.y - kImageSide / 2}, {kImageSide, kImageSide}});
    }
}

}  // namespace engine
