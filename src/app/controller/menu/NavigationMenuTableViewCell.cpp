/*
 * Shows one side-menu row: a title, a favourite button, and a selection fill that can end in an
 * arrow. `setMenuItem` binds the row to a navigation item or a subcategory, decides which parts
 * show, then lays them out with `updateUI` and reads the favourite flag from the item. Selecting
 * the row fades or switches the fill and picks the button's picture again. A tap on the button
 * flips only the cell's own state and posts a notification with the item and the new state; the
 * item itself is not changed here.
 */
#include "app/controller/menu/NavigationMenuTableViewCell.hpp"

#include "app/util/AnalyticsEvents.hpp"
#include "app/util/AppNotifications.hpp"
#include "app/util/ColorUtils.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/ui/Font.hpp"
#include "platform/ui/Path.hpp"
#include "platform/ui/View.hpp"

namespace app {
namespace {

using platform::ui::Color;
using platform::ui::Rect;

// Template rendering lets the button's tint colour the picture, which `setFavoriteButtonState`
// relies on. A picture that is not found stays null.
std::shared_ptr<platform::ui::Image> menuTemplateImage(const std::string& name) {
    auto image = platform::ui::Image::named(name);
    return image ? image->withRenderingMode(platform::ui::ImageRenderingMode::AlwaysTemplate) : nullptr;
}

}  // namespace

NavigationMenuTableViewCell::NavigationMenuTableViewCell(std::string reuseIdentifier)
    : TableViewCell(platform::ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
    lastFrameWidth_ = frame().width();
    setBackgroundColor(Color::clear());
    mainBackgroundView_ = std::make_shared<platform::ui::View>();
    mainBackgroundView_->setBackgroundColor(Color::clear());
    selectionContainer_ = std::make_shared<platform::ui::View>();
    selectionContainer_->setBackgroundColor(Color::clear());
    selectionFill_ = std::make_shared<platform::ui::View>();
    arrowLayer_ = std::make_shared<platform::ui::ShapeLayer>();
    // No stroke is drawn, so the arrow joins the fill without a visible seam.
    arrowLayer_->setStrokeColor(Color::clear());
    arrowLayer_->setLineWidth(0);
    // As a sublayer of the fill, the arrow hides and fades together with the selection container
    // and needs no handling of its own in `setSelected`.
    selectionFill_->layer().addSublayer(arrowLayer_);
    selectionContainer_->addSubview(selectionFill_);
    selectionContainer_->setHidden(true);

    favoriteOffImageGray_ = menuTemplateImage("fav_icon_gray_outline.png");
    favoriteOnImageGray_ = menuTemplateImage("fav_icon_gray_fill.png");
    favoriteOffImageWhite_ = menuTemplateImage("fav_icon_white_outline.png");
    favoriteOnImageWhite_ = menuTemplateImage("fav_icon_white_fill.png");

    favoriteButton_ = platform::ui::Button::create();
    favoriteButton_->addTarget([this](platform::ui::Control&) { onFavoriteButtonClick(); },
                               platform::ui::ControlEventTouchUpInside);
    favoriteButton_->setHidden(true);

    textLabel_ = std::make_shared<platform::ui::Label>();
    textLabel_->setFont(platform::ui::Font("Oswald-Regular", 18));
    textLabel_->setTextColor(Color::white());
    textLabel_->setNumberOfLines(0);

    // Added from back to front: the title and the button must come after the selection container,
    // or the fill would cover them.
    addSubview(mainBackgroundView_);
    addSubview(selectionContainer_);
    addSubview(textLabel_);
    addSubview(favoriteButton_);
    // Comes last because it uses the views and the arrow layer made above.
    updateUI();
}

void NavigationMenuTableViewCell::setMenuItem(MenuItem item) {
    menuItem_ = std::move(item);
    bool arrow = false;
    bool favorite = true;
    // A variant holding a null pointer fails the second test and is treated like one holding no
    // item.
    if (auto* navigation = std::get_if<NavigationItemPtr>(&menuItem_); navigation && *navigation) {
        navigationItem_ = *navigation;
        // At most one of the two item pointers is set. `autoSetFavoriteButtonState` and
        // `boundName` look at the navigation item first, so one left over from a reused row would
        // win over the new subcategory.
        subcategoryItem_.reset();
        const auto& ids = navigationItem_->subcategoryItems();
        // A navigation item gets the arrow and the favourite button only if it has subcategories.
        arrow = favorite = ids && !ids->empty();
        textLabel_->setText(navigationItem_->name().value_or(""));
    } else if (auto* subcategory = std::get_if<SubcategoryItemPtr>(&menuItem_); subcategory && *subcategory) {
        subcategoryItem_ = *subcategory;
        navigationItem_.reset();
        textLabel_->setText(subcategoryItem_->name().value_or(""));
        // A subcategory row has no arrow, so its fill takes the full width.
        rightEdgeOverlapValue_ = 0;
        // The entry standing for the whole category cannot be marked as a favourite on its own.
        favorite = subcategoryItem_->subcategoryID() != kWholeCategoryID;
    } else {
        navigationItem_.reset();
        subcategoryItem_.reset();
    }
    showArrow(arrow);
    showFavoriteButton(favorite);
    // Visibility is settled first, because `updateUI` gives the title the button's room when the
    // button is hidden, and the state update after it skips a hidden button.
    updateUI();
    autoSetFavoriteButtonState();
}

void NavigationMenuTableViewCell::setSelectedBackgroundColor(const Color& color) {
    // The fill and the arrow must share one colour to look like a single shape.
    selectionColor_ = color;
    selectionFill_->setBackgroundColor(color);
    arrowLayer_->setFillColor(color);
}

void NavigationMenuTableViewCell::updateUI() {
    const double width = bounds().width();
    const double height = bounds().height();
    const double overlap = rightEdgeOverlapValue_;
    mainBackgroundView_->setFrame(Rect(0, 0, width - overlap, height));
    selectionContainer_->setFrame(Rect(0, 0, width, height));
    selectionFill_->setFrame(Rect(0, 0, width - overlap, height));
    favoriteButton_->setFrame(Rect(width - overlap - kFavoriteButtonWidth, 0, kFavoriteButtonWidth, height));
    // The title ends where the button begins, or at the fill's edge when the button is hidden.
    // With a width of 200, an overlap of 12 and no button, a navigation title runs from 10 to 188,
    // so it is 178 wide.
    const double right = favoriteButton_->isHidden() ? width - overlap : favoriteButton_->frame().x();
    const double left = subcategoryItem_ ? 14 : 10;
    textLabel_->setFrame(Rect(left, 0, right - left, height));

    // Read after the fill's frame is set above, since the arrow starts at the fill's right edge.
    // With an overlap of 12 and a height of 44 the tip is at (12, 22) in the layer, which is the
    // row's right edge. An overlap of 0 leaves a triangle without area.
    const Rect fill = selectionFill_->bounds();
    arrowLayer_->setFrame(Rect(fill.width(), 0, overlap, fill.height()));
    platform::ui::Path arrow;
    arrow.moveTo({0, 0});
    arrow.lineTo({overlap, fill.height() * 0.5});
    arrow.lineTo({0, fill.height()});
    arrow.close();
    arrowLayer_->setPath(arrow);
}

void NavigationMenuTableViewCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    // Rows of the two menus differ in height as well as width, and a reused row must follow both.
    if (frame().width() != lastFrameWidth_ || frame().height() != lastFrameHeight_) {
        lastFrameWidth_ = frame().width();
        lastFrameHeight_ = frame().height();
        updateUI();
    }
}

