/*
 * Paints a view tree with cairo and also writes it out as text or JSON. Drawing recurses between
 * drawView, which handles position, shadow, alpha and mask, and drawContent, which paints the
 * inside of a view and calls drawView for its subviews. Both use presentation values, so a running
 * animation shows its current state, while the dumps report the plain frame. The dumps leave out
 * subviews that are hidden or have no alpha, and build one VisibilityMap from the root for the
 * whole walk.
 */
#include "platform/ui/Render.hpp"

#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/ui/Layer.hpp"
#include "platform/ui/ScreenVisibility.hpp"
#include "platform/ui/ScrollView.hpp"
#include "platform/ui/View.hpp"
#include "platform/ui/Window.hpp"

namespace platform::ui {

namespace {

/// Moves cairo from the superview's coordinates into the view's bounds coordinates.
void enterView(cairo_t* cr, const Rect& frame, const AffineTransform& t, const Rect& bounds) {
    // The origin goes to the frame's centre first, so that the transform turns and scales the view
    // around its middle; the frame must therefore be the untransformed one.
    cairo_translate(cr, frame.midX(), frame.midY());
    if (!t.isIdentity()) {
        cairo_matrix_t m;
        cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
        cairo_transform(cr, &m);
    }
    // Steps back to the corner and takes off the bounds origin. For a frame at (10, 20) sized 100
    // by 40 with bounds origin (0, 30), the shifts add up to (10, -10), so bounds point (0, 30)
    // lands on (10, 20).
    cairo_translate(cr, -frame.width() / 2 - bounds.x(), -frame.height() / 2 - bounds.y());
}

// Draws the view's silhouette into an offscreen image, blurs its alpha and uses the result as a
// mask for the shadow colour.
void drawShadow(cairo_t* cr, View& view, double scale, const Rect& bounds) {
    const Layer& layer = view.layer();
    const double radius = std::max(0.0, layer.shadowRadius());
    // Room for the blur to spread: radius 4 gives 9 points per side, so a view 100 wide at scale 2
    // needs (100 + 18) * 2 = 236 pixels.
    const double pad = std::ceil(radius * 2 + 1);
    const int w = std::max(1, static_cast<int>(std::ceil((bounds.width() + 2 * pad) * scale)));
    const int h = std::max(1, static_cast<int>(std::ceil((bounds.height() + 2 * pad) * scale)));
    cairo_surface_t* shape = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* sc = cairo_create(shape);
    cairo_scale(sc, scale, scale);
    cairo_translate(sc, pad - bounds.x(), pad - bounds.y());
    if (layer.shadowPath()) {
        layer.shadowPath()->apply(sc);
        cairo_set_source_rgb(sc, 0, 0, 0);
        cairo_fill(sc);
    } else {
        // Without a path, the shadow follows whatever the view and its subviews paint. drawContent
        // draws no shadow for the view itself, so this does not recurse into drawShadow for the
        // same view.
        Renderer::drawContent(sc, view, scale);
    }
    cairo_destroy(sc);
    blurAlpha(shape, radius * scale);
    cairo_save(cr);
    cairo_translate(cr, bounds.x() - pad + layer.shadowOffset().width, bounds.y() - pad + layer.shadowOffset().height);
    // The image is in pixels, so it is scaled back to points before it serves as a mask.
    cairo_scale(cr, 1 / scale, 1 / scale);
    setSourceColor(cr, layer.shadowColor(), layer.shadowOpacity());
    cairo_mask_surface(cr, shape, 0, 0);
    cairo_restore(cr);
    cairo_surface_destroy(shape);
}

// Whole numbers lose their decimals and others keep at most two, without trailing zeros:
// 12.0000001 gives 12 and 12.50 gives 12.5.
std::string number(double v) {
    if (std::abs(v - std::round(v)) < 1e-6) return std::to_string(static_cast<long long>(std::llround(v)));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    std::string s = buf;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
}

// Escapes quotes, backslashes and line breaks, so a view's text stays on its one line of the dump.
std::string quotedText(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else {
            out += c;
        }
    }
    return out + "\"";
}

bool isShown(const View& view) {
    return !view.isHidden() && view.alpha() > 0;
}

void dumpLine(const View& view, int depth, const VisibilityMap& visibility, std::ostringstream& out) {
    // Returning here drops the whole subtree, since nothing below a view that isn't shown can be
    // seen.
    if (!isShown(view)) return;
    const Rect f = view.frame();
    out << std::string(static_cast<size_t>(depth) * 2, ' ') << view.className() << " [" << number(f.x()) << ' '
        << number(f.y()) << ' ' << number(f.width()) << ' ' << number(f.height()) << ']';
    if (auto text = view.dumpText()) out << " " << quotedText(*text);
    if (auto image = view.dumpImageName()) out << " image=" << *image;
    if (auto mark = visibilityMark(visibility.of(view))) out << " (" << *mark << ')';
    out << '\n';
    for (const auto& sub : view.subviews()) dumpLine(*sub, depth + 1, visibility, out);
}

}  // namespace

