/*
 * Paints one tile image, clipped to whole device pixels but scaled to its exact rectangle.
 */
#include "platform/map/TileDrawing.hpp"

#include <cairo.h>

#include <cmath>

#include "platform/ui/Image.hpp"

namespace platform::map {

void drawTileImage(_cairo* cr, const ui::Image& image, ui::Rect rect, double alpha) {
    if (!image.surface() || image.pixelWidth() <= 0 || image.pixelHeight() <= 0 || alpha <= 0) return;
    double x0 = rect.minX(), y0 = rect.minY(), x1 = rect.maxX(), y1 = rect.maxY();
    cairo_user_to_device(cr, &x0, &y0);
    cairo_user_to_device(cr, &x1, &y1);
    // Rounding happens in device space, so tiles sharing an edge at 100.4 both snap to 100 and
    // neither overlap nor leave a gap.
    x0 = std::round(x0), y0 = std::round(y0), x1 = std::round(x1), y1 = std::round(y1);
    cairo_device_to_user(cr, &x0, &y0);
    cairo_device_to_user(cr, &x1, &y1);
    if (x1 <= x0 || y1 <= y0) return;
    cairo_save(cr);
    cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
    cairo_clip(cr);
    cairo_translate(cr, rect.minX(), rect.minY());
    cairo_scale(cr, rect.width() / image.pixelWidth(), rect.height() / image.pixelHeight());
    cairo_set_source_surface(cr, image.surface(), 0, 0);
    // The snapped clip can reach up to half a pixel past the scaled image; padding fills that
    // strip with the edge pixels.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
}

}  // namespace platform::map
