/*
 * Assembles a legend from a config: a background picture with a placeholder view above it that
 * holds the box and line items. The steps build on each other: margins are stored first, the
 * picture then sets the legend's size, and the item layout fits the items into that width and
 * recomputes the height. The label helpers at the top give legend texts one font and one way of
 * being measured.
 */
#include "engine/mapview/CustomLegend.hpp"

#include <algorithm>
#include <cmath>

#include "engine/foundation/images/KZJImage.hpp"
#include "engine/foundation/settings/BoxLegendItemConfig.hpp"
#include "engine/foundation/settings/CustomLineLegendItemConfig.hpp"
#include "engine/foundation/settings/MapLegendConfig.hpp"
#include "engine/mapview/ColorBoxLegendItem.hpp"
#include "engine/mapview/CustomLineLegendItem.hpp"
#include "platform/ui/Font.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/Label.hpp"

namespace engine {

using platform::ui::Rect;

std::shared_ptr<platform::ui::Label> makeLegendLabel(Rect frame) {
    auto label = std::make_shared<platform::ui::Label>(frame);
    label->setFont(platform::ui::Font::named(CustomLegend::kFontName, CustomLegend::kFontSize));
    label->setBackgroundColor(platform::ui::Color::clear());
    return label;
}

platform::ui::Size legendTextSize(const platform::ui::Label& label) {
    // The huge limit leaves the text practically unconstrained, so the result is its natural size
    // and not that of the label's present frame.
    return label.sizeThatFits({1e6, 1e6});
}

CustomLegend::CustomLegend() : View({0, 0, 218, 52}) {
    backgroundImageView_ = std::make_shared<platform::ui::ImageView>(Rect{0, 0, 218, 52});
    backgroundImageView_->setAutoresizingMask(platform::ui::AutoresizingFlexibleWidth |
                                              platform::ui::AutoresizingFlexibleHeight);
    legendItemsPlaceholder_ = std::make_shared<platform::ui::View>(Rect{0, 0, 218, 26});
    legendItemsPlaceholder_->setBackgroundColor(platform::ui::Color::clear());
    setBackgroundColor(platform::ui::Color::clear());
    // The background goes in first so that the items' placeholder lies above it.
    addSubview(backgroundImageView_);
    addSubview(legendItemsPlaceholder_);
}

std::shared_ptr<CustomLegend> CustomLegend::createLegend() {
    std::shared_ptr<CustomLegend> legend(new CustomLegend());
    legend->setAutoresizingMask(platform::ui::AutoresizingFlexibleLeftMargin |
                                platform::ui::AutoresizingFlexibleRightMargin |
                                platform::ui::AutoresizingFlexibleBottomMargin);
    return legend;
}

std::shared_ptr<CustomLegend> CustomLegend::createLegendWithConfig(const MapLegendConfig& config,
                                                                   const legend::LegendUnits& units,
                                                                   const KZJStationResources& resources) {
    auto legend = createLegend();
    legend->setMargins(config.marginTop(), config.marginLeft(), config.marginRight(), config.marginBottom());
    // Must come before the items are laid out, as the picture's width becomes the legend width
    // they are fitted to; without a picture the legend stays 218 wide.
    if (!config.backgroundImageName().empty()) {
        legend->setBackgroundImage(KZJImage::imageNamed(config.backgroundImageName(), resources));
    }
    std::vector<std::shared_ptr<platform::ui::View>> items;
    for (const auto& item : config.legendItems()) {
        // A null config pointer matches neither branch and is skipped, so the legend may hold
        // fewer items than the config lists.
        if (const auto* box = std::get_if<std::shared_ptr<BoxLegendItemConfig>>(&item); box && *box) {
            items.push_back(ColorBoxLegendItem::createLegendItemWithConfig(**box));
        } else if (const auto* line = std::get_if<std::shared_ptr<CustomLineLegendItemConfig>>(&item); line && *line) {
            items.push_back(CustomLineLegendItem::createLegendItemWithConfig(**line, units, resources));
        }
    }
    legend->setLegendItemsWithOrder(std::move(items), config.legendItemsOrder());
    return legend;
}

void CustomLegend::setMargins(float top, float left, float right, float bottom) {
    marginTop_ = top, marginLeft_ = left, marginRight_ = right, marginBottom_ = bottom;
}

void CustomLegend::setBackgroundImage(std::shared_ptr<platform::ui::Image> image) {
    // A null image clears the picture but leaves the legend at its current size.
    if (image) {
        Rect f = frame();
        f.size = image->size();
        setFrame(f);
    }
    backgroundImageView_->setFrame(bounds());
    backgroundImageView_->setImage(std::move(image));
}

std::shared_ptr<platform::ui::Image> CustomLegend::backgroundImage() const {
    return backgroundImageView_->image();
}

void CustomLegend::setTitle(const std::string& text) {
    // The label is made on the first call and reused later, so it stays at the top margin that
    // held then.
    if (!titleLabel_) {
        titleLabel_ = makeLegendLabel({8, marginTop_, 200, 13});
        titleLabel_->setTextColor(platform::ui::Color::white());
        addSubview(titleLabel_);
    }
    titleLabel_->setText(text);
    const double titleHeight = titleLabel_->frame().size.height;
    Rect placeholder = legendItemsPlaceholder_->frame();
    // With a top margin of 4, the label's 13, a placeholder 26 high and a bottom margin of 5, the
    // placeholder moves to y 17 and the legend becomes 48 high. Laying out items puts the
    // placeholder back at the top margin and leaves no room for the title, so set the title after
    // the items.
    placeholder.origin.y = marginTop_ + titleHeight;
    legendItemsPlaceholder_->setFrame(placeholder);
    Rect f = frame();
    f.size.height = marginTop_ + titleHeight + placeholder.size.height + marginBottom_;
    setFrame(f);
}

Rect CustomLegend::placeholderFrame() const {
    return legendItemsPlaceholder_->frame();
}

void CustomLegend::setLegendItemsWithOrder(std::vector<std::shared_ptr<platform::ui::View>> items, int order) {
    // The previous items leave the placeholder before the list is replaced; otherwise they would
    // stay visible under the new ones.
    for (auto& item : legendItems_) item->removeFromSuperview();
    legendItems_ = std::move(items);
    // Order 1 means a row; every other value gives a column.
    const bool horizontal = order == 1;
    double contentWidth = 0, contentHeight = 0;
    for (const auto& item : legendItems_) {
        const auto size = item->frame().size;
        if (horizontal) {
            // The extra 1 is the gap after each item, counted after the last one too.
            contentWidth += size.width + 1;
            contentHeight = std::max(contentHeight, size.height);
        } else {
            contentWidth = std::max(contentWidth, size.width);
            contentHeight += size.height + 1;
        }
    }
    const double legendWidth = frame().size.width;
    // How much the content is too wide for the legend; negative when there is room to spare, in
    // which case subtracting it below widens the items.
    double excess = contentWidth + marginLeft_ + marginRight_ - legendWidth;
    // A row shares the difference evenly among its items. Items 50 and 60 wide, side margins of 8
    // and a legend of 218 give 112 + 16 - 218 = -90, so -45 each: the widths become 95 and 105.
    // The empty check avoids dividing by zero.
    if (horizontal && !legendItems_.empty()) excess = std::round(excess / static_cast<double>(legendItems_.size()));
    const double placeholderWidth = legendWidth - marginLeft_ - marginRight_;
    legendItemsPlaceholder_->setFrame({marginLeft_, marginTop_, placeholderWidth, contentHeight});
    Rect f = frame();
    // Only the height follows the content; with no items it shrinks to the two margins.
    f.size.height = contentHeight + marginTop_ + marginBottom_;
    setFrame(f);
    backgroundImageView_->setFrame(bounds());
    double x = 0, y = 0;
    for (auto& item : legendItems_) {
        const auto size = item->frame().size;
        const double width = size.width - excess;
        const Rect placed =
            horizontal ? Rect{x, 0, width, size.height} : Rect{placeholderWidth - width, y, width, size.height};
        if (auto line = std::dynamic_pointer_cast<CustomLineLegendItem>(item)) {
            line->setItemFrame(placed);
        } else {
            item->setFrame(placed);
        }
        if (horizontal) {
            x += width + 1;
        } else {
            y += size.height + 1;
        }
        legendItemsPlaceholder_->addSubview(item);
    }
}

}  // namespace engine
