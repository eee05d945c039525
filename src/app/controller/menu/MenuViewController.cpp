#include "app/controller/menu/MenuViewController.hpp"

#include "app/util/AppNotifications.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/View.hpp"

namespace app {

MenuViewController::MenuViewController() = default;

platform::ui::EdgeInsets MenuViewController::menuIconImageInsets(double scale) {
    // A bar button centres its image in the inset rectangle, so the image moves by half the
    // difference of the left and right insets. 30 points apart is as far right as the icon
    // goes before it slides under the logo beside it; each left inset is kept.
    constexpr double kLargestShift = 30;
    const double left = scale == 1 ? -8 : scale == 3 ? -20 : -16;
    return {0, left, 0, left - kLargestShift};
}

const std::shared_ptr<platform::ui::BarButtonItem>& MenuViewController::menuIcon() {
    if (!menuIcon_) {
        auto image = platform::ui::Image::named("navBarLeftMenuIcon");
        if (image) image = image->withRenderingMode(platform::ui::ImageRenderingMode::AlwaysTemplate);
        std::weak_ptr<ViewController> weak = weak_from_this();
        menuIcon_ = platform::ui::BarButtonItem::withImage(
            image, platform::ui::BarButtonItem::Style::Plain, [weak](platform::ui::BarButtonItem&) {
                if (auto self = std::static_pointer_cast<MenuViewController>(weak.lock())) self->toggleLeftPanel();
            });
        menuIcon_->setImageInsets(menuIconImageInsets(platform::ui::Screen::main().scale()));
    }
    return menuIcon_;
}

void MenuViewController::viewDidLoad() {
    setLeftFixedWidth(view()->bounds().width() / 2);
    SidePanelController::viewDidLoad();
}

std::shared_ptr<platform::ui::Image> MenuViewController::defaultImage() const {
    auto icon = platform::ui::Image::named("AppIcon60x60");
    if (!icon) return SidePanelController::defaultImage();
    return icon->scaledToCover({kAppIconSide, kAppIconSide})
        ->withRenderingMode(platform::ui::ImageRenderingMode::AlwaysOriginal);
}

std::vector<std::shared_ptr<platform::ui::BarButtonItem>> MenuViewController::leftBarButtonItemsForCenterPanel() {
    return {menuIcon(), leftButtonForCenterPanel()};
}

void MenuViewController::stylePanel(platform::ui::View& panel) {
    panel.setClipsToBounds(true);
}

void MenuViewController::styleContainer(platform::ui::View&, bool, double) {}

void MenuViewController::onCenterPanelShowComplete() {
    notifications::postCenterPanelShowComplete();
}

}  // namespace app
