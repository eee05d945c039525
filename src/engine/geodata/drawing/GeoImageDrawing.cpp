/*
 * Paints an image's surface into a rectangle by moving the origin to its corner and scaling there,
 * inside a save and restore; a null context or empty image draws nothing.
 */
#include "engine/geodata/drawing/GeoImageDrawing.hpp"

#include <cairo.h>

#include "platform/ui/Image.hpp"

namespace engine {

void drawImageInRect(cairo_t* cr, const platform::ui::Image& image, platform::ui::Rect rect) {
    const platform::ui::Size size = image.size();
    if (!cr || size.width <= 0 || size.height <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, rect.origin.x, rect.origin.y);
    // A 20-wide image at scale 2 in a rectangle 10 wide gives 10 / 20 / 2 = 0.25.
    cairo_scale(cr, rect.size.width / size.width / image.scale(), rect.size.height / size.height / image.scale());
    cairo_set_source_surface(cr, image.surface(), 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
}

}  // namespace engine
