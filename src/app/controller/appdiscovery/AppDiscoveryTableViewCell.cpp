/*
 * Builds a table row once and then reuses it for different apps. The constructor makes the card
 * and its three subviews and colours them, setAppDiscoveryItem swaps the text and icon, and
 * layoutSubviews computes the frames from the content view's current bounds. A change of the top
 * gap is only stored and a layout requested, so the new frames appear at the next layout pass.
 */
#include "app/controller/appdiscovery/AppDiscoveryTableViewCell.hpp"

#include "app/images/ImageLoader.hpp"
#include "platform/ui/Font.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/View.hpp"

namespace app {

using platform::ui::Rect;

AppDiscoveryTableViewCell::AppDiscoveryTableViewCell(const UIModePtr& mode, std::shared_ptr<ImageLoader> images)
    : platform::ui::TableViewCell(platform::ui::TableViewCellStyle::Default, kReuseIdentifier),
      images_(std::move(images)) {
    setFrame({0, 0, 320, kHeight});
    setBackgroundColor(platform::ui::Color::clear());
    bgView_ = std::make_shared<platform::ui::View>();
    bgView_->setBackgroundColor(mode->appDiscoveryTableViewCellBGColor());
    appIconImageView_ = std::make_shared<platform::ui::ImageView>();
    appIconImageView_->setClipsToBounds(true);
    appIconImageView_->setContentMode(platform::ui::ContentMode::ScaleAspectFill);
    // Half of the 60-point side, 30, makes the square a circle; the clipping set above cuts the
    // image to it.
    appIconImageView_->layer().setCornerRadius(kIconSize / 2);
    appNameLabel_ = std::make_shared<platform::ui::Label>();
    appNameLabel_->setFont(platform::ui::Font("Oswald-Regular", 18));
    appNameLabel_->setNumberOfLines(2);
    appNameLabel_->setTextColor(mode->appDiscoveryAppNameLabelColor());
    arrowImageView_ = std::make_shared<platform::ui::ImageView>();
    arrowImageView_->setContentMode(platform::ui::ContentMode::Center);
    // Template rendering lets the tint colour below decide the arrow's colour. Without the image
    // the arrow view stays empty.
    if (auto open = platform::ui::Image::named("open_icon.png"))
        arrowImageView_->setImage(open->withRenderingMode(platform::ui::ImageRenderingMode::AlwaysTemplate));
    arrowImageView_->setTintColor(mode->appDiscoveryArrowColor());
    bgView_->addSubview(appIconImageView_);
    bgView_->addSubview(appNameLabel_);
    bgView_->addSubview(arrowImageView_);
    contentView()->addSubview(bgView_);
}

void AppDiscoveryTableViewCell::setAppDiscoveryItem(AppDiscoveryItemPtr item) {
    appDiscoveryItem_ = std::move(item);
    appNameLabel_->setText(appDiscoveryItem_ ? appDiscoveryItem_->name().value_or("") : std::string());
    images_->setImage(appIconImageView_, appDiscoveryItem_ ? appDiscoveryItem_->iconURL() : std::nullopt, nullptr);
}

void AppDiscoveryTableViewCell::setBgViewTopLayoutConstraint(double top) {
    bgViewTopLayoutConstraint_ = top;
    setNeedsLayout();
}

void AppDiscoveryTableViewCell::layoutSubviews() {
    platform::ui::TableViewCell::layoutSubviews();
    const Rect bounds = contentView()->bounds();
    const double top = bgViewTopLayoutConstraint_;
    // For a 320 by 81 row with top 3 the card is 308 by 75, the icon sits at y 7.5, and the name
    // starts at x 80 and is 188 wide, which leaves 40 for the arrow.
    bgView_->setFrame({6, top, bounds.width() - 12, bounds.height() - top - kDefaultTopSpace});
    const double height = bgView_->frame().height();
    appIconImageView_->setFrame({8, (height - kIconSize) / 2, kIconSize, kIconSize});
    const double nameX = appIconImageView_->frame().maxX() + 12;
    appNameLabel_->setFrame({nameX, 0, bgView_->frame().width() - nameX - 40, height});
    arrowImageView_->setFrame({bgView_->frame().width() - 40, 0, 40, height});
}

}  // namespace app
