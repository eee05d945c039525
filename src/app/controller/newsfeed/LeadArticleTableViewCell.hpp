#pragma once

#include <memory>

#include "app/controller/newsfeed/ArticleTableViewCell.hpp"
#include "platform/ui/Layer.hpp"

namespace platform::ui {
class View;
}

namespace app {

/// The feed's lead row: a large picture with the title laid over its lower part on a dark
/// gradient band. The picture area is fixed when the row is made.
class LeadArticleTableViewCell : public ArticleTableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "NewsFeedLeadArticleTableViewCell";
    static constexpr double kLoadedHeight = 243;

    /// `screenWidth` and the row's loaded height give the picture area.
    LeadArticleTableViewCell(std::shared_ptr<ImageLoader> images, double screenWidth,
                             double loadedHeight = kLoadedHeight);

    void showPlayIcon(bool show) override;

    const std::shared_ptr<platform::ui::View>& articleImageGradientOverlay() const { return overlay_; }
    platform::ui::Rect fullFrameRect() const { return fullFrameRect_; }

    void layoutSubviews() override;

    static constexpr double titleLabelBottomValue = 4;
    static constexpr double titleLabelLeftRightValue = 16;
    static constexpr double bottomPadding = 3;

protected:
    void articleDidChange() override { setNeedsLayout(); }

private:
    platform::ui::Rect fullFrameRect_;
    std::shared_ptr<platform::ui::View> imageTitleView_;
    std::shared_ptr<platform::ui::View> overlay_;
    std::shared_ptr<platform::ui::GradientLayer> gradient_;
};

}  // namespace app
