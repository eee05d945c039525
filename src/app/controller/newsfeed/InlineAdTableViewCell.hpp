/*
 * Declares a table row that hosts one banner ad, and the interface through which the row reports
 * to the feed. The feed gives the row the article that stands for the slot, a delegate and a
 * banner whose own delegate is the row. The ad library then calls the row, which passes a failure
 * on together with its article. The article is thus the key by which the feed finds the slot
 * again, whichever cell shows it.
 */
#pragma once

#include <memory>

#include "app/model/Article.hpp"
#include "platform/ads/BannerView.hpp"
#include "platform/ui/ActivityIndicatorView.hpp"
#include "platform/ui/TableViewCell.hpp"
#include "platform/ui/ViewController.hpp"

namespace app {

// Implemented by the owner of the rows. It is handed the slot's article rather than a row number,
// so the slot can be found even after rows have moved.
class InlineAdTableViewCellDelegate {
public:
    virtual ~InlineAdTableViewCellDelegate() = default;
    virtual void inlineAdTableViewAdDidReceiveAdForArticle(const ArticlePtr& article) = 0;
    virtual void inlineAdTableViewAdDidFailForArticle(const ArticlePtr& article) = 0;
};

/// The banner slot row: a container holding one medium-rectangle banner and a spinner
/// that turns while the banner loads. A reused row holds only its latest banner.
class InlineAdTableViewCell : public platform::ui::TableViewCell, public platform::ads::BannerViewDelegate {
public:
    static constexpr const char* kReuseIdentifier = "NewsFeedInlineAdArticleTableViewCell";
    static constexpr double kHeight = 260;

    explicit InlineAdTableViewCell(double width = 320);

    const ArticlePtr& article() const { return article_; }
    // A reused row keeps its earlier article until this is called, so it must be set before a new
    // banner can report.
    void setArticle(ArticlePtr article) { article_ = std::move(article); }
    const std::shared_ptr<platform::ads::BannerView>& bannerAdView() const { return bannerAdView_; }
    /// Takes the earlier banner out of the container and puts this one in.
    void setBannerAdView(std::shared_ptr<platform::ads::BannerView> banner);
    void setRootViewController(std::weak_ptr<platform::ui::ViewController> controller) {
        rootViewController_ = std::move(controller);
    }
    void setDelegate(std::weak_ptr<InlineAdTableViewCellDelegate> delegate) { delegate_ = std::move(delegate); }
    bool isAdShowing() const { return isAdShowing_; }
    void showBannerAd(bool show);

    // The container, not the ad: the ad is bannerAdView(), which becomes a subview of this one.
    const std::shared_ptr<platform::ui::View>& bannerView() const { return bannerView_; }
    const std::shared_ptr<platform::ui::ActivityIndicatorView>& activityIndicatorView() const { return spinner_; }

    void adViewDidReceiveAd(platform::ads::BannerView& bannerView) override;
    void adViewDidFailToReceiveAd(platform::ads::BannerView& bannerView, const platform::Error& error) override;

    void layoutSubviews() override;

private:
    ArticlePtr article_;
    std::shared_ptr<platform::ads::BannerView> bannerAdView_;
    std::weak_ptr<platform::ui::ViewController> rootViewController_;
    // Weak, because the controller holds the table that holds its rows; a strong pointer back
    // would close a cycle.
    std::weak_ptr<InlineAdTableViewCellDelegate> delegate_;
    // Set when the current banner receives an ad, cleared by a new banner or a failure.
    bool isAdShowing_ = false;
    std::shared_ptr<platform::ui::View> bannerView_;
    std::shared_ptr<platform::ui::ActivityIndicatorView> spinner_;
};

}  // namespace app
