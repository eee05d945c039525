// Draws the app shell's own artwork: the launch image, a splash sponsor picture, the demo ad
// server's banner creatives and its native ads' pictures and brand badges. Run once and
// commit the PNGs; see README.md here.
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Draws promotional and launch pictures as layers, background first, then shapes, then text. Each
// drawing works in points and knows nothing of files: picture makes the surface, scales it, runs
// the drawing and writes the PNG, so one drawing can be written at several resolutions. Text
// depends on the default font map, which the program sets from the project's own font files before
// the first picture. Colours are kept as fractions from 0 to 1, the form cairo takes.
struct Rgb {
    double r, g, b;
};
constexpr Rgb rgb(unsigned hex) {
    return {((hex >> 16) & 255) / 255.0, ((hex >> 8) & 255) / 255.0, (hex & 255) / 255.0};
}

void fill(cairo_t* cr, Rgb c, double x, double y, double w, double h) {
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
}

void verticalGradient(cairo_t* cr, Rgb top, Rgb bottom, double w, double h) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, p);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
    // The context holds its own reference to the pattern, so this only gives up the one made here.
    cairo_pattern_destroy(p);
}

// Text centred on (cx, cy) in the given font ("Oswald Bold 40").
void text(cairo_t* cr, const std::string& s, const std::string& font, Rgb c, double cx, double cy) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* desc = pango_font_description_from_string(font.c_str());
    pango_layout_set_font_description(layout, desc);
    pango_layout_set_text(layout, s.c_str(), -1);
    int w = 0, h = 0;
    pango_layout_get_pixel_size(layout, &w, &h);
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
    // The current point is the layout's top left corner, so half the measured size is taken off: a
    // text of 40 x 20 centred on (150, 80) starts at (130, 70). No width is set on the layout, so
    // long text runs on in one line.
    cairo_move_to(cr, cx - w / 2.0, cy - h / 2.0);
    pango_cairo_show_layout(cr, layout);
    pango_font_description_free(desc);
    g_object_unref(layout);
}

// Draws at `scale` into a w x h (points) picture written to `path`.
void picture(const fs::path& path, double w, double h, double scale, const std::function<void(cairo_t*)>& draw) {
    // This format has no transparency and starts out black, so each drawing must cover its whole
    // area. The size is rounded to whole pixels: 375 x 667 at scale 2 makes 750 x 1334.
    auto* surface =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(std::lround(w * scale)), int(std::lround(h * scale)));
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, scale, scale);
    draw(cr);
    // Drawing is finished before the file is written; the surface outlives the context because it
    // has a reference of its own.
    cairo_destroy(cr);
    // Cairo doesn't create folders, so a missing one would make the write fail.
    fs::create_directories(path.parent_path());
    cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
    std::cout << path.string() << "\n";
}

const Rgb kNavy = rgb(0x334f66), kDeepNavy = rgb(0x1b2a38), kRed = rgb(0x96262a), kWhite = rgb(0xffffff);

void launchImage(cairo_t* cr) {
    verticalGradient(cr, kNavy, kDeepNavy, 375, 667);
    for (int i = 0; i < 12; ++i) {  // faint broadcast rings
        cairo_set_source_rgba(cr, 1, 1, 1, 0.05);
        cairo_set_line_width(cr, 1.5);
        // Radii go from 40 to 282 in steps of 22. Those above 187.5 are wider than the picture and
        // are cut off at its sides.
        cairo_arc(cr, 187.5, 250, 40 + i * 22, 0, 2 * M_PI);
        cairo_stroke(cr);
    }
    // The rule is 180 wide from 97.5, so its middle is 187.5, the same as the text's.
    fill(cr, kRed, 97.5, 300, 180, 4);
    text(cr, "QZX", "Oswald Bold 64", kWhite, 187.5, 240);
    text(cr, "NEWS  \u00b7  WEATHER  \u00b7  TRAFFIC", "Oswald Light 15", kWhite, 187.5, 330);
}

void sponsor(cairo_t* cr) {
    fill(cr, rgb(0xf4efe6), 0, 0, 300, 150);
    fill(cr, rgb(0x2f6b3a), 0, 0, 300, 8);
    fill(cr, rgb(0x2f6b3a), 0, 142, 300, 8);
    text(cr, "presented by", "Open Sans 11", rgb(0x555555), 150, 38);
    text(cr, "LAKESIDE HARDWARE", "Oswald Bold 21", rgb(0x2f6b3a), 150, 75);
    text(cr, "Tools, paint & garden since 1962", "Open Sans 10", rgb(0x333333), 150, 110);
}

