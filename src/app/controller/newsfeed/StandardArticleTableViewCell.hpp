#pragma once

#include <memory>

#include "app/model/Article.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/TableViewCell.hpp"

namespace app {

/// The feed's standard row: a thumbnail with a two-line title in a padded container. The
/// condensed form (search results, set before `setArticle`) has a larger thumbnail and a
/// smaller title. The row lays itself out again whenever its width changes.
class StandardArticleTableViewCell : public platform::ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "NewsFeedStandardArticleTableViewCell";
    static constexpr double kHeight = 81;

    explicit StandardArticleTableViewCell(double width = 320, double height = kHeight,
                                          std::string reuseIdentifier = kReuseIdentifier);

    const ArticlePtr& article() const { return article_; }
    virtual void setArticle(const ArticlePtr& article);
    bool useCondensedView() const { return useCondensedView_; }
    void setUseCondensedView(bool condensed) { useCondensedView_ = condensed; }
    void showPlayIcon(bool show);
    /// Lays the row out for its current size and form.
    void updateUI();
    /// Relays out when the width differs from the last layout's.
    void setFrameAndRelayout(platform::ui::Rect frame);

    const std::shared_ptr<platform::ui::View>& containerView() const { return containerView_; }
    const std::shared_ptr<platform::ui::ImageView>& articleImageView() const { return articleImageView_; }
    const std::shared_ptr<platform::ui::ImageView>& playButtonIcon() const { return playButtonIcon_; }
    const std::shared_ptr<platform::ui::Label>& titleLabel() const { return titleLabel_; }
    int layoutCount() const { return layoutCount_; }

    void layoutSubviews() override;

    static constexpr platform::ui::Size imageSize{80, 60};
    static constexpr platform::ui::Size smallImageSize{86, 64};
    static constexpr double leftRightPadding = 10;
    static constexpr double topBottomPadding = 3;
    static constexpr double titleLabelLeftRightValue = 12;

private:
    ArticlePtr article_;
    bool useCondensedView_ = false;
    double lastFrameWidth_ = 0;
    int layoutCount_ = 0;
    std::shared_ptr<platform::ui::View> containerView_;
    std::shared_ptr<platform::ui::ImageView> articleImageView_;
    std::shared_ptr<platform::ui::ImageView> playButtonIcon_;
    std::shared_ptr<platform::ui::Label> titleLabel_;
};

}  // namespace app
