#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "app/controller/playlist/PlaylistStates.hpp"
#include "app/model/UIMode.hpp"
#include "platform/ui/BarButtonItem.hpp"
#include "platform/ui/Geometry.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/NavigationBar.hpp"

namespace app {

/// The playlist's footer toolbar: previous, play/pause and next while playing, select all and
/// delete while editing, drawn in the theme's toolbar colours. It holds the buttons and swaps
/// their sets and the play/pause icon; when each button is enabled is the screen's. Main thread
/// only.
class PlaylistFooterToolbar {
public:
    static constexpr double kHeight = 44;
    /// The side of the delete icon, which must fit the toolbar with room around it.
    static constexpr double kIconSide = 30;

    /// What each button does.
    struct Actions {
        std::function<void()> previous, playPause, next, selectAll, deleteChecked;
    };

    /// A toolbar along the bottom of a view of `bounds`, showing no items yet.
    PlaylistFooterToolbar(const platform::ui::Rect& bounds, const UIMode& mode, Actions actions);

    /// The playback buttons, or the edit mode's.
    void showItems(PlaylistToolbarState state);
    /// Play while nothing plays, pause while an item plays.
    void showPlayPause(PlaylistPlaybackState state);
    void applyTheme(const UIMode& mode);

    const std::shared_ptr<platform::ui::Toolbar>& toolbar() const { return footerToolbar_; }
    const std::shared_ptr<platform::ui::BarButtonItem>& previousButton() const { return previousButton_; }
    const std::shared_ptr<platform::ui::BarButtonItem>& playPauseButton() const { return playPauseButton_; }
    const std::shared_ptr<platform::ui::BarButtonItem>& nextButton() const { return nextButton_; }
    const std::shared_ptr<platform::ui::BarButtonItem>& selectAllButton() const { return selectAllButton_; }
    const std::shared_ptr<platform::ui::BarButtonItem>& deleteButton() const { return deleteButton_; }

private:
    std::shared_ptr<platform::ui::Toolbar> footerToolbar_;
    std::shared_ptr<platform::ui::Image> playIconImage_, pauseIconImage_;
    std::shared_ptr<platform::ui::BarButtonItem> previousButton_, playPauseButton_, nextButton_;
    std::shared_ptr<platform::ui::BarButtonItem> selectAllButton_, deleteButton_;
    std::vector<std::shared_ptr<platform::ui::BarButtonItem>> playlistToolbarItems_, playlistToolbarItemsEditMode_;
};

}  // namespace app
