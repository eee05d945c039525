// Draws the weather screen's pictures: the strip's arrows, the change-location glass, the
// unknown-weather icon and the radar page's five layer pictures. Run once and commit the
// images; see README.md here.
#include <cairo.h>
#include <cstdio>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "ArtKit.hpp"

namespace fs = std::filesystem;
using namespace art;

namespace {

const Rgb kInk = rgb(0x333333), kWhite = rgb(0xffffff), kCloud = rgb(0xc9d2da), kCloudEdge = rgb(0x8a98a6);

// The point sits at x 3 for the left arrow and x 9 for the right one. With a 2.5 wide stroke and
// round caps the ink stops 1.75 short of the 12 by 20 canvas edges, so a thicker line needs new
// coordinates.
void chevron(cairo_t* cr, bool left) {
    source(cr, kInk);
    cairo_set_line_width(cr, 2.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    const double tip = left ? 3 : 9, back = left ? 9 : 3;
    cairo_move_to(cr, back, 3);
    cairo_line_to(cr, tip, 10);
    cairo_line_to(cr, back, 17);
    cairo_stroke(cr);
}

// Adds the cloud to the current path without painting, so the caller can both stroke and fill it.
// The centre is cx, cy and the measures scale with s.
void cloudPath(cairo_t* cr, double cx, double cy, double s) {
    // Without a new sub-path cairo would join the arc to the current point with a straight line,
    // which would show in the stroke.
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx - 0.45 * s, cy + 0.05 * s, 0.3 * s, 0, 2 * M_PI);
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx + 0.05 * s, cy - 0.15 * s, 0.42 * s, 0, 2 * M_PI);
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx + 0.5 * s, cy + 0.08 * s, 0.28 * s, 0, 2 * M_PI);
    // Fills the gap under the middle circle: it runs from the left circle's centre to the right
    // one's and ends at 0.35 s below cy, level with the left circle's bottom (0.05 + 0.3).
    cairo_rectangle(cr, cx - 0.45 * s, cy + 0.05 * s, 0.95 * s, 0.3 * s);
}

