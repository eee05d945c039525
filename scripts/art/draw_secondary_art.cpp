// Draws the pictures of the secondary screens and of the settings toolkit: the settings
// rows' icons, the about screen's play button, the news team's arrows, header pictures,
// blank profile and social-network badges, the recommended apps' open arrow, and the
// toolkit's own toolbar arrows and rating stars (in resources/QJSettings.bundle). Run once
// and commit the images; see README.md here.
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <cstdio>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "ArtText.hpp"

namespace fs = std::filesystem;
using namespace art;

namespace {

// Paints small icons, header bands and badges, each through a function that takes a cairo context
// and draws in the picture's own units. Pictures that differ only in colour or wording come from
// functions that return such a function with the values stored inside it. The program first makes
// the project's fonts the default, which the badges' text needs, then passes each drawing with its
// folder, name, type and size to the shared function both. The silhouettes cut their holes by
// switching the operator to clear and leave it so, which means cutting has to be their last step.
const Rgb kNavy = rgb(0x334f66), kWhite = rgb(0xffffff);

const Rgb kBlack = rgb(0x000000);

// Row icons are 24 x 24 silhouettes in black; the screens paint them in the theme's colour.
void schoolIcon(cairo_t* cr) {
    source(cr, kBlack);
    cairo_move_to(cr, 12, 2);
    cairo_line_to(cr, 22, 9);
    cairo_line_to(cr, 2, 9);
    cairo_close_path(cr);
    cairo_rectangle(cr, 4, 10, 16, 12);
    cairo_fill(cr);
    // The door and windows become transparent rather than painted, so the background shows through
    // them in either theme.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_rectangle(cr, 10, 15, 4, 7);
    cairo_rectangle(cr, 6, 12, 3, 3);
    cairo_rectangle(cr, 15, 12, 3, 3);
    cairo_fill(cr);
}

void warningIcon(cairo_t* cr) {
    source(cr, kBlack);
    cairo_move_to(cr, 12, 2);
    cairo_line_to(cr, 23, 21);
    cairo_line_to(cr, 1, 21);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    // The bar and the dot of the exclamation mark, both centred on x = 12 with a gap of 1.5
    // between them.
    cairo_rectangle(cr, 11, 8, 2, 7);
    cairo_rectangle(cr, 11, 16.5, 2, 2);
    cairo_fill(cr);
}

void boltIcon(cairo_t* cr) {
    source(cr, kBlack);
    cairo_move_to(cr, 14, 1);
    cairo_line_to(cr, 4, 14);
    cairo_line_to(cr, 11, 14);
    cairo_line_to(cr, 9, 23);
    cairo_line_to(cr, 20, 9);
    cairo_line_to(cr, 13, 9);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void lightDarkIcon(cairo_t* cr) {
    source(cr, kBlack);
    cairo_set_line_width(cr, 2);
    cairo_arc(cr, 12, 12, 9, 0, 2 * M_PI);
    cairo_stroke(cr);
    // The right half of the disc: the arc runs from the top to the bottom and closing the path
    // adds the straight edge. The ring's stroke emptied the path, so the two don't join.
    cairo_arc(cr, 12, 12, 9, -M_PI / 2, M_PI / 2);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void shieldIcon(cairo_t* cr) {
    source(cr, kBlack);
    cairo_move_to(cr, 12, 1);
    cairo_line_to(cr, 21, 5);
    // The two curves mirror each other about x = 12 (21 against 3, 17 against 7), so a change to
    // one needs the matching change to the other.
    cairo_curve_to(cr, 21, 14, 17, 20, 12, 23);
    cairo_curve_to(cr, 7, 20, 3, 14, 3, 5);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_set_line_width(cr, 2.2);
    // The tick is a line cut out of the shield; under the clear operator the source colour has no
    // effect.
    cairo_move_to(cr, 7.5, 12);
    cairo_line_to(cr, 11, 15.5);
    cairo_line_to(cr, 17, 8.5);
    cairo_stroke(cr);
}

void aboutIcon(cairo_t* cr) {
    source(cr, kBlack);
    cairo_arc(cr, 12, 12, 10.5, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_arc(cr, 12, 7, 1.6, 0, 2 * M_PI);
    cairo_fill(cr);
    // The stem is 2.8 wide from 10.6, so its middle is at 12, under the dot.
    cairo_rectangle(cr, 10.6, 10, 2.8, 8);
    cairo_fill(cr);
}

void feedbackIcon(cairo_t* cr) {
    source(cr, kBlack);
    roundedRect(cr, 2, 3, 20, 14, 3);
    cairo_fill(cr);
    // The tail starts at y = 16 while the bubble ends at 17; the overlap keeps a seam from showing
    // between the two fills.
    cairo_move_to(cr, 6, 16);
    cairo_line_to(cr, 6, 22);
    cairo_line_to(cr, 12, 16);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    for (double x : {7.0, 12.0, 17.0}) {
        cairo_arc(cr, x, 10, 1.5, 0, 2 * M_PI);
        cairo_fill(cr);
    }
}

void playIcon(cairo_t* cr) {
    source(cr, kBlack);
    cairo_set_line_width(cr, 2);
    cairo_arc(cr, 15, 15, 13, 0, 2 * M_PI);
    cairo_stroke(cr);
    // The corners' mean x is (11.5 + 22 + 11.5) / 3 = 15, so the triangle balances on the ring's
    // centre although its box lies to the right of it.
    cairo_move_to(cr, 11.5, 8.5);
    cairo_line_to(cr, 22, 15);
    cairo_line_to(cr, 11.5, 21.5);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// Points are fractions of the size, so one shape serves pictures of different proportions. For 10
// x 16 it runs (3, 2.4), (7, 8), (3, 13.6).
void chevron(cairo_t* cr, double w, double h, double line) {
    source(cr, kBlack);
    cairo_set_line_width(cr, line);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_move_to(cr, w * 0.3, h * 0.15);
    cairo_line_to(cr, w * 0.7, h * 0.5);
    cairo_line_to(cr, w * 0.3, h * 0.85);
    cairo_stroke(cr);
}

void openIcon(cairo_t* cr) {
    source(cr, kBlack);
    cairo_set_line_width(cr, 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The frame is left open at its upper right corner, where the arrow passes out.
    cairo_move_to(cr, 9, 4);
    cairo_line_to(cr, 4, 4);
    cairo_line_to(cr, 4, 18);
    cairo_line_to(cr, 18, 18);
    cairo_line_to(cr, 18, 13);
    cairo_stroke(cr);
    cairo_move_to(cr, 10, 12);
    cairo_line_to(cr, 18, 4);
    cairo_stroke(cr);
    // The head is a filled triangle that covers the end of the shaft at (18, 4).
    cairo_move_to(cr, 12, 3);
    cairo_line_to(cr, 19, 3);
    cairo_line_to(cr, 19, 10);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void blankProfile(cairo_t* cr) {
    fill(cr, rgb(0xd8dde2), 0, 0, 150, 150);
    source(cr, rgb(0x9aa5b1));
    cairo_arc(cr, 75, 58, 26, 0, 2 * M_PI);
    cairo_fill(cr);
    // With y pointing down, the arc from pi to 2 pi is the upper half of the circle. Centred on
    // the bottom edge, it forms shoulders that peak at y = 98, below the head's lowest point at
    // 84.
    cairo_arc(cr, 75, 150, 52, M_PI, 2 * M_PI);
    cairo_fill(cr);
}

// A header band: a colour with soft diagonal stripes.
std::function<void(cairo_t*)> banner(Rgb base, Rgb stripe) {
    // The colours are captured by value, since the returned function is run after this one has
    // ended.
    return [base, stripe](cairo_t* cr) {
        fill(cr, base, 0, 0, 320, 90);
        source(cr, stripe, 0.35);
        // Each stripe is 16 wide and leans 90 to the right over the band's height. The first
        // starts at x = -90 so that its top meets the left corner; starting at 0 would leave that
        // corner bare. All go into one path, filled once.
        for (double x = -90; x < 320; x += 36) {
            cairo_move_to(cr, x, 90);
            cairo_line_to(cr, x + 90, 0);
            cairo_line_to(cr, x + 106, 0);
            cairo_line_to(cr, x + 16, 90);
            cairo_close_path(cr);
        }
        cairo_fill(cr);
    };
}

// A social row's badge: a round tile with the network's initials (no maker's mark).
std::function<void(cairo_t*)> badge(Rgb colour, const std::string& initials) {
    // Keeps its own copy of the initials, because the parameter is a reference to a string that
    // may not last as long as the returned function.
    return [colour, initials](cairo_t* cr) {
        source(cr, colour);
        cairo_arc(cr, 15, 15, 15, 0, 2 * M_PI);
        cairo_fill(cr);
        text(cr, initials, "Oswald Bold 12", kWhite, 15, 15, Align::Centre);
    };
}

void toolbarArrow(cairo_t* cr, bool back) {
    if (back) {
        // Together these map x to 22 - x, so the tip at 15.4 lands at 6.6. The order matters:
        // scaling first would send the arrow off the left of the picture.
        cairo_translate(cr, 22, 0);
        cairo_scale(cr, -1, 1);
    }
    chevron(cr, 22, 22, 2.5);
}

void star(cairo_t* cr, bool full) {
    source(cr, rgb(full ? 0xf5a623 : 0xb8b8b8));
    for (int i = 0; i < 10; ++i) {
        // Ten points, 36 degrees apart, alternate between the tips' radius and the notches'. The
        // first points straight up, to (10, 1).
        const double r = i % 2 == 0 ? 9.5 : 4;
        const double a = -M_PI / 2 + i * M_PI / 5;
        const double x = 10 + r * std::cos(a), y = 10.5 + r * std::sin(a);
        i == 0 ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
    // Both stars use the same points, so a full and an empty one line up in a row.
    if (full) {
        cairo_fill(cr);
    } else {
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: draw_secondary_art SOURCE_ROOT\n";
        return 2;
    }
    fs::path root = argv[1];
    // A new configuration holds no fonts, so text can only be set in the files added below. The
    // loop throws if the folder doesn't exist, before anything is drawn.
    FcConfig* config = FcConfigCreate();
    for (auto& entry : fs::directory_iterator(root / "resources/fonts/ttf")) {
        FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(entry.path().c_str()));
    }
    // The FreeType kind is asked for because it is the one built on fontconfig, which the next
    // call relies on.
    auto* fontMap = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(fontMap), config);
    // Pango's cairo layouts take their fonts from the default map, so this has to come before the
    // first drawing with text.
    pango_cairo_font_map_set_default(PANGO_CAIRO_FONT_MAP(fontMap));

    const fs::path images = root / "resources/images";
    both(images, "school_closings_icon", "png", 24, 24, schoolIcon);
    both(images, "weather_alert_icon", "png", 24, 24, warningIcon);
    both(images, "breaking_news_icon", "png", 24, 24, boltIcon);
    both(images, "light_dark_icon", "png", 24, 24, lightDarkIcon);
    both(images, "privacy_policy_icon", "png", 24, 24, shieldIcon);
    both(images, "about_icon", "png", 24, 24, aboutIcon);
    both(images, "feedback_icon", "png", 24, 24, feedbackIcon);
    both(images, "play", "png", 30, 30, playIcon);
    // The drawing function isn't told the picture's size, so the size given to chevron must repeat
    // the one given to both.
    both(images, "table_view_cell_right", "png", 10, 16, [](cairo_t* cr) { chevron(cr, 10, 16, 2); });
    both(images, "table_view_cell_right_disclosure_arrow", "png", 15, 20, [](cairo_t* cr) { chevron(cr, 15, 20, 2); });
    both(images, "open_icon", "png", 22, 22, openIcon);
    both(images, "blank_profile", "png", 150, 150, blankProfile);
    // These are JPEGs, which hold no transparency; banner paints the full 320 x 90 first, so no
    // bare ground is left.
    both(images, "talent_banner_default_red", "jpg", 320, 90, banner(rgb(0x96262a), rgb(0xc2484c)));
    both(images, "team_header", "jpg", 320, 90, banner(kNavy, rgb(0x4f6f8a)));
    both(images, "facebook", "png", 30, 30, badge(rgb(0x3b5b98), "FB"));
    both(images, "twitter", "png", 30, 30, badge(rgb(0x1d9bf0), "TW"));
    both(images, "linkedin", "png", 30, 30, badge(rgb(0x0a66c2), "IN"));
    both(images, "pinterest", "png", 30, 30, badge(rgb(0xbd081c), "PI"));

    const fs::path toolkit = root / "resources/QJSettings.bundle";
    both(toolkit, "back", "png", 22, 22, [](cairo_t* cr) { toolbarArrow(cr, true); });
    both(toolkit, "forward", "png", 22, 22, [](cairo_t* cr) { toolbarArrow(cr, false); });
    both(toolkit, "StarFullLarge", "png", 20, 20, [](cairo_t* cr) { star(cr, true); });
    both(toolkit, "StarEmptyLarge", "png", 20, 20, [](cairo_t* cr) { star(cr, false); });
    return 0;
}
