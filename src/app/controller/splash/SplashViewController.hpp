#pragma once

#include <memory>

#include "app/controller/base/BaseViewController.hpp"
#include "app/view/AnimatedProgressBar.hpp"
#include "platform/ui/ImageView.hpp"

namespace app {

/// The screen laid over the app while the station loads: the launch image over the whole
/// screen and the station's sponsor picture near the bottom; it can also show an animated
/// progress bar along its bottom edge.
class SplashViewController : public BaseViewController {
public:
    using BaseViewController::BaseViewController;
    /// The bar's stripes: the station red, white, the station red.
    static std::vector<platform::ui::Color> progressBarColors();
    static constexpr double kProgressBarSpeed = 0.75;
    static constexpr double kProgressBarHeight = 4;

    void viewDidLoad() override;

    /// Shows the progress bar along the bottom edge unless one is shown already.
    void setupAnimatedProgressBar();
    /// Takes the progress bar away when it is in this screen's view.
    void removeAnimatedProgressBar();

    const std::shared_ptr<platform::ui::ImageView>& backgroundImageView() const { return backgroundImageView_; }
    /// The station load sets and clears its image.
    const std::shared_ptr<platform::ui::ImageView>& sponsorAdImageView() const { return sponsorAdImageView_; }
    const std::shared_ptr<AnimatedProgressBar>& progressBar() const { return progressBar_; }

private:
    std::shared_ptr<platform::ui::ImageView> backgroundImageView_;
    std::shared_ptr<platform::ui::ImageView> sponsorAdImageView_;
    std::shared_ptr<AnimatedProgressBar> progressBar_;
};

}  // namespace app