void unknownWeather(cairo_t* cr) {
    // The outline first and the fill over it, so only the outer edge of the circles shows.
    cloudPath(cr, 51, 52, 52);
    source(cr, kCloudEdge);
    cairo_set_line_width(cr, 4);
    // The path has to survive the stroke for the fill below. The fill then hides the inner half of
    // the 4 wide line and leaves 2 units of edge.
    cairo_stroke_preserve(cr);
    source(cr, kCloud);
    cairo_fill(cr);
    // A question mark drawn as strokes, so the picture needs no font.
    source(cr, kInk);
    cairo_set_line_width(cr, 5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Angles grow clockwise because y points down: the arc starts at the left (189 degrees),
    // passes over the top and ends at the lower right (423, that is 63 degrees). The next line
    // joins that end to the stem.
    cairo_arc(cr, 53, 44, 9, M_PI * 1.05, M_PI * 2.35);
    cairo_line_to(cr, 53, 60);
    cairo_stroke(cr);
    cairo_arc(cr, 53, 69, 3, 0, 2 * M_PI);
    cairo_fill(cr);
}

void searchGlass(cairo_t* cr) {
    source(cr, kInk);
    cairo_set_line_width(cr, 2.5);
    cairo_arc(cr, 14, 14, 7, 0, 2 * M_PI);
    cairo_stroke(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 3.5);
    // Starts about where the rim's outer edge lies on the diagonal: 14 + 8.25 * 0.707 is 19.8, so
    // the handle's round cap overlaps the ring.
    cairo_move_to(cr, 19.5, 19.5);
    cairo_line_to(cr, 26, 26);
    cairo_stroke(cr);
}

// ---- The layer pictures: 84 x 60, light enough for the dark title over them ------------

constexpr double kMapW = 84, kMapH = 60;

// Paints the whole canvas as sea, then covers it with ground below a wavy coast near the top. It
// overwrites what was there, so it comes first in a picture.
void land(cairo_t* cr, Rgb sea, Rgb ground) {
    source(cr, sea);
    cairo_paint(cr);
    source(cr, ground);
    cairo_move_to(cr, 0, 8);
    cairo_curve_to(cr, 20, 2, 40, 12, 60, 6);
    cairo_curve_to(cr, 72, 3, 80, 10, 84, 8);
    cairo_line_to(cr, 84, 60);
    cairo_line_to(cr, 0, 60);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// Draws a filled ellipse with radii rx and ry. Both must be non-zero, since cairo cannot use a
// scale of zero.
void blob(cairo_t* cr, double x, double y, double rx, double ry, Rgb c, double a) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    // The points were already scaled when the arc was added, and restoring does not drop the path,
    // so the fill still paints an ellipse.
    cairo_restore(cr);
    source(cr, c, a);
    cairo_fill(cr);
}

// The blobs are stacked from the widest to the smallest, so each shower's stronger colour lies
// inside the weaker one.
void precipitation(cairo_t* cr) {
    land(cr, rgb(0xcfe3ef), rgb(0xe9eadf));
    blob(cr, 30, 38, 22, 12, rgb(0x5cc35c), 0.8);
    blob(cr, 34, 38, 12, 7, rgb(0xf2d53c), 0.9);
    blob(cr, 36, 38, 5, 3, rgb(0xe0452f), 0.9);
    blob(cr, 64, 48, 14, 7, rgb(0x5cc35c), 0.75);
    blob(cr, 66, 48, 5, 3, rgb(0xf2d53c), 0.9);
}

void temperature(cairo_t* cr) {
    auto* gradient = cairo_pattern_create_linear(0, 0, 0, kMapH);
    cairo_pattern_add_color_stop_rgb(gradient, 0, 0.55, 0.72, 0.95);
    cairo_pattern_add_color_stop_rgb(gradient, 0.5, 0.98, 0.9, 0.55);
    cairo_pattern_add_color_stop_rgb(gradient, 1, 0.97, 0.62, 0.45);
    cairo_set_source(cr, gradient);
    cairo_paint(cr);
    // The context holds its own reference to the pattern, so this one is released here.
    cairo_pattern_destroy(gradient);
    source(cr, kWhite, 0.5);
    cairo_set_line_width(cr, 0.8);
    for (int i = 1; i < 4; ++i) {
        // The lines lie at y 15, 30 and 45; control points 5 above and 5 below bend them into a
        // shallow wave.
        cairo_move_to(cr, 0, 15 * i);
        cairo_curve_to(cr, 28, 15 * i - 5, 56, 15 * i + 5, 84, 15 * i);
        cairo_stroke(cr);
    }
}

void satellite(cairo_t* cr) {
    land(cr, rgb(0x9fb4c4), rgb(0xb7bfa8));
    blob(cr, 22, 30, 20, 9, kWhite, 0.85);
    blob(cr, 48, 24, 16, 7, kWhite, 0.8);
    blob(cr, 70, 44, 14, 8, kWhite, 0.75);
}

void wind(cairo_t* cr) {
    land(cr, rgb(0xdde9f0), rgb(0xeef0ea));
    cairo_set_line_width(cr, 1.4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 5; ++i) {
        const double y = 10 + 10 * i;
        source(cr, i % 2 ? rgb(0x6d8fb3) : rgb(0x4e9a8f));
        cairo_move_to(cr, 4, y);
        cairo_curve_to(cr, 28, y - 6, 52, y + 6, 78, y);
        cairo_stroke(cr);
        // The arrow head meets the curve's end at x 78, so the two must move together.
        cairo_move_to(cr, 74, y - 3);
        cairo_line_to(cr, 78, y);
        cairo_line_to(cr, 74, y + 3);
        cairo_stroke(cr);
    }
}

void traffic(cairo_t* cr) {
    source(cr, rgb(0xefece4));
    cairo_paint(cr);
    cairo_set_line_width(cr, 3);
    const struct {
        double x1, y1, x2, y2;
        Rgb colour;
    } roads[] = {{0, 18, 84, 26, rgb(0x3cae4a)},
                 {0, 46, 84, 40, rgb(0xf0b429)},
                 {26, 0, 34, 60, rgb(0x3cae4a)},
                 {62, 0, 56, 60, rgb(0xd9402b)}};
    // Later roads are painted over earlier ones, so the two steep roads cross on top of the flat
    // ones.
    for (const auto& road : roads) {
        source(cr, road.colour);
        cairo_move_to(cr, road.x1, road.y1);
        cairo_line_to(cr, road.x2, road.y2);
        cairo_stroke(cr);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: draw_weather_art SOURCE_ROOT\n";
        return 2;
    }
    const fs::path images = fs::path(argv[1]) / "resources/images";
    // The sizes given here are the ones the drawing functions' fixed coordinates were laid out
    // for, so changing a size means changing its drawing too.
    both(images, "arrow_left", "png", 12, 20, [](cairo_t* cr) { chevron(cr, true); });
    both(images, "arrow_right", "png", 12, 20, [](cairo_t* cr) { chevron(cr, false); });
    both(images, "weather_search_icon", "png", 32, 32, searchGlass);
    both(images, "unknown_weather", "png", 102, 102, unknownWeather);
    both(images, "maps_percip", "jpg", kMapW, kMapH, precipitation);
    both(images, "maps_temp", "jpg", kMapW, kMapH, temperature);
    both(images, "maps_satellite", "jpg", kMapW, kMapH, satellite);
    both(images, "maps_wind", "jpg", kMapW, kMapH, wind);
    both(images, "maps_traffic", "jpg", kMapW, kMapH, traffic);
    return 0;
}