// Paints from back to front: background, sublayers, the view's own drawing, subviews, border.
void Renderer::drawContent(cairo_t* cr, View& view, double scale) {
    // While a frame animation runs, the content is drawn at the animated size.
    const Rect bounds(view.bounds().origin, view.presentationFrameUntransformed().size);
    const Layer& layer = view.layer();
    const double radius = layer.cornerRadius();
    const Path outline = Path::roundedRect(bounds, radius);
    const Color background = view.presentationBackgroundColor();
    if (!background.isClear()) {
        outline.apply(cr);
        setSourceColor(cr, background);
        cairo_fill(cr);
    }
    // The optional rounded clip covers sublayers, own drawing and subviews; the restore before the
    // border lifts it.
    cairo_save(cr);
    if (view.clipsToBounds()) {
        outline.apply(cr);
        cairo_clip(cr);
    }
    cairo_save(cr);
    // Sublayers are placed from the view's top left corner, while drawRect and the subviews work
    // in bounds coordinates.
    cairo_translate(cr, bounds.x(), bounds.y());
    for (const auto& sub : layer.sublayers()) sub->render(cr, scale);
    cairo_restore(cr);
    cairo_save(cr);
    // The view's own drawing is held to its bounds even when clipsToBounds is off.
    cairo_rectangle(cr, bounds.x(), bounds.y(), bounds.width(), bounds.height());
    cairo_clip(cr);
    view.drawRect(cr, bounds);
    view.clearNeedsDisplay();
    cairo_restore(cr);
    // The copy holds a reference to each subview, so drawing code that changes the list cannot
    // upset the loop.
    for (const auto& sub : std::vector<std::shared_ptr<View>>(view.subviews())) drawView(cr, *sub, scale);
    cairo_restore(cr);
    if (layer.borderWidth() > 0) {
        const double bw = layer.borderWidth();
        // A stroke is centred on its path, so moving the path in by half the width keeps the
        // border inside the bounds. With width 4 and corner radius 10, the path has radius 8 and
        // the outer edge 10.
        Path::roundedRect(bounds.insetBy(bw / 2, bw / 2), radius - bw / 2).apply(cr);
        cairo_set_line_width(cr, bw);
        setSourceColor(cr, layer.borderColor());
        cairo_stroke(cr);
    }
}