void banner(cairo_t* cr, Rgb back, Rgb accent, const std::string& title, const std::string& line) {
    fill(cr, back, 0, 0, 320, 50);
    fill(cr, accent, 0, 0, 8, 50);
    // The texts are centred on 134, close to the middle of the space between the strip's edge at 8
    // and the button at 262. The button is painted after them, so it would cover the end of a line
    // that is too long.
    text(cr, title, "Oswald Bold 13", kWhite, 134, 18);
    text(cr, line, "Open Sans 7.5", kWhite, 134, 36);
    cairo_set_source_rgb(cr, accent.r, accent.g, accent.b);
    cairo_rectangle(cr, 262, 13, 48, 24);
    cairo_fill(cr);
    // The centre of the button: 262 + 48 / 2 = 286 and 13 + 24 / 2 = 25. Move the label whenever
    // the rectangle moves.
    text(cr, "GO", "Oswald Bold 12", kWhite, 286, 25);
}

void mediumRectangle(cairo_t* cr) {
    verticalGradient(cr, rgb(0x0f4c5c), rgb(0x092f39), 300, 250);
    text(cr, "RIVERSIDE", "Oswald Bold 40", kWhite, 150, 80);
    text(cr, "FARMERS MARKET", "Oswald Regular 24", rgb(0xf2c14e), 150, 125);
    text(cr, "Saturdays 8 am \u2013 1 pm on Main Street", "Open Sans 11", kWhite, 150, 170);
    fill(cr, rgb(0xf2c14e), 100, 195, 100, 30);
    text(cr, "Learn more", "Oswald Bold 13", rgb(0x092f39), 150, 210);
}

// The native ads' pictures: 4:3 photos of what they sell and square brand badges, so the
// feed's native-ad rows show a picture and a logo of their own rather than a banner squeezed
// into the thumbnail and the logo's square.
void bakeryPicture(cairo_t* cr) {
    verticalGradient(cr, rgb(0xf6d9a8), rgb(0xd9a066), 120, 90);
    fill(cr, rgb(0x7a4a26), 0, 68, 120, 22);  // the counter
    for (int i = 0; i < 2; ++i) {             // two loaves, scored
        const double cx = 40 + i * 42, cy = 58;
        // The scale turns a unit circle into an ellipse 48 wide and 26 high. Path points are fixed
        // when they are added, so the shape survives the restore: the first loaf spans 16 to 64
        // across and 45 to 71 down. Restoring before the strokes keeps the scores' width even.
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, 24, 13);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        cairo_set_source_rgb(cr, 0.69, 0.40, 0.16);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0.93, 0.78, 0.52);
        cairo_set_line_width(cr, 2);
        // Three slanted cuts, 10 apart and centred on the loaf, each running 8 to the right and 10
        // down.
        for (int k = -1; k <= 1; ++k) {
            cairo_move_to(cr, cx + k * 10 - 4, cy - 6);
            cairo_line_to(cr, cx + k * 10 + 4, cy + 4);
            cairo_stroke(cr);
        }
    }
    text(cr, "FRESH EVERY MORNING", "Oswald Bold 9", kDeepNavy, 60, 18);
}

void garagePicture(cairo_t* cr) {
    verticalGradient(cr, rgb(0x9fb4c4), rgb(0x5d7283), 120, 90);
    fill(cr, rgb(0x3b3f44), 0, 70, 120, 20);     // the workshop floor
    cairo_set_source_rgb(cr, 0.12, 0.12, 0.13);  // a winter tyre
    cairo_arc(cr, 60, 46, 30, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.75, 0.77, 0.80);
    cairo_arc(cr, 60, 46, 15, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.35, 0.36, 0.38);
    cairo_set_line_width(cr, 2.5);
    for (int i = 0; i < 12; ++i) {  // the tread
        // Twelve marks, 30 degrees apart, run from radius 22 to 28, inside the rubber between 15
        // and 30. The outer end is turned a further 0.2 radians, which slants them.
        const double a = i * M_PI / 6;
        cairo_move_to(cr, 60 + 22 * std::cos(a), 46 + 22 * std::sin(a));
        cairo_line_to(cr, 60 + 28 * std::cos(a + 0.2), 46 + 28 * std::sin(a + 0.2));
        cairo_stroke(cr);
    }
    cairo_set_source_rgb(cr, 1, 1, 1);  // a snowflake on the hub
    cairo_set_line_width(cr, 1.5);
    for (int i = 0; i < 3; ++i) {
        // Three lines through the centre make six arms, and their length of 8 keeps them within
        // the hub's radius of 15.
        const double a = i * M_PI / 3;
        cairo_move_to(cr, 60 - 8 * std::cos(a), 46 - 8 * std::sin(a));
        cairo_line_to(cr, 60 + 8 * std::cos(a), 46 + 8 * std::sin(a));
        cairo_stroke(cr);
    }
}

