// Draws the app's own pictures and icons that are not shell art: the tutorial's slide
// pictures (small drawings of our own screens on a phone), its icons, arrows and dots, and
// the feed's placeholder, play symbols and playlist button. Run once and commit the
// images; see README.md here.
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>
#include <cstdio>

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

// kSubGrey and kLightGrey hold the same value but serve different places: the submenu's background
// and the backdrop behind the phone.
const Rgb kNavy = rgb(0x334f66), kRed = rgb(0x96262a), kWhite = rgb(0xffffff), kInk = rgb(0x333333),
          kMenuGrey = rgb(0x555555), kSubGrey = rgb(0xaaaaaa), kLightGrey = rgb(0xaaaaaa), kRule = rgb(0xdddddd);

// ---- Small drawings of our screens, inside a phone ----------------------------------------

// The phone's screen is 150 x 266 points at (112.5, 22) of a 375 x 310 picture.
constexpr double kPicW = 375, kPicH = 310, kScrX = 112.5, kScrY = 24, kScrW = 150, kScrH = 266;

// Paints the backdrop, the phone's shadow and body, then runs `screen` with its origin at the
// screen's top left corner. Callbacks therefore draw in 0..150 by 0..266, while whatever follows
// phone() uses picture coordinates. The body spans x 102.5 to 272.5 and y 8 to 310.
void phone(cairo_t* cr, const std::function<void(cairo_t*)>& screen) {
    fill(cr, kLightGrey, 0, 0, kPicW, kPicH);
    source(cr, rgb(0x000000), 0.18);
    // The shadow is the body's outline moved by (3, 4), and goes first so that the body covers the
    // rest of it.
    roundedRect(cr, kScrX - 10 + 3, kScrY - 16 + 4, kScrW + 20, kScrH + 36, 18);
    cairo_fill(cr);
    source(cr, rgb(0x1c1c1e));
    roundedRect(cr, kScrX - 10, kScrY - 16, kScrW + 20, kScrH + 36, 18);
    cairo_fill(cr);
    // A cairo clip can only shrink, so the restore below is what lets badges be drawn outside the
    // screen again. It also undoes the translation.
    cairo_save(cr);
    cairo_rectangle(cr, kScrX, kScrY, kScrW, kScrH);
    cairo_clip(cr);
    cairo_translate(cr, kScrX, kScrY);
    fill(cr, kWhite, 0, 0, kScrW, kScrH);
    screen(cr);
    cairo_restore(cr);
}

void hamburger(cairo_t* cr, double x, double y, Rgb c) {
    for (int i = 0; i < 3; ++i) fill(cr, c, x, y + i * 4, 12, 1.6);
}

// The bar is 30 points high, which is why screens under it start their content at y 30.
void navBar(cairo_t* cr, const std::string& title, bool menuButton = true) {
    fill(cr, kNavy, 0, 0, kScrW, 30);
    if (menuButton) hamburger(cr, 7, 13, kWhite);
    text(cr, title, "Oswald Bold 9", kWhite, kScrW / 2, 16, Align::Centre);
}

// A stand-in photo: sky, hills and a sun, tinted.
void photo(cairo_t* cr, double x, double y, double w, double h, Rgb sky, Rgb land) {
    // The clip keeps the sun and hills inside the tile, whatever its proportions.
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    fill(cr, sky, x, y, w, h);
    source(cr, rgb(0xf2c14e));
    cairo_arc(cr, x + w * 0.75, y + h * 0.35, h * 0.14, 0, 2 * M_PI);
    cairo_fill(cr);
    source(cr, land);
    // The land starts at the bottom left corner, rolls to 55% of the height at the right edge,
    // then closes along the bottom.
    cairo_move_to(cr, x, y + h);
    cairo_curve_to(cr, x + w * 0.3, y + h * 0.45, x + w * 0.6, y + h * 0.9, x + w, y + h * 0.55);
    cairo_line_to(cr, x + w, y + h);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_restore(cr);
}

