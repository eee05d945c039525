/*
 * Builds a feed row once in the constructor and afterwards only moves its parts. A change of
 * article or of row width leads to updateUI, which recomputes the container, thumbnail, play icon
 * and title frames from the current frame and the condensed flag. The width of the last layout is
 * remembered there, and both setFrameAndRelayout and layoutSubviews compare against it. Setting
 * the condensed flag alone moves nothing, so it has to come before the article is set.
 */
#include "app/controller/newsfeed/StandardArticleTableViewCell.hpp"

#include "app/controller/base/FeedRowSupport.hpp"
#include "platform/ui/Font.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/View.hpp"

namespace app {

using namespace platform::ui;

StandardArticleTableViewCell::StandardArticleTableViewCell(std::shared_ptr<ImageLoader> images, const UIModePtr& mode,
                                                           double width, double height, std::string reuseIdentifier)
    : ArticleTableViewCell(std::move(images), std::move(reuseIdentifier),
                           {imageSize, 21, TextAlignment::Left, LineBreakMode::TruncateTail}) {
    setFrame({0, 0, width, height});
    setBackgroundColor(Color::clear());
    auto selected = std::make_shared<View>(bounds());
    selected->setBackgroundColor(Color::clear());
    setSelectedBackgroundView(selected);

    containerView_ = std::make_shared<View>(
        Rect{leftRightPadding, topBottomPadding, width - 2 * leftRightPadding, height - 2 * topBottomPadding});
    containerView_->setClipsToBounds(true);
    // A null mode is allowed: the container and the title then keep their default colours.
    if (mode) containerView_->setBackgroundColor(mode->articleTableViewCellBgColor());
    addSubview(containerView_);

    const double containerHeight = containerView_->frame().height();
    articleImageView_ = std::make_shared<ImageView>(
        Rect{0, (containerHeight - imageSize.height) / 2, imageSize.width, imageSize.height});
    articleImageView_->setClipsToBounds(true);
    articleImageView_->setContentMode(ContentMode::ScaleAspectFit);
    articleImageView_->setImage(feed::missingImage()->scaledToCover(imageSize));
    containerView_->addSubview(articleImageView_);

    // Only created here; it joins the container when showPlayIcon(true) is called.
    playButtonIcon_ = feed::playIconView(articleImageView_->frame(), feed::thumbPlayIcon());

    titleLabel_ = std::make_shared<Label>(Rect{93, 0, containerView_->frame().width() - 105, containerHeight});
    titleLabel_->setNumberOfLines(2);
    titleLabel_->setLineBreakMode(LineBreakMode::TruncateTail);
    titleLabel_->setFont(Font::named("Oswald-Regular", 18));
    if (mode) titleLabel_->setTextColor(mode->articleTableViewCellLabelColor());
    containerView_->addSubview(titleLabel_);
}

void StandardArticleTableViewCell::updateUI() {
    ++layoutCount_;
    const Rect frame = this->frame();
    containerView_->setFrame({leftRightPadding, topBottomPadding, frame.width() - 2 * leftRightPadding,
                              frame.height() - 2 * topBottomPadding});
    const Size thumb = useCondensedView_ ? smallImageSize : imageSize;
    // Both forms centre the thumbnail as if it were the normal 60 points high.
    const double y = (containerView_->frame().height() - imageSize.height) / 2;
    articleImageView_->setFrame({0, y, thumb.width, thumb.height});
    titleLabel_->setFont(Font::named("Oswald-Regular", useCondensedView_ ? 15 : 18));
    playButtonIcon_->setFrame(articleImageView_->frame());
    // At 320 by 81 the container is 300 by 75, so a normal title starts at 80 + 13 = 93 and is 300
    // - 93 - 24 = 183 wide. Condensed, it starts at 99 and is 177 wide.
    const double x = thumb.width + 13;
    titleLabel_->setFrame({x, 0, containerView_->frame().width() - x - 24, containerView_->frame().height()});
    // Recording the width stops layoutSubviews from repeating this work. It starts at 0, so the
    // first pass with a real width lays the row out.
    lastFrameWidth_ = frame.width();
}

void StandardArticleTableViewCell::setFrameAndRelayout(Rect frame) {
    setFrame(frame);
    // A change of height alone sets the frame but moves no subview.
    if (frame.width() != lastFrameWidth_) updateUI();
}

void StandardArticleTableViewCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    // The table sizes rows by setting their frames; a new width lays the row out again.
    if (frame().width() != lastFrameWidth_) updateUI();
}

void StandardArticleTableViewCell::showPlayIcon(bool show) {
    if (show) {
        // Rows are reused, so the icon may already be attached; it is added only when it is not,
        // then raised above the thumbnail in either case.
        if (playButtonIcon_->superview() != containerView_.get()) containerView_->addSubview(playButtonIcon_);
        containerView_->bringSubviewToFront(playButtonIcon_.get());
    } else {
        playButtonIcon_->removeFromSuperview();
    }
}

}  // namespace app