void NavigationMenuTableViewCell::setSelected(bool selected, bool animated) {
    TableViewCell::setSelected(selected, animated);
    if (animated) {
        // Must be visible before the fade starts, or fading in would show nothing. When fading
        // out, hiding waits for the completion block.
        if (selected) selectionContainer_->setHidden(false);
        // The blocks hold the container itself, so they do not depend on the cell still being
        // there when the animation ends.
        auto container = selectionContainer_;
        platform::ui::View::animate(
            kSelectionFadeDuration, 0, platform::ui::AnimationCurve::EaseOut,
            [container, selected] { container->setAlpha(selected ? 1 : 0); },
            [container, selected](bool) { container->setHidden(!selected); });
    } else {
        // Alpha is set along with the hidden flag, because an earlier fade-out leaves it at 0 and
        // the container would stay invisible when shown again.
        selectionContainer_->setAlpha(selected ? 1 : 0);
        selectionContainer_->setHidden(!selected);
    }
    // The button's picture and tint depend on whether the selection is shown, so they are chosen
    // again after the change.
    autoSetFavoriteButtonState();
}

void NavigationMenuTableViewCell::showArrow(bool show) {
    arrowLayer_->setHidden(!show);
}

void NavigationMenuTableViewCell::showFavoriteButton(bool show) {
    favoriteButton_->setHidden(!show);
}

// Takes the state from the bound item, replacing whatever a tap set. A tapped state therefore
// outlasts the next selection or binding only if the item's own flag has been updated by then.
void NavigationMenuTableViewCell::autoSetFavoriteButtonState() {
    if (favoriteButton_->isHidden()) return;
    bool favorite = false;
    if (navigationItem_)
        favorite = navigationItem_->isFavorite();
    else if (subcategoryItem_)
        favorite = subcategoryItem_->isFavorite();
    setFavoriteButtonState(favorite ? 1 : 0);
}

void NavigationMenuTableViewCell::setFavoriteButtonState(int state) {
    favoriteButtonState_ = state;
    // Any other value is remembered but leaves the picture as it is; the next toggle treats it as
    // on and goes to 0.
    if (state != 0 && state != 1) return;
    const bool on = state == 1;
    if (isSelectionShown()) {
        favoriteButton_->setImage(on ? favoriteOnImageWhite_ : favoriteOffImageWhite_);
        favoriteButton_->setTintColor(Color::white());
    } else {
        favoriteButton_->setImage(on ? favoriteOnImageGray_ : favoriteOffImageGray_);
        favoriteButton_->setTintColor(color::colorFromRGBValue(subcategoryItem_ ? 0x333333 : 0x999999));
    }
    setNeedsDisplay();
}

void NavigationMenuTableViewCell::setFavoriteButtonChecked(bool checked) {
    setFavoriteButtonState(checked ? 1 : 0);
}

void NavigationMenuTableViewCell::toggleFavoriteButtonState() {
    // Sent only when the row becomes a favourite, and tested before the state flips, while 0 still
    // means it was off.
    if (favoriteButtonState_ == 0) analytics::sendEvent("Favorite", "View", boundName());
    setFavoriteButtonState(favoriteButtonState_ == 0 ? 1 : 0);
}

void NavigationMenuTableViewCell::onFavoriteButtonClick() {
    // Toggling comes first so that the notification carries the new state: a tap on a button at 0
    // posts true.
    toggleFavoriteButtonState();
    platform::postNotification(platform::NotificationCenter::defaultCenter(),
                               notifications::kSideMenuFavoriteButtonClicked, this,
                               FavoriteButtonClick{menuItem_, favoriteButtonState_ == 1});
}

std::string NavigationMenuTableViewCell::boundName() const {
    if (navigationItem_) return navigationItem_->name().value_or("");
    if (subcategoryItem_) return subcategoryItem_->name().value_or("");
    return {};
}

}  // namespace app
