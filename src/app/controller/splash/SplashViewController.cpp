/*
 * Builds the two stacked pictures of the splash view when it loads, and adds or removes an
 * animated bar on request. The launch picture goes in first, so the sponsor picture added after it
 * lies above. The pointer progressBar_ doubles as the flag that a bar exists, which keeps repeated
 * set-up calls from stacking bars.
 */
#include "app/controller/splash/SplashViewController.hpp"

#include "platform/ui/Image.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/View.hpp"

namespace app {

using platform::ui::Color;
using platform::ui::ContentMode;
using platform::ui::ImageView;
using platform::ui::Rect;

std::vector<Color> SplashViewController::progressBarColors() {
    const Color red = Color::rgb255(0x96, 0x26, 0x2a);
    return {red, Color::white(), red};
}

void SplashViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    if (auto* navigation = navigationController()) navigation->setNavigationBarHidden(true);
    const auto screen = platform::ui::Screen::main().bounds();

    backgroundImageView_ = std::make_shared<ImageView>(view()->frame());
    backgroundImageView_->setContentMode(ContentMode::Center);
    if (auto launch = platform::ui::Image::named("LaunchImage")) {
        // Center mode draws a picture at its own size, so it is scaled to cover the screen
        // beforehand.
        backgroundImageView_->setImage(launch->scaledToCover(screen.size));
    }
    view()->addSubview(backgroundImageView_);

    // On a screen 568 high the top is 398 and the lower edge 548, which leaves 20 below.
    sponsorAdImageView_ = std::make_shared<ImageView>(Rect(20, screen.height() - 170, screen.width() - 40, 150));
    sponsorAdImageView_->setContentMode(ContentMode::ScaleAspectFit);
    view()->addSubview(sponsorAdImageView_);
}

void SplashViewController::setupAnimatedProgressBar() {
    if (progressBar_) return;
    const auto screen = platform::ui::Screen::main().bounds();
    progressBar_ = AnimatedProgressBar::animatedProgressBarWithFrame(
        Rect(0, screen.height() - kProgressBarHeight, screen.width(), kProgressBarHeight), progressBarColors(),
        kProgressBarSpeed, AnimatedProgressBar::kDirectionCenter, true);
    if (progressBar_) view()->addSubview(progressBar_);
}

void SplashViewController::removeAnimatedProgressBar() {
    if (!progressBar_ || !progressBar_->isDescendantOf(view().get())) return;
    progressBar_->removeFromSuperview();
    // Clearing the pointer lets setupAnimatedProgressBar build a new bar later.
    progressBar_.reset();
}

}  // namespace app
