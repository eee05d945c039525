/*
 * Lays out the banner row and turns the ad library's callbacks into row state. A banner goes in
 * through setBannerAdView, is centred at the next layout and later reports through one of the two
 * adView callbacks, which stop the spinner, record the outcome on the article and, after a
 * failure, tell the delegate. Callbacks count only while their banner is the one held here, so a
 * banner has to be set before its request is loaded.
 */
#include "app/controller/newsfeed/InlineAdTableViewCell.hpp"

#include "platform/ui/Color.hpp"
#include "platform/ui/Geometry.hpp"

namespace app {

using namespace platform::ui;

InlineAdTableViewCell::InlineAdTableViewCell(double width)
    : TableViewCell(TableViewCellStyle::Default, kReuseIdentifier) {
    setFrame({0, 0, width, kHeight});
    setBackgroundColor(Color::clear());
    // 5 above, 250 of banner and 5 below make up kHeight, 260.
    bannerView_ = std::make_shared<View>(Rect{0, 5, width, 250});
    bannerView_->setAutoresizingMask(AutoresizingFlexibleWidth);
    addSubview(bannerView_);
    spinner_ = std::make_shared<ActivityIndicatorView>(ActivityIndicatorView::Style::Gray);
    spinner_->setHidesWhenStopped(true);
    addSubview(spinner_);
}

void InlineAdTableViewCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    bannerView_->setFrame({0, 5, frame().width(), 250});
    auto size = spinner_->sizeThatFits({});
    spinner_->setFrame(
        {(frame().width() - size.width) / 2, (frame().height() - size.height) / 2, size.width, size.height});
    if (bannerAdView_) {
        // The banner keeps its own size and is only centred: one 300 wide in a row 320 wide starts
        // at x 10.
        auto banner = bannerAdView_->frame();
        bannerAdView_->setFrame({(frame().width() - banner.width()) / 2, 0, banner.width(), banner.height()});
    }
}

void InlineAdTableViewCell::setBannerAdView(std::shared_ptr<platform::ads::BannerView> banner) {
    // A reused row would otherwise keep every earlier banner beneath the new one.
    if (bannerAdView_) bannerAdView_->removeFromSuperview();
    bannerAdView_ = std::move(banner);
    isAdShowing_ = false;
    if (bannerAdView_) bannerView_->addSubview(bannerAdView_);
    setNeedsLayout();
}

void InlineAdTableViewCell::showBannerAd(bool) {
    spinner_->stopAnimating();
}

void InlineAdTableViewCell::adViewDidReceiveAd(platform::ads::BannerView& bannerView) {
    // Banners are told apart by address, so a late answer from a replaced one changes nothing
    // here.
    if (&bannerView != bannerAdView_.get()) return;
    spinner_->stopAnimating();
    if (article_) article_->setDidBannerLoadFail(false);
    isAdShowing_ = true;
}

void InlineAdTableViewCell::adViewDidFailToReceiveAd(platform::ads::BannerView& bannerView, const platform::Error&) {
    // A banner this row no longer shows speaks for a slot it no longer holds.
    if (&bannerView != bannerAdView_.get()) return;
    spinner_->stopAnimating();
    isAdShowing_ = false;
    if (!article_) return;
    // Marked before the delegate is told: the delegate may reload the table, and the feed reads
    // this mark for the row's height.
    article_->setDidBannerLoadFail(true);
    if (auto delegate = delegate_.lock()) delegate->inlineAdTableViewAdDidFailForArticle(article_);
}

}  // namespace app
