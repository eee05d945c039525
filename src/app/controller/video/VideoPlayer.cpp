#include "app/controller/video/VideoPlayer.hpp"

namespace app {

platform::media::MoviePlayerController& VideoPlayer::player() {
    if (!player_) {
        player_ = std::make_unique<platform::media::MoviePlayerController>();
        const auto& movie = player_->view();
        movie->setFrame({0, 0, bounds().width(), bounds().height()});
        movie->setAutoresizingMask(platform::ui::AutoresizingFlexibleWidth | platform::ui::AutoresizingFlexibleHeight);
        addSubview(movie);
        // What was here first (an ad container) stays in front of the movie.
        if (subviews().size() > 1) bringSubviewToFront(subviews().front().get());
    }
    return *player_;
}

void VideoPlayer::layoutSubviews() {
    View::layoutSubviews();
    player();
}

}  // namespace app