// The last line is cut to 60% so the block reads as a paragraph: two lines at width 78 come out 78
// and 46.8 wide. A single line is therefore a short one.
void headlineLines(cairo_t* cr, double x, double y, double w, int lines, Rgb c = rgb(0x999999)) {
    for (int i = 0; i < lines; ++i) fill(cr, c, x, y + i * 6, i + 1 == lines ? w * 0.6 : w, 3);
}

// A round badge with a symbol, as the tutorial's pictures point at buttons.
void badge(cairo_t* cr, double x, double y, double r, Rgb back, const std::function<void(cairo_t*)>& symbol) {
    source(cr, rgb(0x000000), 0.25);
    cairo_arc(cr, x + 1, y + 1.5, r, 0, 2 * M_PI);
    cairo_fill(cr);
    source(cr, back);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    cairo_fill(cr);
    // The symbol draws around (0, 0), the badge's centre. The restore also drops any line width or
    // cap it sets.
    cairo_save(cr);
    cairo_translate(cr, x, y);
    symbol(cr);
    cairo_restore(cr);
}

// The arms are 2s long and 0.36s thick, crossing at the origin: s = 11 gives 22 by 3.96.
void plusSymbol(cairo_t* cr, double s, Rgb c) {
    fill(cr, c, -s, -s * 0.18, 2 * s, s * 0.36);
    fill(cr, c, -s * 0.18, -s, s * 0.36, 2 * s);
}

// The triangle reaches from -0.6s to s, further right than left, so that its centre of mass falls
// close to the origin and it looks centred in a round badge.
void playTriangle(cairo_t* cr, double s, Rgb c) {
    source(cr, c);
    cairo_move_to(cr, -s * 0.6, -s);
    cairo_line_to(cr, s, 0);
    cairo_line_to(cr, -s * 0.6, s);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// A five-pointed star, as the menu marks favourites.
void starPath(cairo_t* cr, double s) {
    // Ten corners alternate between the outer radius s and the inner 0.45s, 36 degrees apart.
    // Since y grows downwards, starting at -90 degrees puts the first tip at the top. The path is
    // left for the caller to fill or stroke.
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 == 0 ? s : s * 0.45;
        const double a = -M_PI / 2 + i * M_PI / 5;
        if (i == 0)
            cairo_move_to(cr, r * std::cos(a), r * std::sin(a));
        else
            cairo_line_to(cr, r * std::cos(a), r * std::sin(a));
    }
    cairo_close_path(cr);
}

// A heart, the tutorial's sign of the favourites.
void heartPath(cairo_t* cr, double s) {
    // Runs from the bottom tip up the left lobe to the notch at -0.45s, then back down the
    // mirrored right lobe.
    cairo_move_to(cr, 0, s * 0.85);
    cairo_curve_to(cr, -s * 1.45, -s * 0.15, -s * 0.65, -s * 1.25, 0, -s * 0.45);
    cairo_curve_to(cr, s * 0.65, -s * 1.25, s * 1.45, -s * 0.15, 0, s * 0.85);
    cairo_close_path(cr);
}

// The box ends at -0.45s, where the cone begins. Callers fill this path before calling
// speakerWaves(), whose stroke would otherwise outline the speaker as well.
void speakerPath(cairo_t* cr, double s) {
    cairo_rectangle(cr, -s, -s * 0.35, s * 0.55, s * 0.7);
    cairo_move_to(cr, -s * 0.45, -s * 0.35);
    cairo_line_to(cr, s * 0.15, -s);
    cairo_line_to(cr, s * 0.15, s);
    cairo_line_to(cr, -s * 0.45, s * 0.35);
    cairo_close_path(cr);
}

void speakerWaves(cairo_t* cr, double s, Rgb c, double width) {
    source(cr, c);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The two arcs share the cone's mouth as centre and open 45 degrees either way to the right;
    // for s = 11 their radii are 4.95 and 9.9. The new sub-path stops cairo from joining them with
    // a line.
    for (int i = 1; i <= 2; ++i) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, s * 0.15, 0, s * 0.45 * i, -M_PI / 4, M_PI / 4);
    }
    cairo_stroke(cr);
}

