/*
 * Draws several keyed series as line charts in one shared coordinate range. A map owns the series,
 * while a separate list of keys fixes the drawing order, the last key being in front. Setters
 * create a series on first use. Drawing maps values through the stored limits and does not
 * recompute them, so refreshMinMaxXY has to run after the points change and before the next draw.
 */
#include "engine/forecast/charts/GraphContentView.hpp"

#include <algorithm>
#include <cmath>

#include <cairo.h>

namespace engine {

using platform::ui::Point;
using platform::ui::Rect;

GraphContentView::GraphContentView(Rect frame) : View(frame) {
    setBackgroundColor(platform::ui::Color::clear());
    setOpaque(false);
}

// Creates the series for an unknown key and puts the key last, so a new series is drawn over the
// earlier ones.
GraphDataSource& GraphContentView::series(const std::string& key) {
    auto& entry = graphs_[key];
    if (!entry) {
        entry = std::make_shared<GraphDataSource>();
        orderArray_.push_back(key);
    }
    return *entry;
}

void GraphContentView::setPoints(const std::vector<float>& values, const std::string& key) {
    series(key).addValues(values);
}

void GraphContentView::setPointsImage(std::shared_ptr<platform::ui::Image> image, const std::string& key) {
    series(key).setPointsImage(std::move(image));
}

void GraphContentView::setTitle(const std::string& title, const std::string& key) {
    series(key).setTitle(title);
}

void GraphContentView::setColor(const platform::ui::Color& color, const std::string& key) {
    series(key).setColor(color);
}

void GraphContentView::setLineWidth(float width, const std::string& key) {
    series(key).setLineWidth(width);
}

void GraphContentView::removeGraphAtKey(const std::string& key) {
    graphs_.erase(key);
}

void GraphContentView::bringToFront(const std::string& key) {
    const auto it = std::find(orderArray_.begin(), orderArray_.end(), key);
    if (it == orderArray_.end()) return;
    // Moves the key to the end and keeps the order of the rest: a, b, c with a brought forward
    // becomes b, c, a.
    std::rotate(it, it + 1, orderArray_.end());
}

void GraphContentView::sendToBack(const std::string& key) {
    const auto it = std::find(orderArray_.begin(), orderArray_.end(), key);
    if (it == orderArray_.end()) return;
    std::rotate(orderArray_.begin(), it, it + 1);
}

std::shared_ptr<GraphDataSource> GraphContentView::activeGraph() const {
    if (orderArray_.empty()) return nullptr;
    const auto it = graphs_.find(orderArray_.back());
    return it == graphs_.end() ? nullptr : it->second;
}

void GraphContentView::refreshMinMaxXY() {
    xMax_ = 0;
    bool any = false;
    float low = 0, high = 0;
    for (const auto& [key, graph] : graphs_) {
        xMax_ = std::max<long>(xMax_, static_cast<long>(graph->count()));
        for (std::size_t i = 0; i < graph->count(); ++i) {
            const float v = graph->valueAtIndex(static_cast<long>(i));
            // NaN and infinite values are left out of the limits, as one of them would spoil the
            // scale, yet they still count towards xMax_.
            if (!std::isfinite(v)) continue;
            // The first finite value seeds both limits, so a series lying wholly above zero is not
            // stretched down to 0.
            low = any ? std::min(low, v) : v;
            high = any ? std::max(high, v) : v;
            any = true;
        }
    }
    // Widening to the next multiple of 5 keeps the lines off the plot's edges.
    yMax_ = high + (5.0f - std::fabs(std::fmod(std::trunc(high), 5.0f)));
    // A low of -7 gives -7 - (5 - 2) = -10, and a low of 10 moves a full 5 to 5. The margin is at
    // least 1, so a flat line at 10 still gets the range 5 to 15 and a usable y scale.
    yMin_ = low - (5.0f - std::fabs(std::fmod(std::trunc(low), 5.0f)));
}

Point GraphContentView::pointFor(long index, float value, double width, double height) const {
    // xMax_ is a count, so n points span n - 1 steps: width 320, margin 10 and 4 points give 300 /
    // 3 = 100. With fewer than two points the step is 0, which avoids dividing by zero and puts
    // the point at the left margin.
    const double xStep = xMax_ >= 2 ? (width - 2.0 * xMargin_) / static_cast<double>(xMax_ - 1) : 0.0;
    const double yStep = yMax_ != yMin_ ? height / (static_cast<double>(yMax_) - yMin_) : 0.0;
    // After a refresh, a negative value implies a negative yMin_, so this equals value - yMin_:
    // for -3 with yMin_ -10, 10 - 3 = 7 steps above the bottom.
    const double y = value < 0 ? yStep * (std::fabs(static_cast<double>(yMin_)) - std::fabs(static_cast<double>(value)))
                               : yStep * (static_cast<double>(value) - yMin_);
    return {xMargin_ + xStep * static_cast<double>(index), y};
}

void GraphContentView::drawRect(_cairo* cr, Rect) {
    const double w = bounds().width(), h = bounds().height();
    cairo_save(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
    // y grows upward from the bottom edge while the series are drawn.
    cairo_translate(cr, 0, h);
    cairo_scale(cr, 1, -1);
    for (const auto& key : orderArray_) {
        const auto it = graphs_.find(key);
        // Removing a series erases its map entry but not its key here, so a listed key may find
        // nothing.
        if (it == graphs_.end()) continue;
        const GraphDataSource& graph = *it->second;
        if (graph.count() == 0) continue;
        const auto& c = graph.color();
        cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
        cairo_set_line_width(cr, graph.lineWidth());
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        for (std::size_t i = 0; i < graph.count(); ++i) {
            const Point p = pointFor(static_cast<long>(i), graph.valueAtIndex(static_cast<long>(i)), w, h);
            if (i == 0)
                cairo_move_to(cr, p.x, p.y);
            else
                cairo_line_to(cr, p.x, p.y);
        }
        // Stroking also clears the path; otherwise the first dot's arc would be joined to the end
        // of the line.
        cairo_stroke(cr);
        if (!graph.isDrawPoint()) continue;
        for (std::size_t i = 0; i < graph.count(); ++i) {
            const Point p = pointFor(static_cast<long>(i), graph.valueAtIndex(static_cast<long>(i)), w, h);
            if (const auto& image = graph.pointsImage()) {
                const auto size = image->size();
                // The image is drawn upright: undo the flip around its own rectangle.
                cairo_save(cr);
                // With y growing upward, the image's top edge lies at p.y plus half its height. A
                // 10 by 10 image at (50, 80) starts at (45, 85) and, once flipped back, extends
                // down to 75.
                cairo_translate(cr, std::round(p.x - size.width / 2), std::round(p.y + size.height / 2));
                cairo_scale(cr, 1, -1);
                image->drawInRect(cr, {0, 0, size.width, size.height});
                cairo_restore(cr);
                continue;
            }
            // The dot reaches past the line on both sides: a line width of 2 gives a radius of 4.
            const double radius = graph.lineWidth() + 2.0;
            cairo_pattern_t* gradient = cairo_pattern_create_radial(p.x, p.y, 0, p.x, p.y, radius);
            cairo_pattern_add_color_stop_rgba(gradient, 0, 1, 1, 1, 1);
            // The rim is opaque even when the series colour is translucent, so the line does not
            // show through the dot.
            cairo_pattern_add_color_stop_rgba(gradient, 1, c.r, c.g, c.b, 1);
            cairo_set_source(cr, gradient);
            cairo_arc(cr, p.x, p.y, radius, 0, 2 * M_PI);
            cairo_fill(cr);
            // The context holds its own reference to the pattern, so this releases the one
            // obtained at creation, which would otherwise leak for each dot.
            cairo_pattern_destroy(gradient);
        }
    }
    cairo_restore(cr);
}

}  // namespace engine