void Renderer::drawView(cairo_t* cr, View& view, double scale) {
    if (view.isHidden()) return;
    const double alpha = view.presentationAlpha();
    if (alpha <= 0) return;
    cairo_save(cr);
    const Rect presented = view.presentationFrameUntransformed();
    enterView(cr, presented, view.presentationTransform(), Rect(view.bounds().origin, presented.size));
    const Layer& layer = view.layer();
    // Drawn before the group opens, so the layer's mask does not cut the shadow away.
    if (layer.hasShadow()) drawShadow(cr, view, scale, view.bounds());
    // The content is flattened first and faded once; fading each part separately would let
    // overlapping subviews show through one another.
    const bool grouped = alpha < 1 || layer.mask();
    if (grouped) cairo_push_group(cr);
    drawContent(cr, view, scale);
    if (grouped) {
        cairo_pattern_t* content = cairo_pop_group(cr);
        if (layer.mask()) {
            // The mask gets its own group, and a third one combines it with the content. Popping a
            // group hands over a pattern that must be destroyed, so the old content is released
            // before its variable takes the masked result.
            cairo_push_group(cr);
            cairo_translate(cr, view.bounds().x(), view.bounds().y());
            layer.mask()->render(cr, scale);
            cairo_pattern_t* mask = cairo_pop_group(cr);
            cairo_push_group(cr);
            cairo_set_source(cr, content);
            cairo_mask(cr, mask);
            cairo_pattern_destroy(mask);
            cairo_pattern_destroy(content);
            content = cairo_pop_group(cr);
        }
        cairo_set_source(cr, content);
        cairo_paint_with_alpha(cr, alpha);
        cairo_pattern_destroy(content);
    }
    cairo_restore(cr);
}

// Lays the view out first, then draws its content directly, so its own frame position, transform,
// shadow, mask and hidden flag play no part; its alpha is applied here instead.
std::shared_ptr<Image> renderViewToImage(View& view, double scale) {
    view.layoutIfNeeded();
    const Rect bounds = view.bounds();
    return Image::draw(bounds.size, scale, [&](cairo_t* cr) {
        if (dynamic_cast<Window*>(&view)) {
            cairo_set_source_rgb(cr, 0, 0, 0);
            cairo_paint(cr);
        }
        // Brings the bounds origin to the image's top left corner, so a view with shifted bounds
        // still fills the image.
        cairo_translate(cr, -bounds.x(), -bounds.y());
        const double alpha = view.presentationAlpha();
        if (alpha < 1) cairo_push_group(cr);
        Renderer::drawContent(cr, view, scale);
        if (alpha < 1) {
            cairo_pop_group_to_source(cr);
            cairo_paint_with_alpha(cr, alpha);
        }
    });
}

std::string dumpViewTree(const View& view) {
    std::ostringstream out;
    dumpLine(view, 0, VisibilityMap(view), out);
    return out.str();
}

namespace {

nlohmann::json dumpJsonNode(const View& view, const VisibilityMap& visibility) {
    const Rect f = view.frame();
    // Rounds to two decimals: 12.346 becomes 1235 / 100 = 12.35.
    auto round2 = [](double v) { return std::round(v * 100) / 100; };
    nlohmann::json node = {{"class", view.className()},
                           {"frame", {round2(f.x()), round2(f.y()), round2(f.width()), round2(f.height())}}};
    // Optional keys are left out, not set to null, when the view has nothing to report.
    if (auto text = view.dumpText()) node["text"] = *text;
    if (auto image = view.dumpImageName()) node["image"] = *image;
    if (auto mark = visibilityMark(visibility.of(view))) node["visibility"] = *mark;
    // Scripts find where rows are on screen from the scroll position.
    if (auto scroll = dynamic_cast<const ScrollView*>(&view)) {
        node["contentOffset"] = {round2(scroll->contentOffset().x), round2(scroll->contentOffset().y)};
        node["contentSize"] = {round2(scroll->contentSize().width), round2(scroll->contentSize().height)};
    }
    nlohmann::json children = nlohmann::json::array();
    for (const auto& sub : view.subviews()) {
        if (isShown(*sub)) children.push_back(dumpJsonNode(*sub, visibility));
    }
    node["children"] = std::move(children);
    return node;
}

}  // namespace

// The root always gets a node, because only children are checked for being shown; dumpViewTree
// gives an empty string for a hidden root.
nlohmann::json dumpViewTreeJson(const View& view) {
    return dumpJsonNode(view, VisibilityMap(view));
}

}  // namespace platform::ui
