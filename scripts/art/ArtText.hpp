#pragma once
// Text for the art scripts that draw with the app's fonts (pango).
#include <pango/pangocairo.h>

#include <string>

#include "ArtKit.hpp"

namespace art {


enum class Align { Left, Centre };

// Text in the given font ("Oswald Bold 10"): left-aligned at (x, y) top, or centred on (x, y).
inline void text(cairo_t* cr, const std::string& s, const std::string& font, Rgb c, double x, double y,
          Align align = Align::Left, double width = -1) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* desc = pango_font_description_from_string(font.c_str());
    pango_layout_set_font_description(layout, desc);
    if (width > 0) {
        pango_layout_set_width(layout, int(width * PANGO_SCALE));
        pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
    }
    pango_layout_set_text(layout, s.c_str(), -1);
    int w = 0, h = 0;
    pango_layout_get_pixel_size(layout, &w, &h);
    source(cr, c);
    if (align == Align::Centre)
        cairo_move_to(cr, x - w / 2.0, y - h / 2.0);
    else
        cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, layout);
    pango_font_description_free(desc);
    g_object_unref(layout);
}

}  // namespace art