// Playlist rows: title lines, a drag handle on the right.
void playlistRows(cairo_t* cr, double top, int count, double shiftRow = -1, double shift = 0) {
    const Rgb skies[] = {rgb(0x7fb3d5), rgb(0xd5a6bd), rgb(0xf9cb9c), rgb(0xa2c4c9)};
    for (int i = 0; i < count; ++i) {
        const double y = top + i * 40;
        // The default shiftRow of -1 matches no row. A match moves the row's background, photo,
        // lines and handle sideways, but the rule below it stays put across the full width.
        const double dx = i == shiftRow ? shift : 0;
        fill(cr, kWhite, dx, y, kScrW, 40);
        photo(cr, 6 + dx, y + 7, 36, 26, skies[i % 4], rgb(0x6a8f5a));
        headlineLines(cr, 48 + dx, y + 12, 78, 2, kInk);
        for (int k = 0; k < 3; ++k) fill(cr, rgb(0xbbbbbb), 132 + dx, y + 16 + k * 4, 10, 1.4);
        fill(cr, kRule, 0, y + 39.5, kScrW, 0.5);
    }
}

// Takes the screen from y 232 down. Five playlist rows starting at y 30 end at y 230, just clear
// of it.
void playerBar(cairo_t* cr) {
    fill(cr, kNavy, 0, kScrH - 34, kScrW, 34);
    badge(cr, kScrW / 2, kScrH - 17, 11, kRed, [](cairo_t* c) { playTriangle(c, 5, kWhite); });
    fill(cr, rgb(0x8aa0b2), 10, kScrH - 18, 40, 2);
    fill(cr, rgb(0x8aa0b2), kScrW - 50, kScrH - 18, 40, 2);
}

void tutListen(cairo_t* cr) {
    phone(cr, [](cairo_t* c) {
        navBar(c, "PLAYLIST");
        playlistRows(c, 30, 5);
        playerBar(c);
    });
    // Drawn after phone() has restored the context, so this is in picture coordinates. The disc's
    // left rim is at x 274, just right of the phone's body at 272.5.
    badge(cr, 300, 80, 26, kRed, [](cairo_t* c) {
        source(c, kWhite);
        speakerPath(c, 11);
        cairo_fill(c);
        speakerWaves(c, 11, kWhite, 2.2);
    });
}

void tutMenu(cairo_t* cr) {
    phone(cr, [](cairo_t* c) {
        // The submenu's grey covers the whole screen first; the menu column then hides the left 96
        // points of it.
        fill(c, kSubGrey, 0, 0, kScrW, kScrH);
        fill(c, kMenuGrey, 0, 0, 96, kScrH);
        source(c, kWhite);
        roundedRect(c, 6, 10, 84, 14, 7);
        cairo_fill(c);
        text(c, "Search", "Open Sans 6", rgb(0x999999), 14, 12);
        const char* rows[] = {"My News Feed", "Weather", "Traffic",  "Top Stories",
                              "Community",    "Sports",  "Playlist", "Settings"};
        for (int i = 0; i < 8; ++i) {
            const double y = 32 + i * 26;
            // Row 3, Top Stories, is highlighted because the submenu on the right lists its
            // sections. Changing one means changing the other.
            if (i == 3) fill(c, kNavy, 0, y, 96, 26);
            text(c, rows[i], "Oswald Regular 8", kWhite, 8, y + 7);
            fill(c, rgb(0x444444), 6, y + 25.5, 84, 0.5);
        }
        const char* subs[] = {"All Top Stories", "Local News", "Politics", "Business"};
        for (int i = 0; i < 4; ++i) text(c, subs[i], "Oswald Regular 7", kInk, 100, 36 + i * 22.0);
    });
    // This badge sits on the left, next to the menu: its rim reaches x 102, just short of the
    // phone's body at 102.5.
    badge(cr, 76, 80, 26, kNavy, [](cairo_t* c) {
        for (int i = 0; i < 3; ++i) fill(c, kWhite, -11, -7 + i * 6.5, 22, 2.6);
    });
}

