/*
 * Builds the now-playing card as a tree: the overlay holds the dimmed background and, above it,
 * the panel, which holds the picture, divider, title and ad container. The constructor gives
 * provisional sizes, and layOut computes the real ones from the list's frame and the measured
 * title. The loading box is made separately by createLoadingBox and stays outside this tree. The
 * screen attaches the overlay and the box to its own views, and should call layOut after setTitle
 * so that the panel fits the new text.
 */
#include "app/controller/playlist/PlaylistNowPlayingCard.hpp"

#include <utility>

#include "app/controller/base/FeedRowSupport.hpp"
#include "app/controller/video/VideoPlayer.hpp"
#include "platform/ui/Font.hpp"
#include "platform/ui/GestureRecognizer.hpp"

namespace app {
namespace {
using platform::ui::Color;
using platform::ui::Rect;
}  // namespace

PlaylistNowPlayingCard::PlaylistNowPlayingCard(const Rect& table, const UIModePtr& mode,
                                               std::function<void()> onBackgroundTap,
                                               std::function<void()> onPanelTap) {
    const double m = kContentLeftRightMargin;
    overlayView_ = std::make_shared<platform::ui::View>(
        Rect{table.x(), table.y() - kTableViewTopMargin, table.width(), table.height() + kTableViewTopMargin});
    // Child frames are in the overlay's own coordinates, so the background starts at 0 although
    // the overlay itself starts 3 points above the list.
    overlayBackgroundView_ =
        std::make_shared<platform::ui::View>(Rect{0, 0, table.width(), table.height() + kTableViewTopMargin});
    overlayBackgroundView_->setBackgroundColor(Color::rgba(0, 0, 0, 0.5));
    overlayBackgroundView_->addGestureRecognizer(
        std::make_shared<platform::ui::TapGestureRecognizer>([tap = std::move(onBackgroundTap)](auto&) { tap(); }));
    // The height of 400 is a placeholder; layOut replaces it with one fitted to the title and
    // centres the panel.
    overlayContentView_ = std::make_shared<platform::ui::View>(Rect{m, 0, overlayView_->frame().width() - 2 * m, 400});
    overlayContentView_->setBackgroundColor(mode->playlistTableViewCellBgColor());
    overlayContentView_->addGestureRecognizer(
        std::make_shared<platform::ui::TapGestureRecognizer>([tap = std::move(onPanelTap)](auto&) { tap(); }));
    const Rect picture = pictureFrame(table);
    overlayImageView_ = std::make_shared<platform::ui::ImageView>(picture);
    overlayImageView_->setImage(feed::missingImage());
    overlayImageView_->setContentMode(platform::ui::ContentMode::ScaleAspectFill);
    overlayImageView_->setClipsToBounds(true);
    overlayDivider_ = std::make_shared<platform::ui::View>(Rect{0, picture.maxY(), picture.width(), 1});
    // Fully transparent: the divider draws nothing and serves as a one-point gap between picture
    // and title.
    overlayDivider_->setBackgroundColor(Color::rgba(0, 0, 0, 0));
    overlayTitleLabel_ = std::make_shared<platform::ui::Label>(Rect{
        kTitleSidePadding, picture.maxY() + 1 + kTitleTopBottomPadding, picture.width() - 2 * kTitleSidePadding, 50});
    // Zero lets the title wrap over as many lines as it needs, which the measuring in layOut
    // relies on.
    overlayTitleLabel_->setNumberOfLines(0);
    overlayTitleLabel_->setTextColor(mode->playlistTableViewCellLabelColor());
    overlayTitleLabel_->setFont(platform::ui::Font::named("Oswald-Regular", 18));
    // The ad container covers exactly the picture's area and stays hidden until showAd.
    overlayAdContainer_ = std::make_shared<platform::ui::View>(picture);
    overlayAdContainer_->setHidden(true);
    overlayContentView_->addSubview(overlayImageView_);
    overlayContentView_->addSubview(overlayDivider_);
    overlayContentView_->addSubview(overlayTitleLabel_);
    overlayContentView_->addSubview(overlayAdContainer_);
    // The background goes in first, so the panel lies above it and the two tap handlers keep to
    // their own areas.
    overlayView_->addSubview(overlayBackgroundView_);
    overlayView_->addSubview(overlayContentView_);
}

void PlaylistNowPlayingCard::createLoadingBox() {
    loadingActivityIndicator_ =
        std::make_shared<platform::ui::ActivityIndicatorView>(platform::ui::ActivityIndicatorView::Style::WhiteLarge);
    const auto spinner = loadingActivityIndicator_->frame().size;
    // The extra 60 leaves 30 points on each side of the spinner: a 37-point spinner gives a box of
    // 97.
    loadingOverlay_ = std::make_shared<platform::ui::View>(Rect{0, 0, spinner.width + 60, spinner.height + 60});
    loadingOverlay_->setBackgroundColor(Color::rgba(0, 0, 0, 0.75));
    loadingOverlay_->layer().setCornerRadius(10);
    loadingActivityIndicator_->setFrame({30, 30, spinner.width, spinner.height});
    loadingOverlay_->addSubview(loadingActivityIndicator_);
    // The overlay's frame is in its parent's coordinates, so this centre is right only for a box
    // placed in that same parent.
    loadingOverlay_->setCenter(overlayView_->frame().center());
}

Rect PlaylistNowPlayingCard::pictureFrame(const Rect& table) const {
    const double m = kContentLeftRightMargin;
    // The picture is as wide as the list less both margins, and 0.6 of that in height: a list 320
    // wide gives 300 by 180.
    return {0, 0, table.width() - 2 * m, (table.width() - 2 * m) * 0.6};
}

platform::ui::ParagraphStyle PlaylistNowPlayingCard::titleParagraphStyle() {
    platform::ui::ParagraphStyle style;
    // Equal minimum and maximum pin each line to the same height.
    style.minimumLineHeight = style.maximumLineHeight = kTitleLineHeight;
    style.lineBreakMode = platform::ui::LineBreakMode::WordWrap;
    style.alignment = platform::ui::TextAlignment::Left;
    return style;
}

// The order matters: the overlay's frame is set before the box and panel are centred on it, and
// the title is measured before the panel's height is known. Example for a list of 320 by 400: the
// overlay is 403 high, the divider ends at 181 and the title starts at 193. A title 42 high ends
// at 235, so the panel is 247 high and sits at 201.5 - 123.5 = 78.
void PlaylistNowPlayingCard::layOut(const Rect& table, VideoPlayer* clip) {
    overlayView_->setFrame(
        {table.x(), table.y() - kTableViewTopMargin, table.width(), table.height() + kTableViewTopMargin});
    overlayBackgroundView_->setFrame({0, 0, table.width(), table.height() + kTableViewTopMargin});
    if (loadingOverlay_) loadingOverlay_->setCenter(overlayView_->frame().center());
    const Rect picture = pictureFrame(table);
    overlayImageView_->setFrame(picture);
    if (clip) clip->setFrame(picture);
    overlayAdContainer_->setFrame(picture);
    overlayDivider_->setFrame({0, overlayDivider_->frame().y(), picture.width(), 1});
    const double titleWidth = picture.width() - 2 * kTitleSidePadding;
    const double titleY = overlayDivider_->frame().maxY() + kTitleTopBottomPadding;
    // The height limit is far beyond any real title, so only the width constrains the measurement.
    const double titleHeight = overlayTitleLabel_->sizeThatFits({titleWidth, 100000}).height;
    overlayTitleLabel_->setFrame({kTitleSidePadding, titleY, titleWidth, titleHeight});
    const double panelHeight = overlayTitleLabel_->frame().maxY() + kTitleTopBottomPadding;
    const auto panel = overlayContentView_->frame();
    overlayContentView_->setFrame(
        {panel.x(), overlayView_->frame().height() / 2 - panelHeight / 2, panel.width(), panelHeight});
}

// The dimmed background and the loading box use fixed colours, so a theme change leaves them
// alone.
void PlaylistNowPlayingCard::applyTheme(const UIMode& mode) {
    overlayContentView_->setBackgroundColor(mode.playlistTableViewCellBgColor());
    overlayTitleLabel_->setTextColor(mode.playlistTableViewCellLabelColor());
}

void PlaylistNowPlayingCard::setTitle(const std::string& title) {
    platform::ui::TextAttributes attributes;
    attributes.paragraphStyle = titleParagraphStyle();
    // The attributes set only the paragraph style and name no font or colour. The frames stay as
    // they were until the next layOut.
    overlayTitleLabel_->setAttributedText(platform::ui::AttributedString(title, attributes));
}

void PlaylistNowPlayingCard::showClip(bool clip, VideoPlayer* player) {
    // The picture is hidden even when `player` is null, so pass true only once there is a clip
    // player to take its place.
    overlayImageView_->setHidden(clip);
    if (player) player->setHidden(!clip);
}

void PlaylistNowPlayingCard::showLoadingBox() {
    if (!loadingOverlay_) return;
    // Hiding the box leaves its alpha at 0, so unhiding alone would show nothing.
    loadingOverlay_->setAlpha(1);
    loadingOverlay_->setHidden(false);
    loadingActivityIndicator_->startAnimating();
}

void PlaylistNowPlayingCard::hideLoadingBox(bool animated) {
    if (!loadingOverlay_) return;
    if (!animated) {
        loadingOverlay_->setAlpha(0);
        loadingActivityIndicator_->stopAnimating();
        loadingOverlay_->setHidden(true);
        return;
    }
    // The box must stay unhidden while it fades, so hiding and stopping the spinner wait for the
    // completion. Until then isLoadingBoxHidden() still returns false.
    platform::ui::View::animate(
        0.3125, 0.03125, platform::ui::AnimationCurve::EaseOut, [box = loadingOverlay_] { box->setAlpha(0); },
        [box = std::weak_ptr(loadingOverlay_), spinner = std::weak_ptr(loadingActivityIndicator_)](bool) {
            // The completion holds weak pointers and does nothing if the card's views have gone in
            // the meantime.
            auto shownBox = box.lock();
            auto shownSpinner = spinner.lock();
            if (!shownBox || !shownSpinner) return;
            shownSpinner->stopAnimating();
            shownBox->setHidden(true);
        });
}

void PlaylistNowPlayingCard::showAd() {
    if (loadingOverlay_) loadingOverlay_->setHidden(true);
    overlayAdContainer_->setHidden(false);
    // The clip player joins the panel after the ad container and would otherwise cover it.
    overlayContentView_->bringSubviewToFront(overlayAdContainer_.get());
}

}  // namespace app
