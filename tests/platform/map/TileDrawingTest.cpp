#include <cairo.h>

#include <cstdint>

#include <gtest/gtest.h>

#include "platform/map/TileDrawing.hpp"
#include "platform/ui/Image.hpp"

namespace {

/// The green channel of the pixel at (x, y) of an ARGB32 surface.
int green(cairo_surface_t* surface, int x, int y) {
    cairo_surface_flush(surface);
    const auto* row = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
    return (reinterpret_cast<const std::uint32_t*>(row)[x] >> 8) & 255;
}

TEST(TileDrawingTest, NeighbouringTilesAtFractionalPositionsMeetWithoutASeam) {
    // Two tiles of one colour side by side over black, starting at a fraction of a pixel and
    // scaled, as a map between zoom levels draws them: no column between them may be darker.
    const auto tile = platform::ui::Image::fromColor(platform::ui::Color::rgba(0, 1, 0), {256, 256});
    for (const double scale : {1.0, 2.0}) {
        auto* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 400, 100);
        cairo_t* cr = cairo_create(surface);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_paint(cr);
        cairo_scale(cr, scale, scale);
        const double x = 10.3, width = 83.45;
        platform::map::drawTileImage(cr, *tile, {x, 5.6, width, 30});
        platform::map::drawTileImage(cr, *tile, {x + width, 5.6, width, 30});
        cairo_destroy(cr);
        const int row = static_cast<int>(20 * scale);
        for (int column = static_cast<int>((x + 2) * scale); column < static_cast<int>((x + 2 * width - 2) * scale);
             ++column)
            ASSERT_EQ(green(surface, column, row), 255) << "column " << column << " at scale " << scale;
        cairo_surface_destroy(surface);
    }
}

}  // namespace
