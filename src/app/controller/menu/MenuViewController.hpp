#pragma once

#include <memory>
#include <vector>

#include "platform/ui/BarButtonItem.hpp"
#include "platform/ui/Geometry.hpp"
#include "platform/ui/SidePanelController.hpp"
#include "platform/ui/ViewController.hpp"

namespace app {

/// The app's side-panel container: the side menu on the left (half the screen wide unless
/// the menu asks otherwise), the current centre screen over it. The centre's first screen
/// gets the menu icon and the app icon as its left bar buttons, and every time the centre
/// has been shown the container posts the centre-panel-shown notification.
class MenuViewController : public platform::ui::SidePanelController {
public:
    static constexpr double kAppIconSide = 46;

    MenuViewController();

    /// The bar-button item that toggles the side menu; made on first use.
    const std::shared_ptr<platform::ui::BarButtonItem>& menuIcon();
    /// The insets of the menu icon's image for a screen scale.
    static platform::ui::EdgeInsets menuIconImageInsets(double scale);

    void viewDidLoad() override;
    std::shared_ptr<platform::ui::Image> defaultImage() const override;
    std::vector<std::shared_ptr<platform::ui::BarButtonItem>> leftBarButtonItemsForCenterPanel() override;
    void stylePanel(platform::ui::View& panel) override;
    void styleContainer(platform::ui::View& container, bool animated, double duration) override;
    void onCenterPanelShowComplete() override;

    platform::ui::StatusBarStyle preferredStatusBarStyle() const override {
        return platform::ui::StatusBarStyle::LightContent;
    }
    bool shouldAutorotate() const override { return false; }

private:
    std::shared_ptr<platform::ui::BarButtonItem> menuIcon_;
};

}  // namespace app
