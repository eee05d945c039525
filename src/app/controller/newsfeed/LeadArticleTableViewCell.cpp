/*
 * Builds and lays out the lead row: the picture at the back, the gradient band over it, then the
 * play icon and the title on top. The constructor makes the views once, with provisional frames
 * for band and title, and layoutSubviews places them for the height the title really needs. All of
 * it is measured from fullFrameRect_, so a later change of the row's own frame does not move the
 * content.
 */
#include "app/controller/newsfeed/LeadArticleTableViewCell.hpp"

#include "app/controller/base/FeedRowSupport.hpp"
#include "platform/ui/Font.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/View.hpp"

namespace app {

using namespace platform::ui;

// The base class gets the same picture size that fullFrameRect_ keeps: a loaded height of 243 less
// a bottomPadding of 3 gives 240.
LeadArticleTableViewCell::LeadArticleTableViewCell(std::shared_ptr<ImageLoader> images, double screenWidth,
                                                   double loadedHeight)
    : ArticleTableViewCell(
          std::move(images), kReuseIdentifier,
          {{screenWidth, loadedHeight - bottomPadding}, 36, TextAlignment::Center, LineBreakMode::WordWrap}),
      fullFrameRect_{0, 0, screenWidth, loadedHeight - bottomPadding} {
    setFrame({0, 0, screenWidth, loadedHeight});
    setBackgroundColor(Color::clear());

    imageTitleView_ = std::make_shared<View>(fullFrameRect_);
    addSubview(imageTitleView_);

    articleImageView_ = std::make_shared<ImageView>(fullFrameRect_);
    articleImageView_->setBackgroundColor(Color::black());
    // Aspect fill scales the picture until it covers the frame, so one side can stick out and has
    // to be clipped.
    articleImageView_->setClipsToBounds(true);
    articleImageView_->setContentMode(ContentMode::ScaleAspectFill);
    articleImageView_->setImage(feed::missingImage()->scaledToCover(fullFrameRect_.size));
    imageTitleView_->addSubview(articleImageView_);

    overlay_ = std::make_shared<View>(fullFrameRect_);
    gradient_ = std::make_shared<GradientLayer>();
    gradient_->setColors({Color::rgba(0, 0, 0, 0), Color::rgba(0, 0, 0, 0.65)});
    gradient_->setFrame({0, 0, fullFrameRect_.width(), fullFrameRect_.height()});
    overlay_->layer().insertSublayer(gradient_, 0);
    imageTitleView_->addSubview(overlay_);

    playButtonIcon_ = feed::playIconView(fullFrameRect_, feed::leadPlayIcon());
    imageTitleView_->addSubview(playButtonIcon_);
    // Must follow the creation of playButtonIcon_, which it dereferences. Inside a constructor the
    // call resolves to this class's version.
    showPlayIcon(false);

    titleLabel_ = std::make_shared<Label>(Rect{16, 50, fullFrameRect_.width() - 32, 100});
    titleLabel_->setTextColor(Color::white());
    titleLabel_->setFont(Font::named("Oswald-Regular", 30));
    titleLabel_->setNumberOfLines(0);
    titleLabel_->layer().setShadowColor(Color::black());
    titleLabel_->layer().setShadowOffset({1, 1});
    titleLabel_->layer().setShadowOpacity(1);
    titleLabel_->layer().setShadowRadius(5);
    imageTitleView_->addSubview(titleLabel_);
}

void LeadArticleTableViewCell::layoutSubviews() {
    // Calls TableViewCell directly, so a layout defined in ArticleTableViewCell would be passed
    // over for this row.
    TableViewCell::layoutSubviews();
    const double w = fullFrameRect_.width();
    const double h = fullFrameRect_.height();
    imageTitleView_->setFrame(fullFrameRect_);
    articleImageView_->setFrame(fullFrameRect_);

    const double titleWidth = w - 2 * titleLabelLeftRightValue;
    // In a picture area 240 high the title is measured against at most 190.
    const double titleHeight = titleLabel_->sizeThatFits({titleWidth, imageTitleView_->frame().height() - 50}).height;
    const double titleY = h - titleLabelBottomValue - titleHeight;
    titleLabel_->setFrame({titleLabelLeftRightValue, titleY, titleWidth, titleHeight});

    // The band starts 4 above the title and ends at the picture's lower edge: in an area 240 high
    // a title of 80 starts at 156, and the band covers 152 to 240.
    overlay_->setFrame(
        {imageTitleView_->frame().x(), titleY - titleLabelBottomValue, w, titleHeight + 2 * titleLabelBottomValue});
    // The layer's frame is in the overlay's own coordinates and is set by hand each time the
    // overlay changes size.
    gradient_->setFrame({0, 0, overlay_->frame().width(), overlay_->frame().height()});
    // The icon's area ends where the title begins, so a taller title shrinks it instead of lying
    // under it.
    playButtonIcon_->setFrame({0, 12, w, titleY - 12});
}

void LeadArticleTableViewCell::showPlayIcon(bool show) {
    playButtonIcon_->setHidden(!show);
}

}  // namespace app