// The playlist button's icon: three lines and a plus or a minus, as the toolbar draws it.
void playlistButtonIcon(cairo_t* cr, double s, Rgb c, bool add) {
    // The lines lie at -0.7s, -0.15s and 0.4s. The last is shorter, ending at 0.1s, to leave room
    // for the sign that starts at 0.35s.
    for (int i = 0; i < 3; ++i) fill(cr, c, -s, -s * 0.7 + i * s * 0.55, i == 2 ? s * 1.1 : s * 1.6, s * 0.2);
    fill(cr, c, s * 0.35, s * 0.5, s * 0.9, s * 0.2);
    // The upright is centred on the minus at (0.8s, 0.6s), so adding it turns the minus into a
    // plus.
    if (add) fill(cr, c, s * 0.7, s * 0.15, s * 0.2, s * 0.9);
}

// An article page: picture, headline, body and the toolbar with the font-size and playlist
// buttons; the playlist button shows `add` (not yet in the playlist) or remove.
void articlePage(cairo_t* cr, bool add) {
    navBar(cr, "ARTICLE 3/9", false);
    photo(cr, 0, 30, kScrW, 84, rgb(0x7fb3d5), rgb(0x4d7c3f));
    // The photo covers y 30 to 114, so the white headline must come after it to show on top.
    text(cr, "Riverside park opens", "Oswald Regular 9", kWhite, 6, 98);
    headlineLines(cr, 8, 124, kScrW - 16, 9);
    fill(cr, rgb(0xf2f2f2), 0, kScrH - 28, kScrW, 28);
    fill(cr, kRule, 0, kScrH - 28, kScrW, 0.5);
    text(cr, "Aa", "Oswald Regular 8", kNavy, 48, kScrH - 22, Align::Centre);
    text(cr, "Font Size", "Oswald Regular 5", kNavy, 48, kScrH - 11, Align::Centre);
    // playlistButtonIcon() draws around the origin, hence the move to the button's place; the
    // restore puts the label below back in screen coordinates.
    cairo_save(cr);
    cairo_translate(cr, 102, kScrH - 18);
    playlistButtonIcon(cr, 5, kNavy, add);
    cairo_restore(cr);
    text(cr, "Playlist", "Oswald Regular 5", kNavy, 102, kScrH - 11, Align::Centre);
}

void tutAdd(cairo_t* cr) {
    phone(cr, [](cairo_t* c) { articlePage(c, true); });
    const Rgb green = rgb(0x2f8f4e);
    // The badge repeats the toolbar's icon at twice its size, 10 against 5, so the two are seen as
    // the same button.
    badge(cr, 300, 250, 26, green, [](cairo_t* c) { playlistButtonIcon(c, 10, kWhite, true); });
    source(cr, green);
    cairo_set_line_width(cr, 2);
    // The pointer line runs in picture coordinates from just off the badge to (224.5, 272). The
    // toolbar icon is centred at (214.5, 272), so the line stops short of it.
    cairo_move_to(cr, 274, 262);
    cairo_line_to(cr, kScrX + 112, kScrY + kScrH - 18);
    cairo_stroke(cr);
}

// Uses the same positions as tutAdd(), with the minus and red in place of the plus and green. Move
// the toolbar button or the badge and both pointer lines need the same change.
void tutRemove(cairo_t* cr) {
    phone(cr, [](cairo_t* c) { articlePage(c, false); });
    badge(cr, 300, 250, 26, kRed, [](cairo_t* c) { playlistButtonIcon(c, 10, kWhite, false); });
    source(cr, kRed);
    cairo_set_line_width(cr, 2);
    cairo_move_to(cr, 274, 262);
    cairo_line_to(cr, kScrX + 112, kScrY + kScrH - 18);
    cairo_stroke(cr);
}

