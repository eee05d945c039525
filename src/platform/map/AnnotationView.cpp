/*
 * Sizes and paints the view of an annotation, which shows its image when it has one and a red disc
 * with a white rim when it has none.
 */
#include "platform/map/AnnotationView.hpp"

#include <cairo.h>

#include <numbers>

#include "platform/ui/Image.hpp"

namespace platform::map {

AnnotationView::AnnotationView(std::shared_ptr<Annotation> annotation, std::string reuseIdentifier)
    : ui::View({0, 0, kMarkerSize, kMarkerSize}),
      annotation_(std::move(annotation)),
      reuseIdentifier_(std::move(reuseIdentifier)) {
    // The disc leaves the corners of its square unpainted, and they must show what lies behind.
    setOpaque(false);
    setBackgroundColor(ui::Color::clear());
}

// Resizes about the present centre: a 14-point marker at (10, 10) that gets a 20 by 30 image moves
// to (7, 2). Null brings back the marker's size.
void AnnotationView::setImage(std::shared_ptr<ui::Image> image) {
    image_ = std::move(image);
    ui::Rect frame = this->frame();
    ui::Point center = frame.center();
    ui::Size size = image_ ? image_->size() : ui::Size{kMarkerSize, kMarkerSize};
    setFrame({center.x - size.width / 2, center.y - size.height / 2, size.width, size.height});
    setNeedsDisplay();
}

void AnnotationView::drawRect(_cairo* cr, ui::Rect) {
    ui::Rect b = bounds();
    if (image_) {
        image_->drawInRect(cr, b);
        return;
    }
    // The 2-wide rim reaches 1 beyond the radius: 14 / 2 - 1 = 6, so it ends at the edge.
    const double radius = std::min(b.width(), b.height()) / 2 - 1;
    cairo_arc(cr, b.midX(), b.midY(), radius, 0, 2 * std::numbers::pi);
    cairo_set_source_rgb(cr, 0.85, 0.15, 0.12);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

}  // namespace platform::map
