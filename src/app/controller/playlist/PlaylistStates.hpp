#pragma once

#include <cstdint>

namespace app {

/// What the play/pause button offers. Plain enums over 32-bit integers, so what tests and the
/// runner read back compares with the stored numbers.
enum PlaylistPlaybackState : std::int32_t {
    /// Nothing plays, or the current item is paused: the button shows play.
    kPlaylistNotPlaying = 0,
    /// An item is being read aloud or its clip plays: the button shows pause.
    kPlaylistPlaying = 1,
};

/// Which items the footer toolbar holds, and whether the list is being edited.
enum PlaylistToolbarState : std::int32_t {
    /// Previous, play/pause and next; the side menu's button on the left; rows reorder by a long press.
    kPlaylistToolbarNormal = 0,
    /// Select all and delete; no title and no left button; rows reorder by their drag handle.
    kPlaylistToolbarEditing = 1,
};

}  // namespace app
