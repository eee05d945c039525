/*
 * Shows an image or a text and fits its own frame to that content. A configuration with an image
 * name takes the image path and never sets a title; without one, the title for the given units is
 * used. Setting one kind of content does not clear the other. The position is only stored: nothing
 * here moves the view along the scale.
 */
#include "engine/mapview/SubScaleItem.hpp"

#include <algorithm>

#include "engine/foundation/images/KZJImage.hpp"
#include "engine/foundation/settings/SubScaleItemConfig.hpp"
#include "engine/mapview/CustomLegend.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/Label.hpp"

namespace engine {

// These frames are starting values; setTitle and setImage replace them with measured sizes.
SubScaleItem::SubScaleItem() : View({0, 0, 42, 15}) {
    imageView_ = std::make_shared<platform::ui::ImageView>(platform::ui::Rect{0, -3, 42, 18});
    titleLabel_ = makeLegendLabel({0, -3, 42, 20});
    titleLabel_->setTextColor(platform::ui::Color::white());
    titleLabel_->setTextAlignment(platform::ui::TextAlignment::Center);
    titleLabel_->setAdjustsFontSizeToFitWidth(true);
    setBackgroundColor(platform::ui::Color::clear());
    addSubview(imageView_);
    addSubview(titleLabel_);
}

std::shared_ptr<SubScaleItem> SubScaleItem::createSubScaleItem() {
    std::shared_ptr<SubScaleItem> item(new SubScaleItem());
    item->setAutoresizingMask(platform::ui::AutoresizingFlexibleRightMargin |
                              platform::ui::AutoresizingFlexibleBottomMargin);
    return item;
}

std::shared_ptr<SubScaleItem> SubScaleItem::createSubScaleItemWithConfig(const SubScaleItemConfig& config,
                                                                         const legend::LegendUnits& units,
                                                                         const KZJStationResources& resources) {
    auto item = createSubScaleItem();
    item->setConfiguration(config, units, resources);
    return item;
}

void SubScaleItem::setConfiguration(const SubScaleItemConfig& config, const legend::LegendUnits& units,
                                    const KZJStationResources& resources) {
    setItemPosition(config.itemPosition());
    if (!config.imageName().empty()) {
        setImage(KZJImage::imageNamed(config.imageName(), resources));
        return;
    }
    setTitle(config.getUnitDependentTitle(units));
}

// Values outside the scale land on its nearest end: 1.2 becomes 1 and -0.5 becomes 0.
void SubScaleItem::setItemPosition(float position) {
    position_ = std::clamp(position, 0.0f, 1.0f);
}

std::string SubScaleItem::title() const {
    return titleLabel_->text();
}

void SubScaleItem::setTitle(const std::optional<std::string>& text) {
    // No text means no change: the present title and frame stay.
    if (!text) return;
    titleLabel_->setText(*text);
    // Measured after the text is set, since the size is taken from the label. A text of 30 x 12
    // puts the label at x = 1 in an item of 32 x 12, leaving 1 free on either side.
    const auto size = legendTextSize(*titleLabel_);
    titleLabel_->setFrame({1, 0, size.width, size.height});
    platform::ui::Rect f = frame();
    f.size = {size.width + 2, size.height};
    setFrame(f);
}

std::shared_ptr<platform::ui::Image> SubScaleItem::image() const {
    return imageView_->image();
}

void SubScaleItem::setImage(std::shared_ptr<platform::ui::Image> image) {
    // A missing image leaves the item as it was.
    if (!image) return;
    // Read before the pointer is moved away below. A 20 x 10 image at (1, 3) gives an item of 22 x
    // 16, so 1 stays free at each side and 3 above and below.
    const auto size = image->size();
    imageView_->setFrame({1, 3, size.width, size.height});
    imageView_->setImage(std::move(image));
    platform::ui::Rect f = frame();
    f.size = {size.width + 2, size.height + 6};
    setFrame(f);
}

}  // namespace engine
