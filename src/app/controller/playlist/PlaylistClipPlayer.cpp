/*
 * Puts a black-backed movie view into the given panel and turns two notifications of its player
 * into Event values for one listener. The observers live as long as the object, so the listener
 * must stay callable until the destructor has cleared them.
 */
#include "app/controller/playlist/PlaylistClipPlayer.hpp"

#include <utility>

#include "platform/ui/Color.hpp"

namespace app {
namespace media = platform::media;

PlaylistClipPlayer::PlaylistClipPlayer(const platform::ui::Rect& frame, platform::ui::View& panel,
                                       std::function<void(Event)> listener)
    : view_(std::make_shared<VideoPlayer>(frame)) {
    view_->setBackgroundColor(platform::ui::Color::black());
    panel.addSubview(view_);
    auto& player = view_->player();
    auto& center = platform::NotificationCenter::defaultCenter();
    observers_.push_back(
        platform::observeNotification(center, media::kMoviePlayerPlaybackDidFinishNotification, &player,
                                      [listener](const media::MoviePlaybackFinish&) { listener(Event::Finished); }));
    observers_.push_back(platform::observeNotification(center, media::kMoviePlayerPlaybackStateDidChangeNotification,
                                                       &player, [listener] { listener(Event::PlaybackStateChanged); }));
}

PlaylistClipPlayer::~PlaylistClipPlayer() {
    // Stopping posts the player's own notices: nobody is listening any more.
    observers_.clear();
    // Others may still share the view through view(), so dropping view_ alone need not stop the
    // clip or empty the panel.
    view_->player().stop();
    view_->removeFromSuperview();
}

}  // namespace app
