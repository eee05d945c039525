#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "app/controller/video/VideoPlayer.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/media/MoviePlayerController.hpp"
#include "platform/ui/Geometry.hpp"
#include "platform/ui/View.hpp"

namespace app {

/// The playlist's clip player: a movie player's view on black in the now-playing card's panel,
/// and the notices of that player alone. The end of a clip on the video screen is not the end
/// of this item, so only this player's end and state changes reach the listener. Made when the
/// screen has appeared; dropping it stops the clip and takes the view out of the panel. Main
/// thread only.
class PlaylistClipPlayer {
public:
    enum class Event { Finished, PlaybackStateChanged };

    PlaylistClipPlayer(const platform::ui::Rect& frame, platform::ui::View& panel, std::function<void(Event)> listener);
    ~PlaylistClipPlayer();
    PlaylistClipPlayer(const PlaylistClipPlayer&) = delete;
    PlaylistClipPlayer& operator=(const PlaylistClipPlayer&) = delete;

    const std::shared_ptr<VideoPlayer>& view() const { return view_; }
    platform::media::MoviePlayerController& player() const { return view_->player(); }

private:
    std::shared_ptr<VideoPlayer> view_;
    std::vector<platform::ObserverToken> observers_;
};

}  // namespace app