void libraryPicture(cairo_t* cr) {
    fill(cr, rgb(0xefe6d6), 0, 0, 120, 90);
    const Rgb spines[] = {rgb(0x96262a), rgb(0x334f66), rgb(0x2f6b3a), rgb(0xe08e0b), rgb(0x5b3a6b), rgb(0x1f5f8b)};
    for (int shelf = 0; shelf < 2; ++shelf) {
        // The books stand on y = 40 and y = 82, and each shelf's board is drawn downwards from
        // there.
        const double base = 40 + shelf * 42;
        double x = 8;
        // The loop runs on the position, not on a count of books. Ten fit: the last starts at
        // 108.5 and ends at 118.5, just inside the picture's 120.
        for (int i = 0; x < 110; ++i) {
            // The remainders vary the sizes without random numbers, so every run gives the same
            // picture. Widths go 7, 12, 11, 10, 9, 8 and repeat; heights stay between 26 and 34,
            // so the lower row's tops, at 48 or below, clear the upper board's end at 44.
            const double w = 7 + (i * 5) % 6, h = 26 + (i * 7) % 9;
            // The second shelf begins two colours further on, so the rows don't match book for
            // book.
            fill(cr, spines[(i + shelf * 2) % 6], x, base - h, w, h);
            x += w + 1.5;
        }
        fill(cr, rgb(0x7a4a26), 0, base, 120, 4);
    }
}

// A square of the brand's colour (the pictures have no transparency) with its initials.
void brandBadge(cairo_t* cr, Rgb back, const std::string& initials) {
    fill(cr, back, 0, 0, 30, 30);
    text(cr, initials, "Oswald Bold 12", kWhite, 15, 15);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: draw_shell_art SOURCE_ROOT\n";
        return 2;
    }
    fs::path root = argv[1];
    // Starts with no fonts and adds the project's own, so the result doesn't draw on those
    // installed on the machine. A missing font folder throws here and no picture is written.
    FcConfig* config = FcConfigCreate();
    for (auto& entry : fs::directory_iterator(root / "resources/fonts/ttf")) {
        FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(entry.path().c_str()));
    }
    auto* fontMap = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(fontMap), config);
    // The text function reaches this map only through Pango's default, so it must be set before
    // any picture is drawn.
    pango_cairo_font_map_set_default(PANGO_CAIRO_FONT_MAP(fontMap));

    picture(root / "resources/images/LaunchImage.png", 375, 667, 1, launchImage);
    // The same drawing at twice the resolution; the layout in points is shared, so a change shows
    // in both files.
    picture(root / "resources/images/LaunchImage@2x.png", 375, 667, 2, launchImage);
    picture(root / "demo/ads/sponsor/splash_sponsor.png", 300, 150, 2, sponsor);
    // A second copy for the tests, drawn by the same function so that it matches the demo's.
    picture(root / "tests/fixtures/app/sponsor.png", 300, 150, 2, sponsor);
    picture(root / "demo/ads/banner/qzx_news_banner.png", 320, 50, 2, [](cairo_t* cr) {
        banner(cr, rgb(0x334f66), kRed, "CITY BANK HOME LOANS", "Rates that feel like home. Apply today.");
    });
    picture(root / "demo/ads/banner/qzx_weather_banner.png", 320, 50, 2, [](cairo_t* cr) {
        banner(cr, rgb(0x1f5f8b), rgb(0xe08e0b), "NORTHWIND HEATING", "Furnace tune-up before the first freeze.");
    });
    picture(root / "demo/ads/banner/qzx_inline.png", 300, 250, 2, mediumRectangle);
    const fs::path native = root / "demo/ads/native";
    picture(native / "bakery.png", 120, 90, 2, bakeryPicture);
    picture(native / "garage.png", 120, 90, 2, garagePicture);
    picture(native / "library.png", 120, 90, 2, libraryPicture);
    // The logos are 30 x 30 points, the size brandBadge fills, and come out as 60 x 60 pixels.
    picture(native / "bakery_logo.png", 30, 30, 2, [](cairo_t* cr) { brandBadge(cr, rgb(0x7a4a26), "CB"); });
    picture(native / "garage_logo.png", 30, 30, 2, [](cairo_t* cr) { brandBadge(cr, rgb(0x1f5f8b), "SA"); });
    picture(native / "library_logo.png", 30, 30, 2, [](cairo_t* cr) { brandBadge(cr, rgb(0x2f6b3a), "SL"); });
    return 0;
}
