/*
 * Holds a fill colour, a stroke colour and a line width beside a cairo context and hands them to
 * cairo only when a path is drawn. Saves and restores move both states in step.
 */
#include "engine/geodata/callouts/GeoDrawingContext.hpp"

#include <cairo.h>

#include "platform/ui/Path.hpp"

namespace engine {

void GeoDrawingContext::saveGState() {
    saved_.push_back(state_);
    if (cr_) cairo_save(cr_);
}

void GeoDrawingContext::restoreGState() {
    // An unmatched restore is dropped here, because cairo would put its context into an error
    // state.
    if (saved_.empty()) return;
    state_ = saved_.back();
    saved_.pop_back();
    if (cr_) cairo_restore(cr_);
}

void GeoDrawingContext::drawPath(const platform::ui::Path& path, int mode) {
    if (!cr_) return;
    const bool evenOdd = mode == kPathEOFill || mode == kPathEOFillStroke;
    const bool fill = mode == kPathFill || mode == kPathEOFill || mode == kPathFillStroke || mode == kPathEOFillStroke;
    const bool stroke = mode == kPathStroke || mode == kPathFillStroke || mode == kPathEOFillStroke;
    path.apply(cr_);
    if (fill) {
        const auto& c = state_.fill;
        cairo_set_source_rgba(cr_, c.r, c.g, c.b, c.a);
        cairo_set_fill_rule(cr_, evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
        // The path is preserved so that mode 3 or 4 can stroke it after the fill.
        cairo_fill_preserve(cr_);
    }
    if (stroke) {
        const auto& c = state_.stroke;
        cairo_set_source_rgba(cr_, c.r, c.g, c.b, c.a);
        cairo_set_line_width(cr_, state_.lineWidth);
        cairo_stroke_preserve(cr_);
    }
    cairo_new_path(cr_);
}

}  // namespace engine
