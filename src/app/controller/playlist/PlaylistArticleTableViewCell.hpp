#pragma once

#include <memory>

#include "app/controller/newsfeed/StandardArticleTableViewCell.hpp"
#include "app/model/Article.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/GestureRecognizer.hpp"

namespace platform::ui {
class View;
}

namespace app {

class PlaylistArticleTableViewCellDelegate {
public:
    virtual ~PlaylistArticleTableViewCellDelegate() = default;
    /// The row was swiped to the left: its article leaves the playlist.
    virtual void playlistArticleTableViewCellDeleteArticle(const ArticlePtr& article) = 0;
};

/// A playlist row: the standard article row, plus (in edit mode) a check box on the left and
/// a drag handle on the right in place of the picture. Its check state and the drag handle's
/// presses reach the screen as notifications; a left swipe outside edit mode asks the
/// delegate to delete the row's article.
class PlaylistArticleTableViewCell : public StandardArticleTableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "PlaylistStandardArticleTableViewCell";
    static constexpr double kAreaWidth = 44;
    /// The drag icon fits its area with 6 points on its right and room on its left.
    static constexpr double kDragIconSide = 30;
    /// Seconds the check and drag areas take to slide in or out.
    static constexpr double kEditingAnimationDuration = 0.25;

    PlaylistArticleTableViewCell(std::shared_ptr<ImageLoader> images, const UIModePtr& mode, double width = 320,
                                 double height = kHeight);
    std::string className() const override { return "PlaylistArticleTableViewCell"; }

    void setDelegate(std::weak_ptr<PlaylistArticleTableViewCellDelegate> delegate) { delegate_ = std::move(delegate); }

    bool isChecked() const { return isChecked_; }
    /// Stores the flag and posts the check notification.
    void setIsChecked(bool checked);
    /// 1 checked, 0 unchecked; posts the check notification.
    void setCheckedState(int state);
    void onCheckButtonClick();
    void setEditing(bool editing, bool animated = false) override;
    /// The final look of a mode, without animation.
    void setEditingState(bool editing);
    void enableSideSwipe(bool enabled, unsigned direction);
    void swipeGesture();
    void layoutSubviews() override;

    const std::shared_ptr<platform::ui::View>& checkButtonView() const { return checkButtonView_; }
    const std::shared_ptr<platform::ui::Button>& checkButton() const { return checkButton_; }
    const std::shared_ptr<platform::ui::ImageView>& checkButtonImageView() const { return checkButtonImageView_; }
    const std::shared_ptr<platform::ui::View>& dragControlView() const { return dragControlView_; }
    const std::shared_ptr<platform::ui::LongPressGestureRecognizer>& dragRecognizer() const { return dragRecognizer_; }
    const std::shared_ptr<platform::ui::SwipeGestureRecognizer>& swipeRecognizer() const { return swipeGesture_; }

private:
    void layoutEditingViews();

    std::weak_ptr<PlaylistArticleTableViewCellDelegate> delegate_;
    bool isChecked_ = false;
    std::shared_ptr<platform::ui::View> checkButtonView_;
    std::shared_ptr<platform::ui::Button> checkButton_;
    std::shared_ptr<platform::ui::ImageView> checkButtonImageView_;
    std::shared_ptr<platform::ui::View> dragControlView_;
    std::shared_ptr<platform::ui::Button> dragControlButton_;
    std::shared_ptr<platform::ui::ImageView> dragControlImageView_;
    std::shared_ptr<platform::ui::Image> uncheckedButtonImage_, checkedButtonImage_, dragControlImage_;
    std::shared_ptr<platform::ui::SwipeGestureRecognizer> swipeGesture_;
    std::shared_ptr<platform::ui::LongPressGestureRecognizer> dragRecognizer_;
};

}  // namespace app
