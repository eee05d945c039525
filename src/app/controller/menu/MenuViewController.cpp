#include "app/controller/menu/MenuViewController.hpp"

#include "app/util/AppNotifications.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/View.hpp"

namespace app {

MenuViewController::MenuViewController() = default;

const std::shared_ptr<platform::ui::BarButtonItem>& MenuViewController::menuIcon() {
    if (!menuIcon_) {
        // The icon keeps its own place left of the station logo's button: insets that widen
        // its image would draw it under the logo.
        auto image = platform::ui::Image::named("navBarLeftMenuIcon");
        if (image) image = image->withRenderingMode(platform::ui::ImageRenderingMode::AlwaysTemplate);
        std::weak_ptr<ViewController> weak = weak_from_this();
        menuIcon_ = platform::ui::BarButtonItem::withImage(
            image, platform::ui::BarButtonItem::Style::Plain, [weak](platform::ui::BarButtonItem&) {
                if (auto self = std::static_pointer_cast<MenuViewController>(weak.lock())) self->toggleLeftPanel();
            });
    }
    return menuIcon_;
}

void MenuViewController::viewDidLoad() {
    setLeftFixedWidth(platform::ui::Screen::main().bounds().width() / 2);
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
