/*
 * Shows a native ad as a feed row. The constructor builds the views, starts the spinner and lays
 * the row out; once an ad is ready, `renderAd` stops the spinner and copies the ad's assets into
 * the views. `updateUI` places the container, picture and texts and applies the user's colours,
 * while `layoutSubviews` places the spinner and the two views that hang on the right edge. Both
 * pictures load through the shared image loader.
 */
#include "app/controller/newsfeed/GeminiAdTableViewCell.hpp"

#include "app/controller/base/FeedRowSupport.hpp"
#include "app/images/ImageLoader.hpp"
#include "app/model/UIMode.hpp"
#include "app/store/SettingsManager.hpp"
#include "app/store/UserPreferences.hpp"
#include "app/text/StringUtils.hpp"
#include "platform/ui/Font.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/View.hpp"

namespace app {

using namespace platform::ui;

namespace {
constexpr double kPadding = 10;
constexpr double kTopBottom = 3;
}  // namespace

GeminiAdTableViewCell::GeminiAdTableViewCell(std::shared_ptr<SettingsManager> store,
                                             std::shared_ptr<ImageLoader> images, double width, double height)
    : ArticleTableViewCell(std::move(images), kReuseIdentifier,
                           {imageSize, 21, TextAlignment::Left, LineBreakMode::TruncateTail}),
      store_(std::move(store)) {
    setFrame({0, 0, width, height});
    setBackgroundColor(Color::clear());
    auto selected = std::make_shared<View>(bounds());
    selected->setBackgroundColor(Color::clear());
    setSelectedBackgroundView(selected);

    containerView_ = std::make_shared<View>();
    containerView_->setBackgroundColor(Color::clear());
    containerView_->setClipsToBounds(true);
    addSubview(containerView_);

    articleImageView_ = std::make_shared<ImageView>();
    articleImageView_->setClipsToBounds(true);
    articleImageView_->setContentMode(ContentMode::ScaleAspectFit);
    articleImageView_->setImage(feed::missingImage()->scaledToCover(imageSize));
    containerView_->addSubview(articleImageView_);

    // Created without a frame or a parent: `updateUI` lays it over the picture and `showPlayIcon`
    // puts it into the container.
    playButtonIcon_ = feed::playIconView({}, feed::thumbPlayIcon());

    titleLabel_ = std::make_shared<Label>();
    titleLabel_->setNumberOfLines(2);
    titleLabel_->setLineBreakMode(LineBreakMode::TruncateTail);
    titleLabel_->setFont(Font::named("Oswald-Regular", 18));
    containerView_->addSubview(titleLabel_);
    summaryLabel_ = std::make_shared<Label>();
    summaryLabel_->setNumberOfLines(1);
    summaryLabel_->setFont(Font::named("Oswald-Light", 13));
    containerView_->addSubview(summaryLabel_);

    // This size lasts, as `layoutSubviews` changes only the label's x position.
    sponsoredLabel_ = std::make_shared<Label>(Rect{0, 0, 50, 20});
    sponsoredLabel_->setText("Sponsored");
    sponsoredLabel_->setFont(Font::named("Oswald-Light", 13));
    sponsoredLabel_->setTextAlignment(TextAlignment::Right);
    sponsoredLabel_->setHidden(true);
    addSubview(sponsoredLabel_);
    starburstImageView_ = std::make_shared<ImageView>(Rect{0, 0, 20, 20});
    addSubview(starburstImageView_);
    indicator_ = std::make_shared<ActivityIndicatorView>(ActivityIndicatorView::Style::Gray);
    // Stopping the spinner in `renderAd` therefore also hides it.
    indicator_->setHidesWhenStopped(true);
    addSubview(indicator_);
    indicator_->startAnimating();
    // Must come after the views are created, since it dereferences them.
    updateUI();
}

void GeminiAdTableViewCell::updateUI() {
    ++layoutCount_;
    const Rect frame = this->frame();
    containerView_->setFrame({kPadding, kTopBottom, frame.width() - 2 * kPadding, frame.height() - 2 * kTopBottom});
    containerView_->setBackgroundColor(Color::clear());
    const Size thumb = useCondensedView_ ? smallImageSize : imageSize;
    // Uses the full picture height in condensed mode too, so both thumbnail sizes start at the
    // same top edge.
    const double y = (containerView_->frame().height() - imageSize.height) / 2;
    articleImageView_->setFrame({0, y, thumb.width, thumb.height});
    titleLabel_->setFont(Font::named("Oswald-Regular", useCondensedView_ ? 15 : 18));
    playButtonIcon_->setFrame(articleImageView_->frame());
    const double x0 = thumb.width + 1 + 12;
    const double width = containerView_->frame().width();
    // The extra 50 keeps the title clear of the logo. In a row 320 wide the container starts at 10
    // and is 300 wide, so the title ends at 10 + 300 - 74 = 236, and the logo starts at 240.
    titleLabel_->setFrame({x0, y, width - x0 - 24 - 50, 0.7 * thumb.height});
    summaryLabel_->setFrame({x0, y + 0.7 * thumb.height, width - x0 - 24, 0.3 * thumb.height});
    // Without a mode the labels keep the colours they have.
    if (auto mode = store_->preferences().uiMode()) {
        titleLabel_->setTextColor(mode->articleTableViewCellLabelColor());
        summaryLabel_->setTextColor(mode->articleTableViewCellLabelColor());
        sponsoredLabel_->setTextColor(mode->articleTableViewCellLabelColor());
    }
    starburstImageView_->setHidden(false);
    sponsoredLabel_->setHidden(false);
    lastFrameWidth_ = frame.width();
}

void GeminiAdTableViewCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    // Skips the full layout while the width is unchanged; `setAd` and `renderAd` call `updateUI`
    // directly.
    if (frame().width() != lastFrameWidth_) updateUI();
    const double w = frame().width();
    auto size = indicator_->sizeThatFits({});
    indicator_->setFrame({(w - size.width) / 2, (frame().height() - size.height) / 2, size.width, size.height});
    auto label = sponsoredLabel_->frame();
    // In a row 320 wide, the label 50 wide starts at 320 - 50 - 12 = 258.
    sponsoredLabel_->setFrame({w - label.width() - 12, label.y(), label.width(), label.height()});
    starburstImageView_->setFrame({w - 80, 0, 20, 20});
    containerView_->setBackgroundColor(Color::clear());
}