void tutFavourite(cairo_t* cr) {
    phone(cr, [](cairo_t* c) {
        fill(c, kSubGrey, 0, 0, kScrW, kScrH);
        fill(c, kMenuGrey, 0, 0, 96, kScrH);
        const char* subs[] = {"All Sports", "High School", "College", "Pro Teams", "Outdoors"};
        for (int i = 0; i < 5; ++i) {
            const double y = 30 + i * 30;
            // The width limit of 40 ends a long label with an ellipsis by x 140, before the centre
            // of its star at 142.
            text(c, subs[i], "Oswald Regular 8", kInk, 100, y + 8, Align::Left, 40);
            cairo_save(c);
            cairo_translate(c, 142, y + 14);
            starPath(c, 5);
            // Rows 1 and 3 show chosen favourites as filled stars, the others as outlines. Either
            // branch uses up the path, so the next star starts afresh.
            if (i == 1 || i == 3) {
                source(c, kRed);
                cairo_fill(c);
            } else {
                source(c, rgb(0x777777));
                cairo_set_line_width(c, 0.9);
                cairo_stroke(c);
            }
            cairo_restore(c);
        }
        const char* rows[] = {"My News Feed", "Weather", "Traffic", "Top Stories", "Sports"};
        for (int i = 0; i < 5; ++i) {
            const double y = 32 + i * 26;
            // Sports, row 4, is highlighted to match the sports sections in the submenu.
            if (i == 4) fill(c, kNavy, 0, y, 96, 26);
            text(c, rows[i], "Oswald Regular 8", kWhite, 8, y + 7);
        }
    });
    badge(cr, 300, 100, 26, kRed, [](cairo_t* c) {
        source(c, kWhite);
        starPath(c, 14);
        cairo_fill(c);
    });
}

void tutRead(cairo_t* cr) {
    phone(cr, [](cairo_t* c) {
        navBar(c, "TOP STORIES");
        photo(c, 0, 30, kScrW, 86, rgb(0x7fb3d5), rgb(0x4d7c3f));
        // A width of 134 leaves 8 points on either side of the 150-point screen; a longer headline
        // ends in an ellipsis.
        text(c, "Riverside park opens to the public", "Oswald Bold 10", kInk, 8, 122, Align::Left, 134);
        text(c, "QZX News  \u00b7  2 hours ago", "Open Sans 5.5", rgb(0x888888), 8, 140);
        // Each paragraph of four lines is 21 points high, so steps of 32 leave a gap of 11 between
        // them.
        for (int p = 0; p < 3; ++p) headlineLines(c, 8, 154 + p * 32, 134, 4, rgb(0xaaaaaa));
    });
    badge(cr, 300, 110, 26, kNavy, [](cairo_t* c) {
        source(c, kWhite);
        cairo_rectangle(c, -9, -12, 18, 24);
        cairo_fill(c);
        for (int i = 0; i < 4; ++i) fill(c, kNavy, -6, -7 + i * 5, i == 3 ? 7 : 12, 1.8);
    });
}

void playlistEmpty(cairo_t* cr) {
    phone(cr, [](cairo_t* c) {
        navBar(c, "PLAYLIST");
        text(c, "Your playlist is empty.", "Open Sans 7", rgb(0x777777), kScrW / 2, 110, Align::Centre);
        text(c, "Tap + on any story to add it.", "Open Sans 6", rgb(0x999999), kScrW / 2, 124, Align::Centre);
        // Drawn inside the phone's callback, unlike the large badges, so it is in screen
        // coordinates and clipped to the screen.
        badge(c, kScrW / 2, 160, 14, rgb(0x2f8f4e), [](cairo_t* s) { plusSymbol(s, 6, kWhite); });
    });
}

// The playlist with stories in it and one more joining its end, as a story added from its page
// does: the tutorial's first picture when the list already holds stories.
void playlistAdding(cairo_t* cr) {
    phone(cr, [](cairo_t* c) {
        navBar(c, "PLAYLIST");
        playlistRows(c, 30, 3);
        // The new story, still sliding into its place below the others.
        source(c, rgb(0x000000), 0.25);
        // The new row lies at (6, 150) and its shadow at (8, 153). The row is drawn next and
        // covers the shadow except for a strip below it.
        cairo_rectangle(c, 8, 153, kScrW, 40);
        cairo_fill(c);
        // One row, its index 0 shifted 6 points right. It starts at y 150, where the three rows
        // above end.
        playlistRows(c, 150, 1, 0, 6);
        playerBar(c);
    });
    // Screen y 170 is the middle of the new row, which spans 150 to 190; kScrY turns that into a
    // picture coordinate.
    badge(cr, 310, kScrY + 170, 26, rgb(0x2f8f4e), [](cairo_t* c) { plusSymbol(c, 11, kWhite); });
}

