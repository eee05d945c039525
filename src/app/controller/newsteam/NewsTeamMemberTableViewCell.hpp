#pragma once

#include <memory>

#include "app/model/NewsTeamMember.hpp"
#include "app/model/UIMode.hpp"
#include "platform/ui/Geometry.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/TableViewCell.hpp"

namespace app {

class ImageLoader;

/// A row of the news-team list: the person's photo in a circle, the name (two lines at
/// most) and an arrow, on a card inset from the row's edges.
class NewsTeamMemberTableViewCell : public platform::ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "NewsTeamMemberTableViewCellIdentifier";
    static constexpr double kHeight = 81;
    static constexpr double imageViewPadding = 8;
    static constexpr double leftRightPadding = 6;
    static constexpr double topBottomPadding = 3;
    static constexpr double titleLabelLeftValue = imageViewPadding;
    static constexpr double titleLabelRightValue = 28;
    /// The photo's side: the row's height less the paddings.
    static constexpr double imageSize = kHeight - 2 * imageViewPadding - 2 * topBottomPadding;

    /// A row in the colours of `mode`, the theme of the table that makes it.
    NewsTeamMemberTableViewCell(const UIModePtr& mode, std::shared_ptr<ImageLoader> images);

    const NewsTeamMemberPtr& newsTeamMember() const { return newsTeamMember_; }
    /// Shows the person: the photo (loaded from its address, or the placeholder when there
    /// is none) and the name.
    void setNewsTeamMember(NewsTeamMemberPtr member);
    /// Lays the card out again for the row's width.
    void updateUI();
    /// Re-lays the card only when the row's width changed.
    void layoutSubviews() override;

    const std::shared_ptr<platform::ui::View>& containerView() const { return containerView_; }
    const std::shared_ptr<platform::ui::ImageView>& memberImageView() const { return memberImageView_; }
    const std::shared_ptr<platform::ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<platform::ui::ImageView>& arrowImageView() const { return arrowImageView_; }
    platform::ui::Rect titleLabelFrame() const;
    platform::ui::Rect arrowImageViewFrame() const;

private:
    std::shared_ptr<ImageLoader> images_;
    NewsTeamMemberPtr newsTeamMember_;
    std::shared_ptr<platform::ui::View> containerView_;
    std::shared_ptr<platform::ui::ImageView> memberImageView_;
    std::shared_ptr<platform::ui::Label> titleLabel_;
    std::shared_ptr<platform::ui::ImageView> arrowImageView_;
    double lastFrameWidth_ = -1;
};

}  // namespace app
