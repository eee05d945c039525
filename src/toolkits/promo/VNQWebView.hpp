#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Color.hpp"
#include "platform/ui/View.hpp"
#include "platform/web/WebView.hpp"
#include "toolkits/promo/VNQWebViewDelegate.hpp"

namespace promo {

/// The toolkit's in-app web view: a page in a stack of web views ("windows"). The page can
/// open a window on top (`window.open`, a link whose target is "_blank") and close the top
/// one (`window.close`), and it reports usage events; all three travel over a bridge of
/// hidden frames whose address has the scheme "vnqpromowebview", which the view answers
/// itself and never loads. After every finished load it injects the script that installs
/// the overrides and the page-side `MobileSDK` interface. Back goes through the top
/// window's history first, then closes stacked windows.
///
/// The bridge takes commands only from the top frame of the active window: each window has
/// a secret token that only the script injected into its top frame knows and stamps on the
/// bridge frames made there, so an embedded frame (an ad, another site) cannot open windows,
/// close them or report events. Windows are opened only for http and https addresses.
///
/// Main thread only. The first layout pass makes the first window.
class VNQWebView : public platform::ui::View, public platform::web::WebViewDelegate {
public:
    static constexpr const char* kBridgeScheme = "vnqpromowebview";

    explicit VNQWebView(platform::ui::Rect frame = {});
    ~VNQWebView() override;

    void setDelegate(std::weak_ptr<VNQWebViewDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<VNQWebViewDelegate> delegate() const { return delegate_.lock(); }

    /// Stores the address and loads it in the active window; before the first layout it
    /// only stores it (the first window loads it when it is made).
    void loadURL(const std::string& url);
    void reload();
    /// Closes the windows stacked on the first and ends the first one's page, for a screen
    /// that is put away; the next `loadURL` loads the address into a new page.
    void releasePages();
    /// Back in the active window's history, else closes the top window of a stack.
    void goBack();
    void goForward();
    bool canGoBack() const;
    bool canGoForward() const;
    /// The active window's address ("" when there is none).
    std::string currentURL() const;
    bool isLoading() const { return isLoading_; }
    /// Runs `script` in the active window; the completion gets its string result (none
    /// without a window or when the script threw).
    void stringByEvaluatingJavaScriptFromString(const std::string& script,
                                                std::function<void(std::optional<std::string>)> completion = {});

    const std::string& webViewURL() const { return webViewURL_; }
    const std::string& promoKey() const { return promoKey_; }
    void setPromoKey(std::string key) { promoKey_ = std::move(key); }
    bool isWebViewInitialized() const { return isWebViewInitialized_; }

    /// Where every window takes its page from (see `platform::web::WebView::setPagePool`).
    void setPagePool(std::weak_ptr<platform::web::WebPagePool> pool);
    /// What every window's page shows where it draws nothing of its own, and the user's style
    /// sheet of every window (see `platform::web::WebView`); windows opened later take them too.
    void setPageAppearance(const platform::ui::Color& background, const std::string& userStyleSheet);

    /// The windows, bottom first; the active one is the last.
    std::vector<std::shared_ptr<platform::web::WebView>> windows() const;
    std::shared_ptr<platform::web::WebView> activeWindow() const;

    /// The script injected after a load into a window whose token is `token`.
    static std::string bridgeScript(const std::string& token);

    void layoutSubviews() override;

    bool webViewShouldStartLoad(platform::web::WebView& window, const platform::web::NavigationRequest&) override;
    void webViewDidStartLoad(platform::web::WebView&) override;
    void webViewDidFinishLoad(platform::web::WebView& window) override;
    void webViewDidFailLoad(platform::web::WebView&, const platform::Error& error) override;
    void webViewDidUpdateSnapshot(platform::web::WebView& window) override;

private:
    struct Window {
        std::shared_ptr<platform::web::WebView> view;
        std::string token;
    };

    std::shared_ptr<platform::web::WebView> newWebView();
    void makeFirstWindow();
    void applyPageSettings(platform::web::WebView& window) const;
    void closeActiveWebView();
    void openWindow(const std::string& url);
    /// Runs `change` on the main loop once the current engine callback has returned. A new
    /// window is made at once, so the covered window's own navigation that follows a
    /// command (a "_blank" link's default action) is already refused.
    void later(std::function<void(VNQWebView&)> change);
    void handleBridgeCommand(platform::web::WebView& window, const std::string& url);
    void dispatchEvent(const std::optional<std::string>& name, const nlohmann::json* data);
    const Window* windowFor(const platform::web::WebView& view) const;

    std::vector<Window> windows_;
    std::string webViewURL_;
    std::string promoKey_;
    bool isWebViewInitialized_ = false;
    bool isLoading_ = false;
    std::weak_ptr<VNQWebViewDelegate> delegate_;
    std::weak_ptr<platform::web::WebPagePool> pagePool_;
    std::optional<platform::ui::Color> pageBackground_;
    std::string userStyleSheet_;
};

}  // namespace promo
