/*
 * Keeps the links of a layer tree and draws the tree with cairo. A parent owns its sublayers
 * through shared pointers and each child points back with a plain pointer, so inserting and
 * removing change both ends together. render() moves to the layer's origin, paints the background,
 * calls the virtual drawContent() for a subclass's gradient or path, recurses into the sublayers
 * and strokes the border last. The blur stands apart from the tree and works directly on the
 * pixels of an image surface.
 */
#include "platform/ui/Layer.hpp"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform::ui {

void setSourceColor(cairo_t* cr, const Color& c, double alpha) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a * alpha);
}

void Layer::addSublayer(std::shared_ptr<Layer> layer) {
    insertSublayer(std::move(layer), sublayers_.size());
}

void Layer::insertSublayer(std::shared_ptr<Layer> layer, size_t index) {
    if (!layer || layer.get() == this) return;
    // Leaving the old parent comes first, so `index` counts positions in the list without this
    // layer. With [A, B, C], moving A to index 2 gives [B, C, A]. The clamp below also covers
    // addSublayer(), whose size was read before a layer already in this list was taken out: 3
    // becomes 2.
    layer->removeFromSuperlayer();
    layer->superlayer_ = this;
    sublayers_.insert(sublayers_.begin() + static_cast<long>(std::min(index, sublayers_.size())), std::move(layer));
}

void Layer::removeFromSuperlayer() {
    if (!superlayer_) return;
    // The reference is to the parent's list, not to a member of this layer, so it stays valid even
    // if the erase below destroys the layer.
    auto& list = superlayer_->sublayers_;
    superlayer_ = nullptr;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& l) { return l.get() == this; });
    if (it != list.end()) list.erase(it);  // may release this layer: nothing touches members afterwards
}

void Layer::drawContent(cairo_t*) const {}

void Layer::render(cairo_t* cr, double deviceScale) const {
    if (hidden() || opacity() <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, frame().x(), frame().y());
    const Rect b = bounds();
    // Opacity and mask have to act on the finished picture, so the layer is first drawn into a
    // group. Applying the opacity to each part instead would let the background show through a
    // border that lies over it.
    const bool grouped = opacity() < 1 || mask();
    if (grouped) cairo_push_group(cr);
    Path outline = Path::roundedRect(b, cornerRadius());
    if (!backgroundColor().isClear()) {
        outline.apply(cr);
        setSourceColor(cr, backgroundColor());
        cairo_fill(cr);
    }
    // This inner save limits the clip to the content and the sublayers; the border after the
    // restore is drawn unclipped.
    cairo_save(cr);
    if (masksToBounds()) {
        outline.apply(cr);
        cairo_clip(cr);
    }
    drawContent(cr);
    for (const auto& sub : sublayers_) sub->render(cr, deviceScale);
    cairo_restore(cr);
    if (borderWidth() > 0) {
        // A stroke is centred on its path, so the path is moved in by half the width to keep the
        // border inside the bounds. A border of 2 on a radius of 8 strokes a rectangle inset by 1
        // with radius 7, and its outer edge follows the radius of 8.
        Path::roundedRect(b.insetBy(borderWidth() / 2, borderWidth() / 2), cornerRadius() - borderWidth() / 2)
            .apply(cr);
        cairo_set_line_width(cr, borderWidth());
        setSourceColor(cr, borderColor());
        cairo_stroke(cr);
    }
    if (grouped) {
        cairo_pattern_t* content = cairo_pop_group(cr);
        cairo_set_source(cr, content);
        if (mask()) {
            // The mask is rendered into a group of its own, still in this layer's coordinates. A
            // further group combines it with the content, so that the opacity is applied just
            // once, to the masked result.
            cairo_push_group(cr);
            mask()->render(cr, deviceScale);
            cairo_pattern_t* maskPattern = cairo_pop_group(cr);
            cairo_set_source(cr, content);
            cairo_push_group(cr);
            cairo_mask(cr, maskPattern);
            cairo_pattern_destroy(maskPattern);
            cairo_pattern_t* masked = cairo_pop_group(cr);
            cairo_set_source(cr, masked);
            cairo_paint_with_alpha(cr, opacity());
            cairo_pattern_destroy(masked);
        } else {
            cairo_paint_with_alpha(cr, opacity());
        }
        cairo_pattern_destroy(content);
    }
    cairo_restore(cr);
}

void GradientLayer::drawContent(cairo_t* cr) const {
    const auto& cs = colors();
    if (cs.empty()) return;
    const Rect b = bounds();
    cairo_pattern_t* pattern = cairo_pattern_create_linear(startPoint().x * b.width(), startPoint().y * b.height(),
                                                           endPoint().x * b.width(), endPoint().y * b.height());
    for (size_t i = 0; i < cs.size(); ++i) {
        // Colours beyond the given locations fall back to an even spread: three colours without
        // locations sit at 0, 0.5 and 1. A single colour is put at 0, because the spread would
        // divide zero by zero.
        double at = i < locations().size() ? locations()[i] : cs.size() == 1 ? 0 : double(i) / (cs.size() - 1);
        cairo_pattern_add_color_stop_rgba(pattern, at, cs[i].r, cs[i].g, cs[i].b, cs[i].a);
    }
    // The fill follows the corner radius itself, so the gradient has round corners even when
    // masksToBounds is off.
    Path::roundedRect(b, cornerRadius()).apply(cr);
    cairo_set_source(cr, pattern);
    cairo_fill(cr);
    cairo_pattern_destroy(pattern);
}

