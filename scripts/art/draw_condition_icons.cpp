// Draws the weather conditions' icons that the demo's weather replies point at
// (demo/images/weather): sun, moon, clouds, rain, snow, storm, fog and wind, by day and by
// night, on a transparent ground so they sit on either theme's background. Each cloud has a
// dark rim, so it shows on the day theme's white as well as on the night theme's grey.
// Run once and commit the images; see README.md here.
#include <cairo.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "ArtKit.hpp"

namespace fs = std::filesystem;
using namespace art;

namespace {

// Each icon is one function that paints on a 100 x 100 square, mostly by placing shared shapes at
// chosen spots and sizes. Later shapes cover earlier ones, so the order of calls inside an icon is
// its depth from back to front. The shapes change the context's colour and line width without
// putting them back, so each sets its own before it strokes. The program pairs every icon with a
// file name and hands it to writePng, stretched a little to fill 102 points.
const Rgb kSun = rgb(0xf5b400), kSunEdge = rgb(0xd98a00), kMoon = rgb(0xe8e4c8), kMoonEdge = rgb(0x9c9678),
          kCloud = rgb(0xe4e9ee), kDarkCloud = rgb(0x9aa6b2), kCloudEdge = rgb(0x56636f), kRain = rgb(0x2f7fd8),
          kSnow = rgb(0xffffff), kSnowEdge = rgb(0x5b8fc4), kBolt = rgb(0xffcc00), kBoltEdge = rgb(0xb07800),
          kFog = rgb(0x8c99a6), kWind = rgb(0x6f8596);

// Every icon is drawn on a 100 x 100 square.
void sun(cairo_t* cr, double cx, double cy, double r) {
    // Eight rays, 45 degrees apart, run from 1.3 to 1.7 radii, which leaves a gap around the disc.
    // With r = 22 they lie between 28.6 and 37.4 from the centre.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    source(cr, kSunEdge);
    cairo_set_line_width(cr, r * 0.16);
    for (int i = 0; i < 8; ++i) {
        const double a = i * M_PI / 4;
        cairo_move_to(cr, cx + std::cos(a) * r * 1.3, cy + std::sin(a) * r * 1.3);
        cairo_line_to(cr, cx + std::cos(a) * r * 1.7, cy + std::sin(a) * r * 1.7);
        cairo_stroke(cr);
    }
    // The last stroke emptied the path, so this circle starts afresh with no line leading in from
    // a ray.
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    source(cr, kSun);
    cairo_fill_preserve(cr);
    source(cr, kSunEdge);
    cairo_set_line_width(cr, r * 0.1);
    cairo_stroke(cr);
}

// Works on a temporary layer, because clearing straight on the picture would also erase whatever
// was drawn there before. Popping the layer brings back the earlier operator too, so the last
// paint is an ordinary one.
void moon(cairo_t* cr, double cx, double cy, double r) {
    // A crescent: the disc less a disc moved up and to the right.
    cairo_push_group(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    source(cr, kMoon);
    cairo_fill_preserve(cr);
    source(cr, kMoonEdge);
    cairo_set_line_width(cr, r * 0.1);
    cairo_stroke(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    // With r = 30 at (50, 50) the disc taken away has its centre at (66.5, 38) and a radius of
    // 25.5. It goes after the rim is stroked, so the crescent's inner curve has no rim.
    cairo_arc(cr, cx + r * 0.55, cy - r * 0.4, r * 0.85, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
}

void cloud(cairo_t* cr, double cx, double cy, double s, Rgb body) {
    auto shape = [&] {
        cairo_new_path(cr);
        // A new sub-path drops the current point; without it each arc would be joined to the
        // previous circle by a straight line, which the rim would show.
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx - 0.45 * s, cy + 0.05 * s, 0.3 * s, 0, 2 * M_PI);
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx + 0.05 * s, cy - 0.15 * s, 0.42 * s, 0, 2 * M_PI);
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx + 0.5 * s, cy + 0.08 * s, 0.28 * s, 0, 2 * M_PI);
        cairo_new_sub_path(cr);
        roundedRect(cr, cx - 0.75 * s, cy + 0.02 * s, 1.53 * s, 0.34 * s, 0.17 * s);
    };
    // The rim first and the body over it, so only the outer edge of the circles shows.
    shape();
    source(cr, kCloudEdge);
    cairo_set_line_width(cr, 0.1 * s);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    // The stroke used up the path, so it is built again. The fill hides the inner half of the rim
    // and leaves 0.05 s outside the body.
    shape();
    source(cr, body);
    cairo_fill(cr);
}

// Drops start 18 apart, at x = 32, 50, 68 and 86 for a count of 4; a fifth would start at 104,
// outside the square.
void drops(cairo_t* cr, int count) {
    source(cr, kRain);
    cairo_set_line_width(cr, 5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < count; ++i) {
        const double x = 32 + i * 18;
        cairo_move_to(cr, x, 72);
        cairo_line_to(cr, x - 5, 88);
        cairo_stroke(cr);
    }
}

void flake(cairo_t* cr, double cx, double cy, double r) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // All three lines are drawn wide in the edge colour before any is drawn narrow in white, so no
    // edge crosses the white centre. The edge left showing is (5 - 2.4) / 2 = 1.3 on each side,
    // whatever r is.
    for (const auto& [colour, width] : {std::pair{kSnowEdge, 5.0}, std::pair{kSnow, 2.4}}) {
        source(cr, colour);
        cairo_set_line_width(cr, width);
        for (int i = 0; i < 3; ++i) {
            // The lines lie at 30, 90 and 150 degrees, and each passes through the centre, giving
            // six arms with one pair upright.
            const double a = i * M_PI / 3 + M_PI / 6;
            cairo_move_to(cr, cx - std::cos(a) * r, cy - std::sin(a) * r);
            cairo_line_to(cr, cx + std::cos(a) * r, cy + std::sin(a) * r);
            cairo_stroke(cr);
        }
    }
}

