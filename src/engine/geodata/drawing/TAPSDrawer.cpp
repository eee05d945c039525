/*
 * Paints turbulence reports in one pass: the reports are sorted by ride value, the images are
 * fetched for the current zoom, then each report gets its optional wind barb and its image. The
 * ride value less kNoTurbulence is the index into both the name table and the fetched images,
 * which keeps the two in step.
 */
#include "engine/geodata/drawing/TAPSDrawer.hpp"

#include <algorithm>
#include <cmath>

#include "engine/foundation/images/KZJImage.hpp"
#include "engine/foundation/layers/KZJOverlay.hpp"
#include "engine/foundation/util/KZJConstants.hpp"
#include "engine/geodata/callouts/GeoDrawingContext.hpp"
#include "engine/geodata/drawing/GeoImageDrawing.hpp"
#include "engine/geodata/drawing/GeoWindBarbsDrawer.hpp"
#include "engine/geodata/families/GeoTAPSObject.hpp"
#include "engine/geodata/objects/GeoMapZoom.hpp"
#include "engine/geodata/objects/GeoParsingHelpers.hpp"
#include "platform/map/MapView.hpp"
#include "platform/ui/Image.hpp"

namespace engine {

namespace {

// The order is the meaning: entry 0 belongs to kNoTurbulence and each next entry to the next ride
// value, so 14 is entry 4, "moderate".
constexpr const char* kTapsImagePrefixes[] = {"turbcna", "smooth", "ridequality", "light", "moderate", "severe"};

// Other objects count as kNoTurbulence so that sorting can handle them; the drawing loop skips
// them later.
std::int32_t rideValueOf(const std::shared_ptr<GeoObject>& object) {
    const auto* report = dynamic_cast<const GeoTAPSObject*>(object.get());
    return report ? report->rideValue() : GeoTAPSObject::kNoTurbulence;
}

}  // namespace

std::string TAPSDrawer::imageName(std::int32_t rideValue, bool zoomed) {
    const std::int32_t index = rideValue - GeoTAPSObject::kNoTurbulence;
    if (index < 0 || index >= static_cast<std::int32_t>(std::size(kTapsImagePrefixes))) return {};
    return std::string(kTapsImagePrefixes[index]) + (zoomed ? "2x" : "") + ".png";
}

// Works on its own copy of the list: values 13, 10, 15 come out as 10, 13, 15.
GeoObjectList TAPSDrawer::drawingOrder(GeoObjectList reports) {
    std::stable_sort(reports.begin(), reports.end(),
                     [](const auto& a, const auto& b) { return rideValueOf(a) < rideValueOf(b); });
    return reports;
}

void TAPSDrawer::drawInContext(GeoDrawingContext& context, const platform::map::MapView& mapView,
                               const platform::ui::View& drawerView) {
    const GeoObjectList reports = drawingOrder(geoObjects());
    if (reports.empty()) return;
    const bool zoomed = geoMapZoomLevel(mapView) >= gZoomForConeDrawing;
    std::shared_ptr<platform::ui::Image> images[std::size(kTapsImagePrefixes)];
    // Fetched once per pass rather than per report; an image that cannot be had leaves a null
    // entry.
    for (std::size_t i = 0; i < std::size(images); ++i)
        images[i] = KZJImage::imageNamed(imageName(GeoTAPSObject::kNoTurbulence + static_cast<std::int32_t>(i), zoomed),
                                         stationResources());
    auto overlay = configuredOverlay(geoFamilyDataTypeOf<GeoTAPSObject>());
    // With no overlay configured there are no barbs, but the images are still drawn.
    const bool barbs = overlay && overlay->categoryIsSelected(3);
    for (const auto& object : reports) {
        const auto* report = dynamic_cast<const GeoTAPSObject*>(object.get());
        if (!report) continue;
        context.saveGState();
        const platform::ui::Point p = mapView.convertCoordinateToPoint({report->geoY(), report->geoX()}, &drawerView);
        if (barbs)
            GeoWindBarbsDrawer::drawWindBarbWithWindDirection(
                report->windDirectionDeg(), truncatedInt(report->windSpeedNMi()), zoomed, false, context, p);
        // Centred on the report at the image's own size; whole-point offsets keep it sharp.
        const std::int32_t index = report->rideValue() - GeoTAPSObject::kNoTurbulence;
        // A ride value outside the table, or one whose image is missing, leaves the report with at
        // most its barb.
        if (index >= 0 && index < static_cast<std::int32_t>(std::size(images)) && images[index]) {
            const platform::ui::Size size = images[index]->size();
            drawImageInRect(context.cairo(), *images[index],
                            {{p.x - std::round(size.width / 2), p.y - std::round(size.height / 2)}, size});
        }
        context.restoreGState();
    }
}

}  // namespace engine