void ShapeLayer::drawContent(cairo_t* cr) const {
    // An empty path returns early; otherwise the path is applied once for the fill and again for
    // the stroke, since cairo_fill() clears the current path.
    if (path().isEmpty()) return;
    if (fillColor() && !fillColor()->isClear()) {
        path().apply(cr);
        cairo_set_fill_rule(cr, evenOddFill() ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
        setSourceColor(cr, *fillColor());
        cairo_fill(cr);
    }
    if (strokeColor() && lineWidth() > 0 && strokeEnd() > 0) {
        path().apply(cr);
        cairo_set_line_width(cr, lineWidth());
        if (!lineDashPattern().empty()) {
            cairo_set_dash(cr, lineDashPattern().data(), static_cast<int>(lineDashPattern().size()), 0);
        } else if (strokeEnd() < 1) {
            // A partial stroke: a dash as long as the drawn part, then a gap longer than the path.
            cairo_path_t* flat = cairo_copy_path_flat(cr);
            double length = 0, px = 0, py = 0, sx = 0, sy = 0;
            // Flattening turns curves into line segments, so adding up straight distances measures
            // the path. A close element has no point of its own and runs back to the start of its
            // subpath, kept in sx and sy.
            for (int i = 0; i < flat->num_data; i += flat->data[i].header.length) {
                const auto& h = flat->data[i].header;
                if (h.type == CAIRO_PATH_MOVE_TO) {
                    px = sx = flat->data[i + 1].point.x;
                    py = sy = flat->data[i + 1].point.y;
                } else if (h.type == CAIRO_PATH_LINE_TO || h.type == CAIRO_PATH_CLOSE_PATH) {
                    double x = h.type == CAIRO_PATH_LINE_TO ? flat->data[i + 1].point.x : sx;
                    double y = h.type == CAIRO_PATH_LINE_TO ? flat->data[i + 1].point.y : sy;
                    length += std::hypot(x - px, y - py);
                    px = x;
                    py = y;
                }
            }
            cairo_path_destroy(flat);
            // For a path 200 long with strokeEnd 0.25 the dash is 50 and the gap 201, so the
            // pattern can't start again before the path ends.
            double dash[2] = {length * strokeEnd(), length + 1};
            cairo_set_dash(cr, dash, 2, 0);
        }
        setSourceColor(cr, *strokeColor());
        cairo_stroke(cr);
        cairo_set_dash(cr, nullptr, 0, 0);
    }
}

void blurAlpha(cairo_surface_t* surface, double radiusPixels) {
    // Cairo must finish its pending drawing before the pixels are read directly, and it must be
    // told of the change afterwards with mark_dirty.
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    std::vector<float> a(static_cast<size_t>(w) * h), tmp(a.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            a[static_cast<size_t>(y) * w + x] = data[static_cast<size_t>(y) * stride + x * 4 + 3];
    // Three box blurs of width ~ sigma * sqrt(12 / 3) approximate a Gaussian with sigma = radius / 2.
    const int r = std::max(0, static_cast<int>(std::lround(radiusPixels / 2 * 1.0)));
    auto pass = [&](std::vector<float>& src, std::vector<float>& dst, bool horizontal) {
        const int n = horizontal ? w : h, lines = horizontal ? h : w;
        for (int l = 0; l < lines; ++l) {
            auto at = [&](int i) -> float& {
                int x = horizontal ? i : l, y = horizontal ? l : i;
                return src[static_cast<size_t>(y) * w + x];
            };
            // A running sum makes the cost per pixel independent of the radius. It starts as the
            // window around pixel 0; after each output the pixel entering at i + r + 1 is added
            // and the one leaving at i - r is dropped. Pixels outside the image count as 0 while
            // the divisor stays 2r + 1, so alpha fades towards the edges.
            double sum = 0;
            for (int i = -r; i <= r; ++i) sum += (i >= 0 && i < n) ? at(i) : 0;
            for (int i = 0; i < n; ++i) {
                int x = horizontal ? i : l, y = horizontal ? l : i;
                dst[static_cast<size_t>(y) * w + x] = static_cast<float>(sum / (2 * r + 1));
                int add = i + r + 1, drop = i - r;
                if (add < n) sum += at(add);
                if (drop >= 0) sum -= at(drop);
            }
        }
    };
    if (r > 0) {
        // Each round goes across into `tmp` and down back into `a`, so the result is in `a` after
        // every round.
        for (int k = 0; k < 3; ++k) {
            pass(a, tmp, true);
            pass(tmp, a, false);
        }
    }
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            unsigned char* p = data + static_cast<size_t>(y) * stride + x * 4;
            p[0] = p[1] = p[2] = 0;
            p[3] = static_cast<unsigned char>(std::clamp(a[static_cast<size_t>(y) * w + x], 0.0f, 255.0f));
        }
    }
    cairo_surface_mark_dirty(surface);
}

}  // namespace platform::ui
