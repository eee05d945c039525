#pragma once

#include <memory>

#include "platform/media/MoviePlayerController.hpp"
#include "platform/ui/View.hpp"

namespace app {

/// Hosts a movie player: the player's view fills this view and follows its size. The
/// player is made by the view itself, the first time it is laid out or asked for.
class VideoPlayer : public platform::ui::View {
public:
    using View::View;
    std::string className() const override { return "VideoPlayer"; }

    platform::media::MoviePlayerController& player();
    bool hasPlayer() const { return player_ != nullptr; }
    void layoutSubviews() override;

private:
    std::unique_ptr<platform::media::MoviePlayerController> player_;
};

}  // namespace app