void playlistMove(cairo_t* cr) {
    phone(cr, [](cairo_t* c) {
        navBar(c, "PLAYLIST");
        playlistRows(c, 30, 5);
        // The row being dragged, lifted over the others.
        source(c, rgb(0x000000), 0.25);
        cairo_rectangle(c, 2, 93, kScrW, 40);
        cairo_fill(c);
        cairo_save(c);
        // The translation is the target top minus the row's own: the row laid out at y 70 lands at
        // 90. It then covers the lower half of the second row and the upper half of the third, as
        // if caught between two places.
        cairo_translate(c, 0, 90 - 70);
        playlistRows(c, 70, 1);
        cairo_restore(c);
    });
    badge(cr, 300, 110, 26, kNavy, [](cairo_t* c) {
        source(c, kWhite);
        cairo_set_line_width(c, 2.4);
        cairo_move_to(c, 0, -13);
        cairo_line_to(c, 0, 13);
        cairo_stroke(c);
        // The sign of d mirrors one arrowhead into two, with bases at 7 and tips at 14 from the
        // centre. The shaft ends at 13, hidden inside the heads.
        for (int d : {-1, 1}) {
            cairo_move_to(c, -6, d * 7);
            cairo_line_to(c, 0, d * 14);
            cairo_line_to(c, 6, d * 7);
            cairo_close_path(c);
            cairo_fill(c);
        }
    });
}