// The points are fixed and suit the cloud that thunderstorm places: its body ends near y = 55 and
// the bolt starts at 58.
void bolt(cairo_t* cr) {
    cairo_move_to(cr, 52, 58);
    cairo_line_to(cr, 38, 80);
    cairo_line_to(cr, 50, 80);
    cairo_line_to(cr, 42, 98);
    cairo_line_to(cr, 64, 72);
    cairo_line_to(cr, 52, 72);
    cairo_line_to(cr, 60, 58);
    cairo_close_path(cr);
    source(cr, kBolt);
    cairo_fill_preserve(cr);
    source(cr, kBoltEdge);
    cairo_set_line_width(cr, 2.5);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

void lines(cairo_t* cr, Rgb colour, const std::vector<std::pair<double, double>>& spans, double top, double step) {
    source(cr, colour);
    cairo_set_line_width(cr, 6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    double y = top;
    for (const auto& [from, to] : spans) {
        cairo_move_to(cr, from, y);
        cairo_line_to(cr, to, y);
        cairo_stroke(cr);
        y += step;
    }
}

void sunny(cairo_t* cr) {
    sun(cr, 50, 50, 22);
}
void clearNight(cairo_t* cr) {
    moon(cr, 50, 50, 30);
}
void partlyCloudy(cairo_t* cr) {
    // The sun goes first so that the cloud hides its lower right part.
    sun(cr, 38, 36, 17);
    cloud(cr, 56, 60, 42, kCloud);
}
void partlyCloudyNight(cairo_t* cr) {
    moon(cr, 36, 36, 22);
    cloud(cr, 56, 60, 42, kCloud);
}
void cloudy(cairo_t* cr) {
    cloud(cr, 62, 40, 30, kDarkCloud);
    cloud(cr, 46, 58, 44, kCloud);
}
void rain(cairo_t* cr) {
    cloud(cr, 50, 42, 46, kDarkCloud);
    drops(cr, 4);
}
void snow(cairo_t* cr) {
    cloud(cr, 50, 42, 46, kCloud);
    flake(cr, 34, 82, 9);
    flake(cr, 66, 82, 9);
}
void heavySnow(cairo_t* cr) {
    // The cloud sits 4 higher than in snow, which leaves room for the lowest flake, whose tip
    // reaches about 96.5.
    cloud(cr, 50, 38, 46, kDarkCloud);
    flake(cr, 28, 76, 8);
    flake(cr, 50, 86, 8);
    flake(cr, 72, 76, 8);
}
void thunderstorm(cairo_t* cr) {
    cloud(cr, 50, 38, 46, kDarkCloud);
    bolt(cr);
}
void fog(cairo_t* cr) {
    cloud(cr, 50, 34, 40, kCloud);
    // Three spans from y = 66 in steps of 12 put the lines at 66, 78 and 90.
    lines(cr, kFog, {{18, 70}, {30, 84}, {16, 78}}, 66, 12);
}
void windy(cairo_t* cr) {
    source(cr, kWind);
    cairo_set_line_width(cr, 6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Three gusts, each ending in a curl.
    const struct { double y, end, curl; } gusts[] = {{34, 66, 10}, {52, 78, 12}, {70, 58, 9}};
    for (const auto& gust : gusts) {
        cairo_move_to(cr, 14, gust.y);
        cairo_line_to(cr, gust.end, gust.y);
        // The arc's centre is straight above the line's end by its radius, so at 90 degrees it
        // begins exactly there. It then turns 252 degrees through the right and the top: the first
        // gust ends at (66, 34) and curls around (66, 24).
        cairo_arc_negative(cr, gust.end, gust.y - gust.curl, gust.curl, M_PI / 2, -M_PI * 0.9);
        cairo_stroke(cr);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: draw_condition_icons SOURCE_ROOT\n";
        return 2;
    }
    const fs::path folder = fs::path(argv[1]) / "demo/images/weather";
    const std::pair<const char*, std::function<void(cairo_t*)>> icons[] = {
        {"sunny", sunny},
        {"clear_night", clearNight},
        {"partly_cloudy", partlyCloudy},
        {"partly_cloudy_night", partlyCloudyNight},
        {"cloudy", cloudy},
        {"rain", rain},
        {"snow", snow},
        {"heavy_snow", heavySnow},
        {"thunderstorm", thunderstorm},
        {"fog", fog},
        {"wind", windy},
    };
    // One picture at twice the conditions panel's 102 points, which the tiles scale down.
    for (const auto& [name, draw] : icons)
        writePng(folder / (std::string(name) + ".png"), 102, 102, 2, [&](cairo_t* cr) {
            // Stretches the 100-unit square over the whole 102 points, so 50 lands on 51, the
            // middle.
            cairo_scale(cr, 1.02, 1.02);
            draw(cr);
        });
    return 0;
}
