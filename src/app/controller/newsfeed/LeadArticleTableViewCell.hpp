#pragma once

#include <memory>

#include "app/model/Article.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/Layer.hpp"
#include "platform/ui/TableViewCell.hpp"

namespace app {

/// The feed's lead row: a large picture with the title laid over its lower part on a dark
/// gradient band. The picture area is fixed when the row is made.
class LeadArticleTableViewCell : public platform::ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "NewsFeedLeadArticleTableViewCell";
    static constexpr double kLoadedHeight = 243;

    /// `screenWidth` and the row's loaded height give the picture area.
    explicit LeadArticleTableViewCell(double screenWidth, double loadedHeight = kLoadedHeight);

    const ArticlePtr& article() const { return article_; }
    void setArticle(const ArticlePtr& article);
    void showPlayIcon(bool show);

    const std::shared_ptr<platform::ui::ImageView>& articleImageView() const { return articleImageView_; }
    const std::shared_ptr<platform::ui::ImageView>& playButtonIcon() const { return playButtonIcon_; }
    const std::shared_ptr<platform::ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<platform::ui::View>& articleImageGradientOverlay() const { return overlay_; }
    platform::ui::Rect fullFrameRect() const { return fullFrameRect_; }

    void layoutSubviews() override;

    static constexpr double titleLabelBottomValue = 4;
    static constexpr double titleLabelLeftRightValue = 16;
    static constexpr double bottomPadding = 3;

private:
    ArticlePtr article_;
    platform::ui::Rect fullFrameRect_;
    std::shared_ptr<platform::ui::View> imageTitleView_;
    std::shared_ptr<platform::ui::ImageView> articleImageView_;
    std::shared_ptr<platform::ui::View> overlay_;
    std::shared_ptr<platform::ui::GradientLayer> gradient_;
    std::shared_ptr<platform::ui::ImageView> playButtonIcon_;
    std::shared_ptr<platform::ui::Label> titleLabel_;
};

}  // namespace app
