/*
 * Builds a legend box around a single label, either bare or filled from a config. The title drives
 * the size: setting it measures the text and resizes both the box and the label from the stored
 * margins. Margins must therefore be set before the title, since changing them alone moves
 * nothing.
 */
#include "engine/mapview/ColorBoxLegendItem.hpp"

#include "engine/foundation/settings/BoxLegendItemConfig.hpp"
#include "engine/mapview/CustomLegend.hpp"
#include "platform/ui/Label.hpp"

namespace engine {

ColorBoxLegendItem::ColorBoxLegendItem() : View({0, 0, 54, 15}) {
    titleLabel_ = makeLegendLabel(bounds());
    titleLabel_->setTextAlignment(platform::ui::TextAlignment::Center);
    // CustomLegend may make the box narrower than its text needs, and the label narrows with it,
    // so the text is allowed to shrink.
    titleLabel_->setAdjustsFontSizeToFitWidth(true);
    titleLabel_->setMinimumScaleFactor(5 / CustomLegend::kFontSize);
    addSubview(titleLabel_);
}

std::shared_ptr<ColorBoxLegendItem> ColorBoxLegendItem::createLegendItem() {
    std::shared_ptr<ColorBoxLegendItem> item(new ColorBoxLegendItem());
    item->setAutoresizingMask(platform::ui::AutoresizingFlexibleRightMargin |
                              platform::ui::AutoresizingFlexibleBottomMargin);
    return item;
}

std::shared_ptr<ColorBoxLegendItem> ColorBoxLegendItem::createLegendItemWithConfig(const BoxLegendItemConfig& config) {
    auto item = createLegendItem();
    item->setMargins(config.marginX(), config.marginY());
    item->setTitle(config.titleText());
    item->setTitleColor(config.titleColor());
    item->setBackgroundColor(config.backgroundColor());
    item->setBorderWidthAndColor(config.borderWidth(), config.borderColor());
    return item;
}

void ColorBoxLegendItem::setTitle(const std::string& text) {
    titleLabel_->setText(text);
    const auto size = legendTextSize(*titleLabel_);
    platform::ui::Rect f = frame();
    // Text of 40 by 12 with margins 4 and 2 gives a box of 48 by 16 and a label at (4, 2); the box
    // keeps its origin.
    f.size = {size.width + 2 * marginX_, size.height + 2 * marginY_};
    setFrame(f);
    titleLabel_->setAutoresizingMask(platform::ui::AutoresizingFlexibleWidth |
                                     platform::ui::AutoresizingFlexibleHeight);
    // Set after the box's own frame, because on a repeated call resizing the box also stretches
    // the label through its mask.
    titleLabel_->setFrame({marginX_, marginY_, size.width, size.height});
}

std::string ColorBoxLegendItem::title() const {
    return titleLabel_->text();
}

void ColorBoxLegendItem::setTitleColor(const platform::ui::Color& color) {
    titleLabel_->setTextColor(color);
}

void ColorBoxLegendItem::setBorderWidthAndColor(float width, const platform::ui::Color& color) {
    layer().setBorderWidth(width);
    layer().setBorderColor(color);
}

}  // namespace engine
