/*
 * Draws airport observations as category dots, wind barbs or both. Each pass settles the zoom
 * state, the images and the display mode once, then places every observation by its coordinate and
 * hands the wind part to GeoWindBarbsDrawer.
 */
#include "engine/geodata/drawing/METARsDrawer.hpp"

#include <cmath>

#include "engine/foundation/layers/KZJOverlay.hpp"
#include "engine/foundation/util/KZJConstants.hpp"
#include "engine/geodata/callouts/GeoDrawingContext.hpp"
#include "engine/geodata/drawing/GeoImageDrawing.hpp"
#include "engine/geodata/drawing/GeoWindBarbsDrawer.hpp"
#include "engine/geodata/families/GeoMETARsObject.hpp"
#include "engine/geodata/objects/GeoMapZoom.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/View.hpp"

namespace engine {

namespace {

// Indexed by the observation's flight rule, so the order must match those numbers: 1 is
// "ifr_metar" and 5 is "vfr_metar".
constexpr const char* kImagePrefixes[] = {"cat1_metar", "ifr_metar", "lifr_metar",
                                          "mvfr_metar", "unk_metar", "vfr_metar"};

}  // namespace

METARsDrawer::DisplayMode METARsDrawer::displayMode(const KZJOverlay* overlay) {
    if (!overlay) return kBarbsOnly;
    // Only the number of selected categories is tested here, and it must come before the category
    // 0 test, which would otherwise turn a double selection into dots only.
    if (overlay->selectedCategories().size() == 2) return kBoth;
    if (overlay->categoryIsSelected(0)) return kDotsOnly;
    return kBarbsOnly;
}

std::string METARsDrawer::imageName(std::int32_t flightRule, bool zoomed) {
    // The range check keeps an unknown flight rule from reading past the table; such a rule gets
    // an empty name.
    if (flightRule < 0 || flightRule >= static_cast<std::int32_t>(std::size(kImagePrefixes))) return {};
    return std::string(kImagePrefixes[flightRule]) + (zoomed ? "2x" : "") + ".png";
}

void METARsDrawer::drawInContext(GeoDrawingContext& context, const platform::map::MapView& mapView,
                                 const platform::ui::View& drawerView) {
    const GeoObjectList objects = geoObjects();
    if (objects.empty()) return;
    context.saveGState();
    const bool zoomed = geoMapZoomLevel(mapView) >= gZoomForConeDrawing;
    std::shared_ptr<platform::ui::Image> images[std::size(kImagePrefixes)];
    for (std::size_t i = 0; i < std::size(images); ++i)
        images[i] = platform::ui::Image::named(imageName(static_cast<std::int32_t>(i), zoomed));
    const DisplayMode mode = displayMode(configuredOverlay(14).get());
    const double size = dotSize(zoomed);
    for (const auto& object : objects) {
        const auto* metar = dynamic_cast<const GeoMETARsObject*>(object.get());
        if (!metar) continue;
        platform::ui::Point p = mapView.convertCoordinateToPoint({metar->geoY(), metar->geoX()}, &drawerView);
        // Whole points, together with dot sizes of 6 and 12 whose halves are whole too, keep the
        // image edges on whole coordinates.
        p = {std::round(p.x), std::round(p.y)};
        // The station circle is asked for only when barbs stand alone, because in the combined
        // mode the category dot marks the same spot.
        if (mode == kBarbsOnly || mode == kBoth)
            GeoWindBarbsDrawer::drawWindBarbWithWindDirection(
                static_cast<float>(metar->windDirDeg()), metar->windKnots(), zoomed, mode == kBarbsOnly, context, p);
        // Dots are drawn directly through cairo and are left out when the context has none; they
        // come after the barb and so lie over its foot.
        if ((mode == kDotsOnly || mode == kBoth) && context.cairo()) {
            const std::int32_t rule = metar->flightRule();
            // A rule without an image loses its dot, but its barb has already been drawn.
            if (rule < 0 || rule >= static_cast<std::int32_t>(std::size(images)) || !images[rule]) continue;
            drawImageInRect(context.cairo(), *images[rule], {{p.x - size / 2, p.y - size / 2}, {size, size}});
        }
    }
    context.restoreGState();
}

}  // namespace engine
