/*
 * Builds a toolbar along the bottom edge of a view, with five buttons split into a playback set
 * and an editing set. The buttons are made once and kept, and showItems hands the toolbar one set
 * or the other, so tints and icons given to a button last across a change of mode. A new toolbar
 * has no items until showItems is called.
 */
#include "app/controller/playlist/PlaylistFooterToolbar.hpp"

#include <utility>

#include "platform/foundation/Bundle.hpp"
#include "platform/ui/Color.hpp"
#include "platform/ui/View.hpp"

namespace app {

PlaylistFooterToolbar::PlaylistFooterToolbar(const platform::ui::Rect& bounds, const UIMode& mode, Actions actions)
    : playIconImage_(platform::ui::Image::named("play.png")), pauseIconImage_(platform::ui::Image::named("pause.png")) {
    // In bounds 480 points high the toolbar starts at 436 and ends at the bottom edge.
    footerToolbar_ = std::make_shared<platform::ui::Toolbar>(
        platform::ui::Rect{0, bounds.height() - kHeight, bounds.width(), kHeight});
    // The flexible top margin keeps the bar at the bottom when the parent's height changes.
    footerToolbar_->setAutoresizingMask(platform::ui::AutoresizingFlexibleWidth |
                                        platform::ui::AutoresizingFlexibleTopMargin);
    footerToolbar_->setBackgroundColor(mode.toolbarBgColor());
    footerToolbar_->setBarTintColor(mode.toolbarBgColor());
    footerToolbar_->setTintColor(platform::ui::Color::clear());
    using Item = platform::ui::BarButtonItem;
    // The helper borrows `mode` by reference, which is fine because it runs only inside the
    // constructor; the handler it leaves in the item owns its action.
    auto button = [&](std::shared_ptr<platform::ui::Image> image, std::function<void()> action) {
        auto item =
            Item::withImage(std::move(image), Item::Style::Plain, [action = std::move(action)](auto&) { action(); });
        item->setTintColor(mode.toolbarTintColor());
        return item;
    };
    previousButton_ = button(platform::ui::Image::named("rewind.png"), std::move(actions.previous));
    nextButton_ = button(platform::ui::Image::named("fast_forward.png"), std::move(actions.next));
    playPauseButton_ = button(playIconImage_, std::move(actions.playPause));
    selectAllButton_ = Item::withTitle(platform::localized("label_select_all"), Item::Style::Plain,
                                       [action = std::move(actions.selectAll)](auto&) { action(); });
    selectAllButton_->setTintColor(mode.toolbarTintColor());
    // The trash artwork is drawn large, with its ring; the toolbar is 44 points high.
    auto trash = platform::ui::Image::named("trash_icon.png");
    // If the artwork cannot be loaded, the button is still made, with no image, so the editing set
    // keeps its shape.
    deleteButton_ =
        button(trash ? trash->scaledToSize({kIconSide, kIconSide}) : nullptr, std::move(actions.deleteChecked));
    // Flexible spaces share the free width equally, which spreads the three buttons evenly; in the
    // editing set the single space pushes the two buttons to opposite ends.
    playlistToolbarItems_ = {Item::flexibleSpace(), previousButton_, Item::flexibleSpace(), playPauseButton_,
                             Item::flexibleSpace(), nextButton_,     Item::flexibleSpace()};
    playlistToolbarItemsEditMode_ = {selectAllButton_, Item::flexibleSpace(), deleteButton_};
}

void PlaylistFooterToolbar::showItems(PlaylistToolbarState state) {
    footerToolbar_->setItems(state == kPlaylistToolbarEditing ? playlistToolbarItemsEditMode_ : playlistToolbarItems_);
}

void PlaylistFooterToolbar::showPlayPause(PlaylistPlaybackState state) {
    playPauseButton_->setImage(state == kPlaylistPlaying ? pauseIconImage_ : playIconImage_);
}

void PlaylistFooterToolbar::applyTheme(const UIMode& mode) {
    footerToolbar_->setBackgroundColor(mode.toolbarBgColor());
    footerToolbar_->setBarTintColor(mode.toolbarBgColor());
    // The buttons of the set not on show are tinted too, since showItems later brings them back
    // without touching their colours.
    for (const auto& item : {previousButton_, nextButton_, playPauseButton_, selectAllButton_, deleteButton_})
        item->setTintColor(mode.toolbarTintColor());
}

}  // namespace app
