#pragma once

#include <memory>

#include "app/controller/newsfeed/ArticleTableViewCell.hpp"
#include "platform/ads/NativeAd.hpp"
#include "platform/ui/ActivityIndicatorView.hpp"
#include "platform/ui/Geometry.hpp"

namespace app {

class SettingsManager;

/// The feed's native-ad row: thumbnail, two-line headline, one-line summary, "Sponsored"
/// and the advertiser's logo; a spinner turns until a ready ad is rendered. Pictures load
/// through the image loader, never on the main thread.
class GeminiAdTableViewCell : public ArticleTableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "GeminiAdArticleTableViewCell";
    static constexpr double kHeight = 81;

    /// A row in the theme of `store`, the store of the table that makes it; pictures load
    /// through `images`.
    GeminiAdTableViewCell(std::shared_ptr<SettingsManager> store, std::shared_ptr<ImageLoader> images,
                          double width = 320, double height = kHeight);

    void renderAd(const std::shared_ptr<platform::ads::NativeAd>& ad);
    const std::shared_ptr<platform::ads::NativeAd>& ad() const { return ad_; }
    void setAd(std::shared_ptr<platform::ads::NativeAd> ad);
    bool useCondensedView() const { return useCondensedView_; }
    void setUseCondensedView(bool condensed) { useCondensedView_ = condensed; }
    void showPlayIcon(bool show) override;
    void updateUI();

    const std::shared_ptr<platform::ui::ActivityIndicatorView>& indicator() const { return indicator_; }
    const std::shared_ptr<platform::ui::View>& containerView() const { return containerView_; }
    const std::shared_ptr<platform::ui::Label>& summaryLabel() const { return summaryLabel_; }
    const std::shared_ptr<platform::ui::Label>& sponsoredLabel() const { return sponsoredLabel_; }
    const std::shared_ptr<platform::ui::ImageView>& starburstImageView() const { return starburstImageView_; }
    int layoutCount() const { return layoutCount_; }

    void layoutSubviews() override;
    void prepareForReuse() override;

    static constexpr platform::ui::Size imageSize{80, 60};
    static constexpr platform::ui::Size smallImageSize{86, 64};

protected:
    void articleDidChange() override { updateUI(); }

private:
    std::shared_ptr<SettingsManager> store_;
    std::shared_ptr<platform::ads::NativeAd> ad_;
    bool useCondensedView_ = false;
    double lastFrameWidth_ = 0;
    int layoutCount_ = 0;
    std::shared_ptr<platform::ui::ActivityIndicatorView> indicator_;
    std::shared_ptr<platform::ui::View> containerView_;
    std::shared_ptr<platform::ui::Label> summaryLabel_;
    std::shared_ptr<platform::ui::Label> sponsoredLabel_;
    std::shared_ptr<platform::ui::ImageView> starburstImageView_;
};

}  // namespace app
