/*
 * Adds an edit mode to the standard article row: a check area and a drag handle come in from the
 * sides while the picture and play icon go away. setEditing either jumps to the end state through
 * setEditingState or animates towards it and settles there. layoutEditingViews must run after the
 * base class's layout, because it overrides the title's frame. Checks and drags are sent out as
 * notifications, while a left swipe outside edit mode asks the delegate to delete the article.
 */
#include "app/controller/playlist/PlaylistArticleTableViewCell.hpp"

#include <optional>

#include "app/util/AppNotifications.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/View.hpp"

namespace app {
namespace {
using platform::ui::Rect;

// Gives null when the image is not found, and the layout then falls back to a default icon size.
// The image keeps its own size unless a side is passed. Template mode lets the views' tint colour
// it.
std::shared_ptr<platform::ui::Image> playlistTemplateImage(const char* name,
                                                           std::optional<double> side = std::nullopt) {
    auto image = platform::ui::Image::named(name);
    if (image && side) image = image->scaledToSize({*side, *side});
    return image ? image->withRenderingMode(platform::ui::ImageRenderingMode::AlwaysTemplate) : nullptr;
}
}  // namespace

PlaylistArticleTableViewCell::PlaylistArticleTableViewCell(std::shared_ptr<ImageLoader> images, const UIModePtr& mode,
                                                           double width, double height)
    : StandardArticleTableViewCell(std::move(images), mode, width, height, kReuseIdentifier) {
    setBackgroundColor(platform::ui::Color::clear());
    uncheckedButtonImage_ = playlistTemplateImage("unchecked.png");
    checkedButtonImage_ = playlistTemplateImage("checked.png");
    dragControlImage_ = playlistTemplateImage("move_arrows.png", kDragIconSide);
    const auto tint = mode->playlistTableViewCellButtonTint();

    checkButtonView_ = std::make_shared<platform::ui::View>();
    checkButton_ = platform::ui::Button::create();
    checkButtonImageView_ = std::make_shared<platform::ui::ImageView>(uncheckedButtonImage_);
    checkButtonImageView_->setTintColor(tint);
    // The handlers capture a bare this: a shared pointer stored in a button the cell owns would
    // form a cycle, and shared_from_this() is not available during construction anyway.
    checkButton_->addTarget([this](auto&) { onCheckButtonClick(); }, platform::ui::ControlEventTouchUpInside);
    checkButtonView_->addSubview(checkButtonImageView_);
    checkButtonView_->addSubview(checkButton_);
    // The check area reaches across the title: a tap anywhere on it toggles the row.
    checkButtonView_->addGestureRecognizer(
        std::make_shared<platform::ui::TapGestureRecognizer>([this](auto&) { onCheckButtonClick(); }));

    dragControlView_ = std::make_shared<platform::ui::View>();
    dragControlButton_ = platform::ui::Button::create();
    dragControlImageView_ = std::make_shared<platform::ui::ImageView>(dragControlImage_);
    dragControlImageView_->setTintColor(tint);
    // Every event of the handle's press goes to the screen, which drags the row.
    dragRecognizer_ = std::make_shared<platform::ui::LongPressGestureRecognizer>([this](auto& recognizer) {
        notifications::postTableViewCellMove(
            this, std::static_pointer_cast<platform::ui::GestureRecognizer>(recognizer.shared_from_this()));
    });
    // Short enough that the handle responds almost as soon as it is touched, while still going
    // through a long-press recognizer with its begin, move and end events.
    dragRecognizer_->minimumPressDuration = 0.05;
    dragControlButton_->addGestureRecognizer(dragRecognizer_);
    dragControlView_->addSubview(dragControlImageView_);
    dragControlView_->addSubview(dragControlButton_);
    // The handle stands where the table's reorder grip would: the grip's lines showed through
    // it ("≡") where the row is clear, at night.
    setHidesReorderGrip(true);

    swipeGesture_ = std::make_shared<platform::ui::SwipeGestureRecognizer>([this](auto&) { swipeGesture(); });
    swipeGesture_->direction = platform::ui::SwipeDirectionLeft;
    // The table's scrolling starts on the first few points of any drag; the swipe is judged
    // alongside it rather than failing as soon as the table moves.
    swipeGesture_->shouldRecognizeSimultaneously = [](auto&, auto&) { return true; };
    addGestureRecognizer(swipeGesture_);

    containerView()->addSubview(checkButtonView_);
    containerView()->addSubview(dragControlView_);
    // Has to come last, since it uses the swipe recognizer and both side views created above.
    setEditingState(false);
}

void PlaylistArticleTableViewCell::layoutSubviews() {
    StandardArticleTableViewCell::layoutSubviews();
    layoutEditingViews();
}

// Outside edit mode the two areas are parked just beyond the card's left and right edges, which is
// where the animation slides them from and to. The branches follow isEditing(), so the base class
// must already have the new state when this is called.
void PlaylistArticleTableViewCell::layoutEditingViews() {
    const double cw = containerView()->frame().width();
    const double ch = containerView()->frame().height();
    const auto iconSize = [](const std::shared_ptr<platform::ui::Image>& image) {
        // Stands in for an icon that could not be loaded, so the arithmetic below still has a size
        // to work with.
        return image ? image->size() : platform::ui::Size{22, 22};
    };
    const auto check = iconSize(uncheckedButtonImage_);
    const auto drag = iconSize(dragControlImage_);
    checkButtonView_->setFrame(isEditing() ? Rect{0, 0, cw - kAreaWidth, ch} : Rect{-kAreaWidth, 0, kAreaWidth, ch});
    checkButton_->setFrame({0, 0, kAreaWidth, ch});
    // Centred vertically: a 22-point icon in a card 80 high sits at y = 29 and ends at x = 30. In
    // edit mode the title starts titleLabelLeftRightValue after that edge.
    checkButtonImageView_->setFrame({8, (ch - check.height) / 2, check.width, check.height});
    dragControlView_->setFrame(isEditing() ? Rect{cw - kAreaWidth, 0, kAreaWidth, ch} : Rect{cw, 0, kAreaWidth, ch});
    dragControlButton_->setFrame({0, 0, kAreaWidth, ch});
    dragControlImageView_->setFrame({kAreaWidth - drag.width - 6, (ch - drag.height) / 2, drag.width, drag.height});
    if (isEditing()) {
        const double xe = checkButtonImageView_->frame().maxX() + titleLabelLeftRightValue;
        const auto title = titleLabel()->frame();
        // The title keeps its vertical place from the base layout and is fitted between the check
        // icon and the handle.
        titleLabel()->setFrame({xe, title.y(), dragControlView_->frame().x() - xe, title.height()});
        // The check area covers the row up to the handle; the title stays readable above it.
        containerView()->bringSubviewToFront(dragControlView_.get());
    }
}

// Goes through setCheckedState, so setting the value from code posts the same notification as a
// tap does.
void PlaylistArticleTableViewCell::setIsChecked(bool checked) {
    isChecked_ = checked;
    setCheckedState(checked ? 1 : 0);
}

// State 1 means checked and anything else unchecked, but the icon changes only for 0 and 1; a
// state of 2 clears isChecked_ and leaves the icon alone. The flag is updated before the
// notification goes out, so an observer that reads the cell sees the new value. The notification
// is posted even if nothing changed, with empty IDs when the row has no article.
void PlaylistArticleTableViewCell::setCheckedState(int state) {
    isChecked_ = state == 1;
    const auto& row = article();
    notifications::postTableViewCellChecked(
        this, {isChecked_, row ? row->articleID().value_or("") : "", row ? row->subcategoryID().value_or("") : ""});
    if (state == 0 || state == 1)
        checkButtonImageView_->setImage(isChecked_ ? checkedButtonImage_ : uncheckedButtonImage_);
}

void PlaylistArticleTableViewCell::onCheckButtonClick() {
    setCheckedState(isChecked_ ? 0 : 1);
}

void PlaylistArticleTableViewCell::setEditing(bool editing, bool animated) {
    // Must be read before the base class call, which moves isEditing() to the new value. Without a
    // real change there is nothing to animate and the end state is applied directly.
    const bool switches = editing != isEditing();
    StandardArticleTableViewCell::setEditing(editing, animated);
    if (!animated || !switches) {
        setEditingState(editing);
        return;
    }
    // Everything that slides or fades is on screen while it does; the end state hides the rest.
    checkButtonView_->setHidden(false);
    dragControlView_->setHidden(false);
    articleImageView()->setHidden(false);
    playButtonIcon()->setHidden(!(article() && article()->hasVideo()));
    // Entering edit mode shrinks the picture into its own centre: a frame of {10, 10, 80, 60} ends
    // as {50, 40, 0, 0}.
    const Rect picture = articleImageView()->frame();
    const auto centre = picture.center();
    std::weak_ptr<platform::ui::View> weak = weak_from_this();
    platform::ui::View::animate(
        kEditingAnimationDuration, 0, platform::ui::AnimationCurve::EaseOut,
        [this, editing, picture, centre] {
            articleImageView()->setAlpha(editing ? 0 : 1);
            playButtonIcon()->setAlpha(editing ? 0 : 1);
            articleImageView()->setFrame(editing ? Rect{centre.x, centre.y, 0, 0} : picture);
            checkButtonView_->setAlpha(editing ? 1 : 0);
            dragControlView_->setAlpha(editing ? 1 : 0);
            // On the way out the captured picture frame may be the shrunken one, so the normal
            // layout is run after it has been assigned. layoutEditingViews follows to send the
            // side areas back out.
            if (!editing) updateUI();
            layoutEditingViews();
        },
        [weak, editing](bool) {
            auto cell = std::static_pointer_cast<PlaylistArticleTableViewCell>(weak.lock());
            // If the mode was switched back while the animation ran, this completion belongs to an
            // outdated state and must not apply it. The weak pointer covers a cell that is gone by
            // then.
            if (cell && cell->isEditing() == editing) cell->setEditingState(editing);
        });
}

// Applies the end state in one go, without animation, and can be repeated safely for the views.
// Outside edit mode with an article set, each call also posts an unchecked notification.
void PlaylistArticleTableViewCell::setEditingState(bool editing) {
    articleImageView()->setAlpha(editing ? 0 : 1);
    articleImageView()->setHidden(editing);
    playButtonIcon()->setAlpha(editing ? 0 : 1);
    playButtonIcon()->setHidden(editing || !(article() && article()->hasVideo()));
    checkButtonView_->setHidden(!editing);
    checkButtonView_->setAlpha(editing ? 1 : 0);
    dragControlView_->setHidden(!editing);
    dragControlView_->setAlpha(editing ? 1 : 0);
    // The swipe to delete is off during editing, when sideways movement could otherwise remove a
    // row being checked or dragged.
    enableSideSwipe(!editing, platform::ui::SwipeDirectionLeft);
    if (!editing) {
        updateUI();
        // Leaving edit mode unchecks the row, and says so.
        if (article()) setCheckedState(0);
    }
    // Comes after updateUI so that the side areas are placed against the card's final size.
    layoutEditingViews();
}

void PlaylistArticleTableViewCell::enableSideSwipe(bool enabled, unsigned direction) {
    swipeGesture_->setEnabled(enabled);
    swipeGesture_->direction = direction;
}

// Only reports the wish to delete; the row itself changes nothing. The delegate is held weakly,
// and once it is gone the swipe has no effect.
void PlaylistArticleTableViewCell::swipeGesture() {
    if (auto delegate = delegate_.lock()) delegate->playlistArticleTableViewCellDeleteArticle(article());
}

}  // namespace app
