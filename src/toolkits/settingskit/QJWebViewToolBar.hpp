#pragma once

#include <memory>
#include <optional>

#include <nlohmann/json_fwd.hpp>

#include "platform/ui/AlertView.hpp"
#include "platform/ui/BarButtonItem.hpp"
#include "platform/ui/Geometry.hpp"
#include "platform/ui/NavigationBar.hpp"
#include "platform/web/WebView.hpp"

namespace platform {
class UserDefaults;
}

namespace settingskit {

class QJWebViewController;

/// The toolkit web page's bottom bar: back, forward, reload (a spinning indicator while the
/// page loads) and share, which offers to open the page in the system browser. Its colours
/// come from what the settings screen stored (`setupWebToolbarTint`) in the user defaults the
/// bar is handed.
class QJWebViewToolBar : public platform::ui::Toolbar, public platform::ui::AlertViewDelegate {
public:
    static constexpr const char* kOpenInBrowserTitle = "Open in Safari";

    /// `defaults` (the app's) must outlive the bar.
    QJWebViewToolBar(platform::ui::Rect frame, std::weak_ptr<platform::web::WebView> webView,
                     const platform::UserDefaults& defaults);
    /// Builds the items; call once the bar is owned by a shared pointer.
    void setup();

    static std::shared_ptr<platform::ui::BarButtonItem> spacerWithWidth(double width);
    void setPortraitItems();
    void setLandscapeItems();
    void refreshToolBarItems();
    void refreshToolBarButtons();
    /// The reload slot shows a spinning indicator.
    void setLoadingRequest();
    /// The reload slot shows the reload button again.
    void setIdle();

    void back();
    void forward();
    void refresh();
    /// Offers the current page to the system browser.
    void action();
    void alertViewClickedButtonAtIndex(platform::ui::AlertView& alert, int index) override;

    /// The page the bar belongs to (not owned: the page owns the bar).
    void setController(std::weak_ptr<QJWebViewController> controller) { controller_ = std::move(controller); }
    const std::shared_ptr<platform::ui::BarButtonItem>& itemBack() const { return itemBack_; }
    const std::shared_ptr<platform::ui::BarButtonItem>& itemForward() const { return itemForward_; }
    const std::shared_ptr<platform::ui::BarButtonItem>& itemRefesh() const { return itemRefesh_; }
    const std::shared_ptr<platform::ui::BarButtonItem>& itemAction() const { return itemAction_; }
    bool isLoading() const { return loading_; }

    /// The colour stored under a key of `defaults` by the settings screen, if any.
    static std::optional<platform::ui::Color> storedColor(const platform::UserDefaults& defaults, const char* key);
    /// A stored colour: four numbers 0...1 (red, green, blue, alpha); none for anything else.
    static std::optional<platform::ui::Color> colorFromArchive(const nlohmann::json& archive);

private:
    std::weak_ptr<platform::web::WebView> webView_;
    const platform::UserDefaults* defaults_;
    std::weak_ptr<QJWebViewController> controller_;
    std::shared_ptr<platform::ui::BarButtonItem> itemBack_, itemForward_, itemRefesh_, itemAction_, spacer1_, spacer2_;
    std::string sharedAddress_;
    bool loading_ = false;
};

}  // namespace settingskit
