#pragma once

#include <memory>

#include "app/controller/newsfeed/ArticleTableViewCell.hpp"
#include "app/model/UIMode.hpp"
#include "platform/ui/Geometry.hpp"

namespace platform::ui {
class View;
}

namespace app {

/// The feed's standard row: a thumbnail with a two-line title in a padded container. The
/// condensed form (search results, set before `setArticle`) has a larger thumbnail and a
/// smaller title. The row lays itself out again whenever its width changes.
class StandardArticleTableViewCell : public ArticleTableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "NewsFeedStandardArticleTableViewCell";
    static constexpr double kHeight = 81;

    /// A row in the colours of `mode`, the theme of the table that makes it.
    StandardArticleTableViewCell(std::shared_ptr<ImageLoader> images, const UIModePtr& mode, double width = 320,
                                 double height = kHeight, std::string reuseIdentifier = kReuseIdentifier);

    bool useCondensedView() const { return useCondensedView_; }
    void setUseCondensedView(bool condensed) { useCondensedView_ = condensed; }
    void showPlayIcon(bool show) override;
    /// Lays the row out for its current size and form.
    void updateUI();
    /// Relays out when the width differs from the last layout's.
    void setFrameAndRelayout(platform::ui::Rect frame);

    const std::shared_ptr<platform::ui::View>& containerView() const { return containerView_; }
    int layoutCount() const { return layoutCount_; }

    void layoutSubviews() override;

    static constexpr platform::ui::Size imageSize{80, 60};
    static constexpr platform::ui::Size smallImageSize{86, 64};
    static constexpr double leftRightPadding = 10;
    static constexpr double topBottomPadding = 3;
    static constexpr double titleLabelLeftRightValue = 12;

protected:
    void articleDidChange() override { updateUI(); }

private:
    bool useCondensedView_ = false;
    double lastFrameWidth_ = 0;
    int layoutCount_ = 0;
    std::shared_ptr<platform::ui::View> containerView_;
};

}  // namespace app
