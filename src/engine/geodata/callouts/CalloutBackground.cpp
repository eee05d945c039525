/*
 * Paints the callout's rounded panel in a single fill-and-stroke pass, using the colours and
 * outline width held by the view.
 */
#include "engine/geodata/callouts/CalloutBackground.hpp"

#include <cairo.h>

#include "engine/geodata/callouts/GeoDrawingContext.hpp"
#include "platform/ui/Path.hpp"

namespace engine {

CalloutBackground::CalloutBackground(platform::ui::Rect frame, std::array<double, 4> rgbaComponents,
                                     platform::ui::Color strokeColor)
    : View(frame), components_(rgbaComponents), outlineColor_(strokeColor) {
    setBackgroundColor(platform::ui::Color::clear());
    // The rounded corners leave parts of the frame unpainted, so what lies behind must show
    // through.
    setOpaque(false);
}

void CalloutBackground::drawRect(_cairo* cr, platform::ui::Rect) {
    // Inset by half the outline so the stroke stays inside the view.
    const double inset = outlineSize_ / 2;
    // With an outline of 1, a 100 by 50 view gives a 99 by 49 box starting at 0.5, 0.5.
    const platform::ui::Rect box = bounds().insetBy(inset, inset);
    GeoDrawingContext context(cr);
    context.setFillColor(platform::ui::Color::rgba(components_[0], components_[1], components_[2], components_[3]));
    context.setStrokeColor(outlineColor_);
    context.setLineWidth(outlineSize_);
    context.drawPath(platform::ui::Path::roundedRect(box, 7), kPathFillStroke);
}

}  // namespace engine
