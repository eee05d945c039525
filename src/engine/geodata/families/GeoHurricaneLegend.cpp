/*
 * Paints a three-row colour key in which texts and dots take separate paths. The labels are
 * subviews placed by layoutSubviews, while drawRect paints the dots straight into the cairo
 * context. Both take a row's position from rowHeight(), which keeps each dot level with its label
 * at any view height.
 */
#include "engine/geodata/families/GeoHurricaneLegend.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include <cairo.h>

#include "engine/foundation/util/KZJConstants.hpp"
#include "platform/ui/Color.hpp"
#include "platform/ui/Font.hpp"
#include "platform/ui/Layer.hpp"

namespace engine {

using platform::ui::Color;
using platform::ui::Rect;

namespace {

std::shared_ptr<platform::ui::Label> stateLabel() {
    auto label = std::make_shared<platform::ui::Label>();
    label->setFont(platform::ui::Font::boldSystemFont(GeoHurricaneLegend::kFontSize));
    label->setTextColor(Color::white());
    label->setBackgroundColor(Color::clear());
    return label;
}

/// The colours of the forecast positions' icons, in row order.
std::array<Color, 3> stateColors() {
    return {KZJConstants::redStormCellColor(), KZJConstants::yellowStormCellColor(),
            KZJConstants::greenStormCellColor()};
}

}  // namespace

GeoHurricaneLegend::GeoHurricaneLegend(Rect frame)
    : View(frame), redStateLabel_(stateLabel()), yellowStateLabel_(stateLabel()), greenStateLabel_(stateLabel()) {
    // The callouts' ground, so the three colours read over any map.
    setBackgroundColor(Color::withWhite(0.137, 0.9));
    layer().setCornerRadius(4);
    for (const auto& label : {redStateLabel_, yellowStateLabel_, greenStateLabel_}) addSubview(label);
    setNeedsLayout();
}

void GeoHurricaneLegend::layoutSubviews() {
    View::layoutSubviews();
    const double x = 2 * kMargin + kDotSide;
    // A view narrower than 28 (22 left of the text, 6 right of it) gives the labels width 0
    // instead of a negative one.
    const double width = std::max(0.0, bounds().width() - x - kMargin);
    int row = 0;
    // This order must match stateColors(), since the row index alone ties a label to its dot.
    for (const auto& label : {redStateLabel_, yellowStateLabel_, greenStateLabel_})
        label->setFrame({x, row++ * rowHeight(), width, rowHeight()});
}

void GeoHurricaneLegend::drawRect(_cairo* cr, Rect) {
    const auto colors = stateColors();
    for (std::size_t row = 0; row < colors.size(); ++row) {
        platform::ui::setSourceColor(cr, colors[row]);
        // At a height of 60 the rows are 20 high, so the first dot is centred at (11, 10) with
        // radius 5 and the second at (11, 30).
        cairo_arc(cr, kMargin + kDotSide / 2, (static_cast<double>(row) + 0.5) * rowHeight(), kDotSide / 2, 0,
                  2 * M_PI);
        cairo_fill(cr);
    }
}

}  // namespace engine
