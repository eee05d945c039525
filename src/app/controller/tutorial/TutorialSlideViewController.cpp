/*
 * Builds one tutorial slide: a picture, and under it a band holding an icon and a text. The views
 * are made once at load, but their content is copied in from the stored values at each appearance.
 * The label's height depends on its text, so it is fitted right after the text is set. Once on
 * screen the slide posts itself as the sender of a notification.
 */
#include "app/controller/tutorial/TutorialSlideViewController.hpp"

#include <algorithm>

#include "app/util/AppNotifications.hpp"
#include "app/util/ColorUtils.hpp"
#include "platform/ui/Font.hpp"
#include "platform/ui/Geometry.hpp"
#include "platform/ui/View.hpp"

namespace app {

using platform::ui::Color;
using platform::ui::ContentMode;
using platform::ui::Rect;

void TutorialSlideViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    view()->setBackgroundColor(Color::lightGray());
    const double width = view()->bounds().width();
    const double height = view()->bounds().height();

    backgroundImageView_ = std::make_shared<platform::ui::ImageView>(Rect(0, 0, width, kTutorialImageHeight));
    backgroundImageView_->setContentMode(ContentMode::ScaleAspectFit);
    view()->addSubview(backgroundImageView_);

    // At a height of 568 the band is 568 − 310 = 258 and starts where the picture ends; at 480 the
    // minimum of 210 wins, so the band starts at 270 and covers the picture's lowest 40.
    const double bandHeight = std::max(height - kTutorialImageHeight, kMinimumDescriptionHeight);
    descriptionView_ = std::make_shared<platform::ui::View>(Rect(0, height - bandHeight, width, bandHeight));
    descriptionView_->setBackgroundColor(color::colorFromRGBValue(0x334f66));
    view()->addSubview(descriptionView_);

    descriptionIconView_ = std::make_shared<platform::ui::ImageView>(
        Rect(width / 2 - kIconSize / 2, (height - kTutorialImageHeight) / 2 - kIconSize, kIconSize, kIconSize));
    descriptionIconView_->setContentMode(ContentMode::ScaleAspectFit);
    descriptionView_->addSubview(descriptionIconView_);

    // The height of 50 is provisional: autoSizeDescriptionLabel replaces it once the text is
    // known.
    descriptionLabel_ = std::make_shared<platform::ui::Label>(
        Rect(kLabelSideMargin, descriptionIconView_->frame().maxY() + 10, width - 2 * kLabelSideMargin, 50));
    descriptionLabel_->setFont(platform::ui::Font::named("OpenSans", 17));
    descriptionLabel_->setTextColor(Color::white());
    descriptionLabel_->setTextAlignment(platform::ui::TextAlignment::Center);
    descriptionLabel_->setNumberOfLines(0);
    descriptionLabel_->setLineBreakMode(platform::ui::LineBreakMode::WordWrap);
    descriptionView_->addSubview(descriptionLabel_);
}

void TutorialSlideViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    backgroundImageView_->setImage(backgroundImage_);
    descriptionIconView_->setImage(descriptionIcon_);
    descriptionLabel_->setText(descriptionText_.value_or(""));
    autoSizeDescriptionLabel();
}

void TutorialSlideViewController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    notifications::postTutorialSlideChanged(this);
}

void TutorialSlideViewController::autoSizeDescriptionLabel() {
    Rect frame = descriptionLabel_->frame();
    // With a height of 568 the label starts at 139, leaving 258 − 139 − 44 = 75. The floor of 0
    // keeps a low label from getting a negative height.
    const double room = std::max(0.0, descriptionView_->bounds().height() - frame.y() - kPaginationViewHeight);
    frame.size.height = std::min(room, descriptionLabel_->sizeThatFits({frame.width(), room}).height);
    descriptionLabel_->setFrame(frame);
}

}  // namespace app
