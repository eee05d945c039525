/*
 * Maps font names onto a small fixed set of font files and supplies the pango objects used to
 * measure and draw text with them. A Font resolves its name to a face once, on construction, and
 * newPangoDescription turns that face into what pango needs. The first use of sharedPangoContext
 * builds the font map and context, which then serve every later call. The metric getters go
 * through metricsFor, which asks that context and remembers the answer by name and size.
 */
#include "platform/ui/Font.hpp"

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <array>
#include <filesystem>
#include <map>
#include <mutex>
#include <tuple>

#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/Log.hpp"

namespace platform::ui {

namespace {

constexpr const char* kFallbackFamily = "DejaVu Sans";
// These names match no family prefix in resolve, so they land on the fallback family; the suffix
// picks the weight.
constexpr const char* kSystemFontName = "SystemFont";
constexpr const char* kBoldSystemFontName = "SystemFont-Bold";
constexpr const char* kLightSystemFontName = "SystemFont-Light";

bool contains(const std::string& s, const char* part) {
    return s.find(part) != std::string::npos;
}

/// The private font configuration: the app's font files from the resources and the
/// DejaVu Sans files as the fallback family, nothing else.
FcConfig* privateFontConfig() {
    // Starts from an empty configuration and does not load the system one, so only the files added
    // below can be matched.
    FcConfig* config = FcConfigCreate();
    const std::filesystem::path appFonts = platform::Bundle::main().resourcePath() / "fonts" / "ttf";
    const std::array<std::filesystem::path, 10> files = {
        appFonts / "Oswald-Bold.ttf",
        appFonts / "Oswald-Regular.ttf",
        appFonts / "Oswald-Light.ttf",
        appFonts / "OpenSans-Regular.ttf",
        appFonts / "OpenSans-Bold.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans-ExtraLight.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Oblique.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans-BoldOblique.ttf",
    };
    for (const auto& file : files) {
        if (!FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(file.c_str()))) {
            // A missing file is logged and skipped; the remaining fonts still load.
            platform::log("Font file missing: " + file.filename().string());
        }
    }
    FcConfigBuildFonts(config);
    return config;
}

// Owns the font map and the one context made from it. The order in the constructor matters:
// configuration and resolution are set on the map before the context is created from it.
struct FontSystem {
    PangoFontMap* fontMap = nullptr;
    PangoContext* context = nullptr;

    FontSystem() {
        FcConfig* config = privateFontConfig();
        // The FreeType backend is requested because the cast to a fontconfig map on the next line
        // depends on it.
        fontMap = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
        pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(fontMap), config);
        // The font map holds its own reference, so ours can be released.
        FcConfigDestroy(config);
        pango_cairo_font_map_set_resolution(PANGO_CAIRO_FONT_MAP(fontMap), 72);
        context = pango_font_map_create_context(fontMap);
        cairo_font_options_t* options = cairo_font_options_create();
        // With hinting and metric rounding off, glyph widths scale in proportion to the size.
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        pango_cairo_context_set_font_options(context, options);
        cairo_font_options_destroy(options);
        pango_cairo_context_set_resolution(context, 72);
        // Leaves glyphs at fractional positions; rounding each one would make the width of a line
        // drift from the sum of its advances.
        pango_context_set_round_glyph_positions(context, FALSE);
    }
};

FontSystem& fontSystem() {
    static FontSystem* system = new FontSystem();  // lives for the process; pango keeps caches in it
    return *system;
}

struct Metrics {
    double ascent, descent, height;
};

// Looks the font up by name and size, which together determine its face, and asks pango only on
// the first request. Pango reports in units of 1 / PANGO_SCALE, so the division brings the values
// to points: 17408 / 1024 = 17.
Metrics metricsFor(const Font& font) {
    static std::map<std::tuple<std::string, double>, Metrics> cache;
    auto key = std::make_tuple(font.name(), font.pointSize());
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    PangoFontDescription* desc = font.newPangoDescription();
    PangoFontMetrics* m = pango_context_get_metrics(sharedPangoContext(), desc, nullptr);
    Metrics out{pango_font_metrics_get_ascent(m) / double(PANGO_SCALE),
                pango_font_metrics_get_descent(m) / double(PANGO_SCALE),
                pango_font_metrics_get_height(m) / double(PANGO_SCALE)};
    // Pango gives 0 when the line height is unknown; ascent plus descent stands in, for example 16
    // + 4 = 20.
    if (out.height <= 0) out.height = out.ascent + out.descent;
    pango_font_metrics_unref(m);
    pango_font_description_free(desc);
    cache.emplace(key, out);
    return out;
}

}  // namespace

// The context is borrowed: callers must not unref it.
_PangoContext* sharedPangoContext() {
    return fontSystem().context;
}

Font::Face Font::resolve(const std::string& name) {
    Face face;
    // A search that may only match at position 0, in other words a prefix test.
    if (name.rfind("Oswald", 0) == 0) {
        face.family = "Oswald";
    } else if (name.rfind("OpenSans", 0) == 0 || name.rfind("Open Sans", 0) == 0) {
        face.family = "Open Sans";
    } else {
        face.family = kFallbackFamily;
    }
    // The heavy words are tested first, so a name with both Bold and Light becomes bold. Matching
    // is case-sensitive, which is why Semibold needs its own entry beside Bold.
    if (contains(name, "Bold") || contains(name, "Black") || contains(name, "Heavy") || contains(name, "Semibold") ||
        contains(name, "Medium")) {
        face.weight = 700;
    } else if (contains(name, "Light") || contains(name, "Thin")) {
        face.weight = 300;
    }
    // DejaVu's light cut is ExtraLight; asking for it by its own weight keeps the match exact.
    if (face.family == kFallbackFamily && face.weight == 300) face.weight = 200;
    face.italic = contains(name, "Italic") || contains(name, "Oblique");
    return face;
}

Font::Font() : Font(kSystemFontName, 17) {}

// Reads the member name_, since the parameter has been moved from; this relies on name_ being
// declared before face_.
Font::Font(std::string name, double pointSize) : name_(std::move(name)), size_(pointSize), face_(resolve(name_)) {}

Font Font::systemFont(double pointSize) {
    return Font(kSystemFontName, pointSize);
}

Font Font::boldSystemFont(double pointSize) {
    return Font(kBoldSystemFontName, pointSize);
}

Font Font::lightSystemFont(double pointSize) {
    return Font(kLightSystemFontName, pointSize);
}

double Font::lineHeight() const {
    return metricsFor(*this).height;
}

double Font::ascender() const {
    return metricsFor(*this).ascent;
}

double Font::descender() const {
    return metricsFor(*this).descent;
}

_PangoFontDescription* Font::newPangoDescription() const {
    PangoFontDescription* desc = pango_font_description_new();
    pango_font_description_set_family(desc, face_.family.c_str());
    pango_font_description_set_weight(desc, static_cast<PangoWeight>(face_.weight));
    pango_font_description_set_style(desc, face_.italic ? PANGO_STYLE_OBLIQUE : PANGO_STYLE_NORMAL);
    // An absolute size is not scaled by the resolution: 17 points become 17 * 1024 = 17408 pango
    // units.
    pango_font_description_set_absolute_size(desc, size_ * PANGO_SCALE);
    return desc;
}

}  // namespace platform::ui
