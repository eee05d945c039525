/*
 * Lays out one legend row: a title, a colour scale to its right, an optional subtitle below the
 * title and labels under the scale. Texts and image determine the inner frames, and these in turn
 * give the row its size. The steps read each other's frames, so their order matters: margins come
 * first, the subtitle follows the title, and the placeholder needs its width before labels are
 * placed in it. Afterwards the row either wraps its content or is stretched to a given frame, with
 * the scale taking up the difference.
 */
#include "engine/mapview/CustomLineLegendItem.hpp"

#include <algorithm>

#include "engine/foundation/images/KZJImage.hpp"
#include "engine/foundation/settings/CustomLineLegendItemConfig.hpp"
#include "engine/mapview/CustomLegend.hpp"
#include "engine/mapview/SubScaleItem.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/Label.hpp"

namespace engine {

using platform::ui::Rect;

CustomLineLegendItem::CustomLineLegendItem() : View({0, 0, 237, 27}) {
    scaleImageView_ = std::make_shared<platform::ui::ImageView>(Rect{67, 1, 162, 12});
    titleLabel_ = makeLegendLabel({0, 0, 59, 13});
    titleLabel_->setTextColor(platform::ui::Color::white());
    titleLabel_->setAdjustsFontSizeToFitWidth(true);
    subScaleViewPlaceholder_ = std::make_shared<platform::ui::View>(Rect{67, 14, 162, 13});
    subScaleViewPlaceholder_->setBackgroundColor(platform::ui::Color::clear());
    subTitleLabel_ = makeLegendLabel({14, 14, 45, 14});
    subTitleLabel_->setTextColor(platform::ui::Color::white());
    setBackgroundColor(platform::ui::Color::clear());
    addSubview(scaleImageView_);
    addSubview(titleLabel_);
    addSubview(subScaleViewPlaceholder_);
    addSubview(subTitleLabel_);
}

std::shared_ptr<CustomLineLegendItem> CustomLineLegendItem::createLegendItem() {
    // The constructor is private, so std::make_shared could not call it.
    std::shared_ptr<CustomLineLegendItem> item(new CustomLineLegendItem());
    item->setAutoresizingMask(platform::ui::AutoresizingFlexibleRightMargin |
                              platform::ui::AutoresizingFlexibleBottomMargin);
    return item;
}

std::shared_ptr<CustomLineLegendItem> CustomLineLegendItem::createLegendItemWithConfig(
    const CustomLineLegendItemConfig& config, const legend::LegendUnits& units, const KZJStationResources& resources) {
    auto item = createLegendItem();
    item->setConfiguration(config, units, resources);
    return item;
}

void CustomLineLegendItem::setConfiguration(const CustomLineLegendItemConfig& config, const legend::LegendUnits& units,
                                            const KZJStationResources& resources) {
    // Margins go first because the title's x and the scale's position are computed from them.
    setScaleImageMargins(config.scaleImageMarginX(), config.scaleImageMarginY());
    // The scale's x still rests on the previous title width here and is corrected by
    // updateViewFrame(). The image must precede the sub-scale items all the same, as it gives the
    // placeholder the width they are spread over.
    if (!config.scaleImageName().empty()) setScaleImage(KZJImage::imageNamed(config.scaleImageName(), resources));
    setTitleText(config.getUnitDependentTitle(units).value_or(""));
    setSubTitleText(config.getUnitDependentSubTitle(units).value_or(""));
    std::vector<std::shared_ptr<SubScaleItem>> items;
    for (const auto& sub : config.subScaleItems()) {
        if (sub) items.push_back(SubScaleItem::createSubScaleItemWithConfig(*sub, units, resources));
    }
    setSubScaleItems(std::move(items));
    updateViewFrame();
}

void CustomLineLegendItem::setTitleText(const std::string& text) {
    titleLabel_->setText(text);
    const auto size = legendTextSize(*titleLabel_);
    // Resets the width to the title's own, undoing any widening by a subtitle, so the subtitle has
    // to be set after the title.
    titleLabel_->setFrame({scaleImageMarginX_, titleLabel_->frame().origin.y, size.width, size.height});
}

std::string CustomLineLegendItem::titleText() const {
    return titleLabel_->text();
}

void CustomLineLegendItem::setSubTitleText(const std::string& text) {
    subTitleLabel_->setText(text);
    const auto size = legendTextSize(*subTitleLabel_);
    Rect title = titleLabel_->frame();
    // The title's frame stands for the whole text column, and the scale starts right of it. With x
    // 5, a 30-point title and a 50-point subtitle, the title frame grows to 50 and both start at
    // 5; a 20-point subtitle would leave it at 30 and be centred at x 10.
    if (size.width > title.size.width) {
        title.size.width = size.width;
        titleLabel_->setFrame(title);
    }
    subTitleLabel_->setFrame({title.origin.x + (title.size.width - size.width) / 2, subTitleLabel_->frame().origin.y,
                              size.width, size.height});
}

std::string CustomLineLegendItem::subTitleText() const {
    return subTitleLabel_->text();
}

void CustomLineLegendItem::setScaleImage(std::shared_ptr<platform::ui::Image> image) {
    if (!image) return;
    const Rect title = titleLabel_->frame();
    const auto size = image->size();
    const Rect scale{title.origin.x + title.size.width + scaleImageMarginX_, scaleImageMarginY_, size.width,
                     size.height};
    scaleImageView_->setFrame(scale);
    scaleImageView_->setImage(std::move(image));
    Rect placeholder = subScaleViewPlaceholder_->frame();
    // The vertical margin is also the gap between scale and labels: margin 1 and an image 12 high
    // put the placeholder at y 14. Its height is left to setSubScaleItems().
    subScaleViewPlaceholder_->setFrame({scale.origin.x, scale.origin.y + scale.size.height + scaleImageMarginY_,
                                        scale.size.width, placeholder.size.height});
}

std::shared_ptr<platform::ui::Image> CustomLineLegendItem::scaleImage() const {
    return scaleImageView_->image();
}

void CustomLineLegendItem::placeSubScaleItems() {
    const double width = subScaleViewPlaceholder_->frame().size.width;
    for (auto& item : subScaleItems_) {
        Rect f = item->frame();
        // The position is a fraction of the scale's width and marks the label's centre: on a
        // 162-point scale, a 20-point label at 0.5 gets x 71, while at 1.0 it gets 152, clamped to
        // 142 so that it ends with the scale.
        const double x = item->itemPosition() * width - f.size.width / 2;
        // The inner max keeps the upper bound from going below 0 for a label wider than the scale,
        // which std::clamp does not allow.
        f.origin.x = std::clamp(x, 0.0, std::max(0.0, width - f.size.width));
        item->setFrame(f);
    }
    separateSubScaleItems(width);
}

void CustomLineLegendItem::separateSubScaleItems(double width) {
    // A label clamped to an end of the scale ("120+" at its right end) would run into its
    // neighbour ("75"): labels keep a gap, moved towards the free side, as far as the
    // scale's width allows.
    std::vector<SubScaleItem*> items;
    for (const auto& item : subScaleItems_) items.push_back(item.get());
    // Sorts pointers only, so subScaleItems_ keeps its order; labels with equal x stay in that
    // order.
    std::stable_sort(items.begin(), items.end(),
                     [](const SubScaleItem* a, const SubScaleItem* b) { return a->frame().x() < b->frame().x(); });
    // Right to left, each label gives way to the one on its right. If "120+" starts at 132, a
    // 20-point "75" at 111.5 exceeds the limit 132 - 4 - 20 = 108 and moves there.
    for (std::size_t i = items.size(); i-- > 1;) {
        Rect left = items[i - 1]->frame();
        const double limit = items[i]->frame().x() - kSubScaleGap - left.width();
        if (left.x() <= limit) continue;
        left.origin.x = std::max(0.0, limit);
        items[i - 1]->setFrame(left);
    }
    // Labels stopped at 0 by the first pass may still be too close, so this pass pushes right, but
    // not past the scale's end. Without enough room, some overlap remains.
    for (std::size_t i = 1; i < items.size(); ++i) {
        Rect right = items[i]->frame();
        const double limit = items[i - 1]->frame().maxX() + kSubScaleGap;
        if (right.x() >= limit) continue;
        right.origin.x = std::min(limit, std::max(0.0, width - right.width()));
        items[i]->setFrame(right);
    }
}

void CustomLineLegendItem::setSubScaleItems(std::vector<std::shared_ptr<SubScaleItem>> items) {
    for (auto& item : subScaleItems_) item->removeFromSuperview();
    subScaleItems_ = std::move(items);
    double tallest = 0;
    for (auto& item : subScaleItems_) {
        subScaleViewPlaceholder_->addSubview(item);
        tallest = std::max(tallest, item->frame().size.height);
    }
    // Needs the placeholder's current width; only its height is changed afterwards, to 0 for an
    // empty list.
    placeSubScaleItems();
    Rect placeholder = subScaleViewPlaceholder_->frame();
    placeholder.size.height = tallest;
    subScaleViewPlaceholder_->setFrame(placeholder);
}

void CustomLineLegendItem::updateViewFrame() {
    const Rect title = titleLabel_->frame();
    Rect scale = scaleImageView_->frame();
    scale.origin.x = title.origin.x + title.size.width + scaleImageMarginX_;
    scaleImageView_->setFrame(scale);
    Rect f = frame();
    // One margin separates title and scale, the other follows the scale: x 5, title 50, scale 162
    // and margin 5 give 5 + 50 + 162 + 10 = 227.
    f.size.width = title.origin.x + title.size.width + scale.size.width + 2 * scaleImageMarginX_;
    f.size.height = scale.size.height + 2 * scaleImageMarginY_;
    if (!subScaleItems_.empty()) {
        Rect placeholder = subScaleViewPlaceholder_->frame();
        f.size.height = placeholder.origin.y + placeholder.size.height + scaleImageMarginY_;
        placeholder.origin.x = scale.origin.x;
        subScaleViewPlaceholder_->setFrame(placeholder);
    }
    setFrame(f);
}

void CustomLineLegendItem::setItemFrame(Rect frame) {
    setFrame(frame);
    const Rect title = titleLabel_->frame();
    Rect scale = scaleImageView_->frame();
    scale.origin.x = title.origin.x + title.size.width + scaleImageMarginX_;
    // Here the outer width is fixed and the scale takes what the title and margins leave: 300 wide
    // with the scale at x 60 and margin 5 gives 235.
    scale.size.width = frame.size.width - scale.origin.x - scaleImageMarginX_;
    scaleImageView_->setFrame(scale);
    if (!subScaleItems_.empty()) {
        Rect placeholder = subScaleViewPlaceholder_->frame();
        placeholder.origin.x = scale.origin.x;
        placeholder.size.width = scale.size.width;
        subScaleViewPlaceholder_->setFrame(placeholder);
        // Must follow the placeholder's new width. Positions are computed afresh from the
        // fractions, so repeated resizing does not accumulate shifts.
        placeSubScaleItems();
    }
}

Rect CustomLineLegendItem::scaleFrame() const {
    return scaleImageView_->frame();
}
Rect CustomLineLegendItem::titleFrame() const {
    return titleLabel_->frame();
}
Rect CustomLineLegendItem::subTitleFrame() const {
    return subTitleLabel_->frame();
}
Rect CustomLineLegendItem::subScalePlaceholderFrame() const {
    return subScaleViewPlaceholder_->frame();
}

}  // namespace engine
