/*
 * Converts ring radii from the user's distance unit into sizes on the map and strokes the rings
 * into one cairo picture. Each size comes from asking the map to convert a region around the
 * rings' point, so it follows the map's current state and is worked out again on every call. The
 * widest ring sets the canvas and the others are centred in it; once the map is gone, sizes are
 * zero and image() returns an error.
 */
#include "engine/radar/RangeRingsAnnotation.hpp"

#include <cairo.h>

#include <cmath>

#include "engine/foundation/settings/KZJSettings.hpp"
#include "engine/mapview/KZJMapView.hpp"
#include "platform/ui/Image.hpp"

namespace engine {

double RangeRingsAnnotation::kilometresPerUnit(int unit) {
    if (unit == 0) return 1.609344;
    if (unit == 2) return 1.852;
    return 1.0;
}

void RangeRingsAnnotation::addRingWithRadius(float radius) {
    auto ring = std::make_shared<RangeRingObject>();
    ring->setRadius(radius);
    rangeRings_.push_back(std::move(ring));
}

platform::ui::Size RangeRingsAnnotation::getSizeForRing(const RangeRingObject& ring) const {
    auto map = mapView();
    if (!map) return {0, 0};
    // The region's sides are the ring's diameter in metres: radius 10 with unit 2 gives 2 * 10 *
    // 1.852 * 1000 = 37040.
    const double metres =
        2.0 * ring.radius() * kilometresPerUnit(map->settings().preferences().distanceMKmUnit) * 1000.0;
    const auto rect =
        map->convertRegionToRect(platform::map::coordinateRegionMakeWithDistance(coordinate_, metres, metres));
    return {std::fabs(rect.width()), std::fabs(rect.height())};
}

platform::ui::Size RangeRingsAnnotation::getRingsMaxSize() const {
    platform::ui::Size widest{0, 0};
    for (const auto& ring : rangeRings_) {
        const auto size = getSizeForRing(*ring);
        if (size.width > widest.width) widest = size;
    }
    return widest;
}

platform::Result<std::shared_ptr<platform::ui::Image>> RangeRingsAnnotation::image() const {
    auto [w, h] = getRingsMaxSize();
    double scale = 1;
    if (w > kMaxImageSide) {
        scale = kMaxImageSide / w;
        w *= scale;
        h *= scale;
    }
    if (rangeRings_.empty() || w <= 0 || h <= 0)
        return platform::Error{kRangeRingsErrorDomain, kRangeRingsErrorNothingToDraw,
                               "could not scale Range Ring image for RangeRingsAnnotation"};
    const int width = static_cast<int>(std::ceil(w + 1));
    const int height = static_cast<int>(std::ceil(h + 1));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_line_width(cr, 1.0);
    for (const auto& ring : rangeRings_) {
        const auto size = getSizeForRing(*ring);
        const double rw = size.width * scale, rh = size.height * scale;
        const auto c = ring->color();
        cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
        cairo_save(cr);
        // Insets the ellipse by half the line width: with w = rw = 100 the centre is 50 and the
        // radius 49.5, so the left edge of the stroke covers 0 to 1 instead of being cut off.
        cairo_translate(cr, (w - rw) / 2 + 0.5 + (rw - 1) / 2, (h - rh) / 2 + 0.5 + (rh - 1) / 2);
        cairo_scale(cr, std::max(rw - 1, 1e-6) / 2, std::max(rh - 1, 1e-6) / 2);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        // Restoring before the stroke keeps the path but drops the scaling, so the line stays 1
        // pixel wide all round.
        cairo_restore(cr);
        cairo_stroke(cr);
    }
    cairo_destroy(cr);
    return platform::ui::Image::adopt(surface, 1);
}

}  // namespace engine