// The lid and its handle overlap and are filled as one path. The lid ends at -0.53s and the
// tapering can starts at -0.45s, which leaves a thin gap between them.
void trashSymbol(cairo_t* cr, double s, Rgb c) {
    source(cr, c);
    cairo_rectangle(cr, -s, -s * 0.75, 2 * s, s * 0.22);
    cairo_rectangle(cr, -s * 0.3, -s, s * 0.6, s * 0.3);
    cairo_fill(cr);
    cairo_move_to(cr, -s * 0.8, -s * 0.45);
    cairo_line_to(cr, s * 0.8, -s * 0.45);
    cairo_line_to(cr, s * 0.6, s);
    cairo_line_to(cr, -s * 0.6, s);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void playlistDelete(cairo_t* cr) {
    phone(cr, [](cairo_t* c) {
        navBar(c, "PLAYLIST");
        // The third row, index 2, spans y 110 to 150 and slides 50 points left, baring x 100 to
        // 150.
        playlistRows(c, 30, 5, 2, -50);
        // Fills exactly the bared space. It follows the rows because the row's rule still runs the
        // full width and would otherwise cross the button.
        fill(c, kRed, kScrW - 50, 110, 50, 40);
        cairo_save(c);
        cairo_translate(c, kScrW - 25, 130);
        trashSymbol(c, 7, kWhite);
        cairo_restore(c);
    });
    badge(cr, 300, 130, 26, kRed, [](cairo_t* c) { trashSymbol(c, 11, kWhite); });
}

// ---- Icons ----------------------------------------------------------------------------------

// White symbols drawn on the tutorial's navy band (60 x 60 points).
void bandIcon(cairo_t* cr, const std::function<void(cairo_t*)>& symbol) {
    source(cr, kWhite);
    cairo_set_line_width(cr, 2.5);
    cairo_arc(cr, 30, 30, 27, 0, 2 * M_PI);
    cairo_stroke(cr);
    // The origin moves to the ring's centre and is not restored: the symbol is the last thing
    // drawn, and render() makes a new context for each image. The symbol starts with white and a
    // line width of 2.5 already set.
    cairo_translate(cr, 30, 30);
    symbol(cr);
}

void arrow(cairo_t* cr, bool left) {
    source(cr, kWhite);
    cairo_set_line_width(cr, 3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // d mirrors the chevron about x 22, the middle of the 44-point image: the right one has its
    // tip at (27, 22), the left one at (17, 22).
    const double d = left ? -1 : 1;
    cairo_move_to(cr, 22 - d * 4, 13);
    cairo_line_to(cr, 22 + d * 5, 22);
    cairo_line_to(cr, 22 - d * 4, 31);
    cairo_stroke(cr);
}

// A radius of 3.5 fills the 7-point image edge to edge. The active and inactive dots differ in
// opacity alone, 1 against 0.4.
void dot(cairo_t* cr, double alpha) {
    source(cr, kWhite, alpha);
    cairo_arc(cr, 3.5, 3.5, 3.5, 0, 2 * M_PI);
    cairo_fill(cr);
}

// The play symbol laid over feed pictures: a dark disc ringed in white with a white triangle.
void playIcon(cairo_t* cr, double side) {
    cairo_arc(cr, side / 2, side / 2, side / 2 - 1, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
    // Preserving the path lets the same circle be stroked as the ring; a plain fill would clear
    // it.
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_set_line_width(cr, side / 16);
    cairo_stroke(cr);
    // Sizes are fractions of the side, so one drawing serves both icons. The corners average to
    // about 0.507 of the side across, which keeps the triangle visually centred.
    cairo_move_to(cr, side * 0.40, side * 0.30);
    cairo_line_to(cr, side * 0.72, side * 0.50);
    cairo_line_to(cr, side * 0.40, side * 0.70);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// The feed's picture placeholder: a light tile with the station's letters.
void missingImage(cairo_t* cr) {
    fill(cr, rgb(0xcccccc), 0, 0, 160, 120);
    source(cr, kWhite, 0.55);
    cairo_set_line_width(cr, 1.5);
    // The radii are 18, 32, 46 and 60, the last reaching the top and bottom of the 120-point tile.
    // Stroking inside the loop clears the path, so no line joins the rings.
    for (int i = 0; i < 4; ++i) {
        cairo_arc(cr, 80, 60, 18 + i * 14, 0, 2 * M_PI);
        cairo_stroke(cr);
    }
    text(cr, "QZX", "Oswald Bold 26", kWhite, 80, 60, Align::Centre);
}

// The navigation bar's playlist button: three lines with a play triangle (a template image).
void playlistIcon(cairo_t* cr) {
    source(cr, kWhite);
    for (int i = 0; i < 3; ++i) {
        // The bars start at y 5, 11 and 17. The last ends at x 11 instead of 16, making room for
        // the triangle that begins at 14.
        cairo_rectangle(cr, 2, 5 + i * 6, i == 2 ? 9 : 14, 2.2);
    }
    cairo_fill(cr);
    cairo_move_to(cr, 14, 15);
    cairo_line_to(cr, 23, 19.5);
    cairo_line_to(cr, 14, 24);
    cairo_close_path(cr);
    cairo_fill(cr);
}

}  // namespace

// Takes the source root, reads fonts from it and writes images below it; a wrong argument count
// returns 2. The font setup must be finished before the first both(), since text() looks its fonts
// up in the default map.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: draw_app_art SOURCE_ROOT\n";
        return 2;
    }
    fs::path root = argv[1];
    // A newly created configuration holds no fonts, so text is drawn from the files in this folder
    // and doesn't vary with what the machine has installed. A missing folder makes the iterator
    // throw.
    FcConfig* config = FcConfigCreate();
    for (auto& entry : fs::directory_iterator(root / "resources/fonts/ttf")) {
        FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(entry.path().c_str()));
    }
    // The FreeType kind is asked for because the next call needs a map based on fontconfig, which
    // a platform's native map may not be.
    auto* fontMap = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(fontMap), config);
    pango_cairo_font_map_set_default(PANGO_CAIRO_FONT_MAP(fontMap));

    const fs::path images = root / "resources/images";
    // These can be JPEG, which has no transparency, because phone() first paints the whole picture
    // with an opaque backdrop.
    both(images, "tut1", "jpg", kPicW, kPicH, tutListen);
    both(images, "tut2", "jpg", kPicW, kPicH, tutMenu);
    both(images, "tut3", "jpg", kPicW, kPicH, tutAdd);
    both(images, "tut4", "jpg", kPicW, kPicH, tutRemove);
    both(images, "tut5", "jpg", kPicW, kPicH, tutFavourite);
    both(images, "tut6", "jpg", kPicW, kPicH, tutRead);
    both(images, "tutorial_playlist_empty", "png", kPicW, kPicH, playlistEmpty);
    both(images, "tutorial_playlist_add", "png", kPicW, kPicH, playlistAdding);
    both(images, "tutorial_move_img", "png", kPicW, kPicH, playlistMove);
    both(images, "tutorial_delete_img", "png", kPicW, kPicH, playlistDelete);

    // The band icons go out as PNG because the area around the ring and symbol stays transparent.
    both(images, "tutorial_speaker_icon", "png", 60, 60, [](cairo_t* cr) {
        bandIcon(cr, [](cairo_t* c) {
            cairo_translate(c, -3, 0);
            source(c, kWhite);
            speakerPath(c, 11);
            cairo_fill(c);
            speakerWaves(c, 11, kWhite, 2.2);
        });
    });
    both(images, "tutorial_menu_icon", "png", 60, 60, [](cairo_t* cr) {
        bandIcon(cr, [](cairo_t* c) {
            for (int i = 0; i < 3; ++i) fill(c, kWhite, -12, -8 + i * 7, 24, 2.8);
        });
    });
    both(images, "tutorial_plus_icon", "png", 60, 60,
         [](cairo_t* cr) { bandIcon(cr, [](cairo_t* c) { playlistButtonIcon(c, 12, kWhite, true); }); });
    both(images, "tutorial_minus_icon", "png", 60, 60,
         [](cairo_t* cr) { bandIcon(cr, [](cairo_t* c) { playlistButtonIcon(c, 12, kWhite, false); }); });
    both(images, "tutorial_heart_icon", "png", 60, 60, [](cairo_t* cr) {
        bandIcon(cr, [](cairo_t* c) {
            cairo_translate(c, 0, 1);
            source(c, kWhite);
            heartPath(c, 14);
            cairo_fill(c);
        });
    });
    both(images, "article_icon", "png", 60, 60, [](cairo_t* cr) {
        bandIcon(cr, [](cairo_t* c) {
            source(c, kWhite);
            cairo_rectangle(c, -10, -13, 20, 26);
            cairo_fill(c);
            for (int i = 0; i < 4; ++i) fill(c, kNavy, -6.5, -8 + i * 5, i == 3 ? 8 : 13, 2);
        });
    });
    both(images, "move_arrows", "png", 60, 60, [](cairo_t* cr) {
        bandIcon(cr, [](cairo_t* c) {
            source(c, kWhite);
            cairo_set_line_width(c, 2.6);
            cairo_move_to(c, 0, -12);
            cairo_line_to(c, 0, 12);
            cairo_stroke(c);
            // Built like the arrow in playlistMove(), with the tips slightly further out at 15 and
            // the shaft ending at 12, inside the heads.
            for (int d : {-1, 1}) {
                cairo_move_to(c, -6, d * 7);
                cairo_line_to(c, 0, d * 15);
                cairo_line_to(c, 6, d * 7);
                cairo_close_path(c);
                cairo_fill(c);
            }
        });
    });
    both(images, "trash_icon", "png", 60, 60,
         [](cairo_t* cr) { bandIcon(cr, [](cairo_t* c) { trashSymbol(c, 12, kWhite); }); });
    both(images, "tutorial_left_arrow", "png", 44, 44, [](cairo_t* cr) { arrow(cr, true); });
    both(images, "tutorial_right_arrow", "png", 44, 44, [](cairo_t* cr) { arrow(cr, false); });
    both(images, "dot_active", "png", 7, 7, [](cairo_t* cr) { dot(cr, 1); });
    both(images, "dot_nonactive", "png", 7, 7, [](cairo_t* cr) { dot(cr, 0.4); });

    both(images, "missing_image", "png", 160, 120, missingImage);
    // The ring's width follows the side: 64 / 16 = 4 points here and 28 / 16 = 1.75 for the
    // thumbnail.
    both(images, "articleLeadVideoPlayIcon", "png", 64, 64, [](cairo_t* cr) { playIcon(cr, 64); });
    both(images, "articleThumbVideoPlayIcon", "png", 28, 28, [](cairo_t* cr) { playIcon(cr, 28); });
    both(images, "navBarPlaylistIcon", "png", 25, 25, playlistIcon);
    return 0;
}
