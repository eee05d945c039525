// Draws the storm cells' callout legend (Legend_StormCells.png): the four severity markers,
// each named, on a transparent ground, so the callout's section band shows evenly behind it
// at any callout width. Run once and commit the images; see README.md here.
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "ArtText.hpp"

namespace fs = std::filesystem;
using namespace art;

namespace {

constexpr double kWidth = 205, kHeight = 26, kMarker = 12, kMarkerGap = 3;
const char* const kFont = "Oswald 9";

struct Severity {
    Rgb colour;
    const char* name;
};

// The map's markers (scripts/make_geo_icons.py) and the severities' words, shortened.
const std::vector<Severity> kSeverities = {
    {rgb(0x28c83c), "Strong"}, {rgb(0x2878f0), "Hail"}, {rgb(0xfadc1e), "Winds"}, {rgb(0xe61e1e), "Tornado"}};

double textWidth(cairo_t* cr, const std::string& s) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* desc = pango_font_description_from_string(kFont);
    pango_layout_set_font_description(layout, desc);
    pango_layout_set_text(layout, s.c_str(), -1);
    int w = 0, h = 0;
    pango_layout_get_pixel_size(layout, &w, &h);
    pango_font_description_free(desc);
    g_object_unref(layout);
    return w;
}

void marker(cairo_t* cr, Rgb colour, double x, double y) {
    cairo_move_to(cr, x + kMarker / 2, y);
    cairo_line_to(cr, x + kMarker, y + kMarker);
    cairo_line_to(cr, x, y + kMarker);
    cairo_close_path(cr);
    source(cr, colour);
    cairo_fill_preserve(cr);
    source(cr, rgb(0x1e1e1e));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
}

// The items share the width evenly: each a marker and its name, the names' gaps equal.
void stormCellsLegend(cairo_t* cr) {
    std::vector<double> widths;
    double used = 0;
    for (const auto& severity : kSeverities) {
        widths.push_back(kMarker + kMarkerGap + textWidth(cr, severity.name));
        used += widths.back();
    }
    const double gap = (kWidth - used) / kSeverities.size();
    double x = gap / 2;
    for (std::size_t i = 0; i < kSeverities.size(); ++i) {
        marker(cr, kSeverities[i].colour, x, (kHeight - kMarker) / 2);
        text(cr, kSeverities[i].name, kFont, rgb(0xffffff),
             x + kMarker + kMarkerGap + (widths[i] - kMarker - kMarkerGap) / 2, kHeight / 2, Align::Centre);
        x += widths[i] + gap;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: draw_callout_legends SOURCE_ROOT\n";
        return 2;
    }
    fs::path root = argv[1];
    FcConfig* config = FcConfigCreate();
    for (auto& entry : fs::directory_iterator(root / "resources/fonts/ttf")) {
        FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(entry.path().c_str()));
    }
    auto* fontMap = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(fontMap), config);
    pango_cairo_font_map_set_default(PANGO_CAIRO_FONT_MAP(fontMap));

    both(root / "resources/images", "Legend_StormCells", "png", kWidth, kHeight, stormCellsLegend);
    return 0;
}