void GeminiAdTableViewCell::prepareForReuse() {
    TableViewCell::prepareForReuse();
    // Requests no picture, only the placeholder, so a reused row does not go on showing the
    // previous ad's picture.
    images_->setImage(articleImageView_, std::nullopt, feed::missingImage());
}

// Only stores the ad and lays the row out; its assets reach the views through `renderAd`.
void GeminiAdTableViewCell::setAd(std::shared_ptr<platform::ads::NativeAd> ad) {
    ad_ = std::move(ad);
    updateUI();
}

void GeminiAdTableViewCell::renderAd(const std::shared_ptr<platform::ads::NativeAd>& ad) {
    // An absent or unready ad leaves the row untouched, including a spinner that is still running.
    if (!ad || !ad->isReady()) return;
    ad_ = ad;
    indicator_->stopAnimating();
    bool fullImage = false;
    std::optional<std::string> fallback;
    // The choice of picture does not depend on asset order: `secImage` is only remembered here and
    // used after the loop if no `secOrigImg` turned up. Assets with other names are ignored.
    for (const auto& asset : ad->assets()) {
        if (asset.name == "secOrigImg") {
            // Filling can make the picture larger than its frame; the view clips the overflow.
            articleImageView_->setContentMode(ContentMode::ScaleAspectFill);
            images_->setImage(articleImageView_, asset.value, feed::missingImage());
            fullImage = true;
        } else if (asset.name == "secImage") {
            fallback = asset.value;
        } else if (asset.name == "secBrandingLogo") {
            starburstImageView_->setContentMode(ContentMode::ScaleAspectFit);
            images_->setImage(starburstImageView_, asset.value, nullptr);
        } else if (asset.name == "headline") {
            // Uses the same line height, alignment and line break as the style given to the base
            // class, so an ad's title is set like one shown through `setArticle`.
            titleLabel_->setAttributedText(feed::titleText(string::stringByDecodingHTMLEntities(asset.value), 21,
                                                           TextAlignment::Left, LineBreakMode::TruncateTail));
        } else if (asset.name == "summary") {
            summaryLabel_->setAttributedText(feed::titleText(string::stringByDecodingHTMLEntities(asset.value), 21,
                                                             TextAlignment::Left, LineBreakMode::TruncateTail));
        }
    }
    // The fallback picture loads in the background too, rather than blocking the main thread.
    if (fallback && !fullImage) {
        // Set again because an earlier ad in this row may have left the mode at fill.
        articleImageView_->setContentMode(ContentMode::ScaleAspectFit);
        images_->setImage(articleImageView_, fallback, feed::missingImage());
    }
    updateUI();
}

void GeminiAdTableViewCell::showPlayIcon(bool show) {
    if (show) {
        // A repeated call finds the icon already in the container and does not add it again.
        if (playButtonIcon_->superview() != containerView_.get()) containerView_->addSubview(playButtonIcon_);
    } else {
        playButtonIcon_->removeFromSuperview();
    }
}

}  // namespace app
