#pragma once

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/ui/ActivityIndicatorView.hpp"
#include "platform/ui/BarButtonItem.hpp"
#include "platform/ui/Color.hpp"
#include "platform/ui/Geometry.hpp"
#include "platform/ui/NavigationBar.hpp"
#include "platform/ui/ViewController.hpp"
#include "toolkits/promo/VNQWebView.hpp"

namespace promo {

class VNQPromoLibrary;
class VNQPromoWebViewController;

/// What the promotion screen tells its host; all optional.
class VNQPromoWebViewControllerDelegate {
public:
    virtual ~VNQPromoWebViewControllerDelegate() = default;
    virtual void promoWebViewCreated(VNQPromoWebViewController&) {}
    /// The close button was tapped; closing is the host's task.
    virtual void closePromoWebView(VNQPromoWebViewController&) {}
    /// The page reported an event over the bridge.
    virtual void promoWebViewDidFireEventWithData(VNQPromoWebViewController&,
                                                  const std::optional<std::string>& /*name*/,
                                                  const nlohmann::json* /*data*/) {}
};

/// A toolbar without a background, for the built-in back button.
class VNQTransparentToolbar : public platform::ui::Toolbar {
public:
    explicit VNQTransparentToolbar(platform::ui::Rect frame = {});
    void drawRect(_cairo* cr, platform::ui::Rect rect) override;
};

/// What a host may give the promotion screen instead of its own parts.
struct VNQPromoWebViewOptions {
    std::shared_ptr<platform::ui::Toolbar> toolBar;
    std::shared_ptr<platform::ui::BarButtonItem> closeButton, refreshButton, loadingIcon, backButton, forwardButton;
    std::optional<platform::ui::Color> tintColor;
    /// The host's ready web pages, which the screen's page is taken from (see
    /// `platform::web::WebView::setPagePool`); unset, the page makes its own.
    std::weak_ptr<platform::web::WebPagePool> pagePool;
};

/// The toolkit's screen for a promotion page: the page of a promotion configuration (by key,
/// from the library it is handed, with its tracking parameters) or any address, in a stacked web view under a toolbar
/// with close, back, forward and reload (a spinner while loading). Page events go to the delegate; presenting and
/// closing the screen are the host's task.
class VNQPromoWebViewController : public platform::ui::ViewController, public VNQWebViewDelegate {
public:
    /// The page of `library`'s configuration `key`; the library must outlive the screen.
    static std::shared_ptr<VNQPromoWebViewController> promoWebViewControllerWithPromoConfigKey(
        const VNQPromoLibrary& library, const std::string& key, const VNQPromoWebViewOptions& options = {});
    static std::shared_ptr<VNQPromoWebViewController> promoWebViewControllerWithURL(
        const std::string& url, const VNQPromoWebViewOptions& options = {});
    ~VNQPromoWebViewController() override;

    void setDelegate(std::weak_ptr<VNQPromoWebViewControllerDelegate> d) { delegate_ = std::move(d); }
    void setOptions(const VNQPromoWebViewOptions& options);
    void setDefaultTintColor();

    const std::optional<std::string>& promoKey() const { return promoKey_; }
    const std::string& webViewURL() const { return webViewURL_; }
    std::optional<platform::ui::Color> navBarTintColor() const { return navBarTintColor_; }
    const std::shared_ptr<platform::ui::Toolbar>& toolBar() const { return toolBar_; }
    const std::shared_ptr<platform::ui::BarButtonItem>& closeButton() const { return closeButton_; }
    const std::shared_ptr<platform::ui::BarButtonItem>& refreshButton() const { return refreshButton_; }
    const std::shared_ptr<platform::ui::BarButtonItem>& loadingAnimation() const { return loadingAnimation_; }
    const std::shared_ptr<platform::ui::BarButtonItem>& backButton() const { return backButton_; }
    const std::shared_ptr<platform::ui::BarButtonItem>& forwardButton() const { return forwardButton_; }
    const std::shared_ptr<VNQWebView>& vnqWebView() const { return vnqWebView_; }

    void loadView() override;
    void viewDidLoad() override;

    /// The last toolbar item is the spinner while loading, else reload; back and forward
    /// follow the web view.
    void refreshToolbar();
    void refreshWebView();
    void navigateBack();
    void navigateForward();
    void closeVandrelPromoWebView();

    void webViewDidStartLoad(VNQWebView&) override { refreshToolbar(); }
    void webViewDidFinishLoad(VNQWebView&) override { refreshToolbar(); }
    void webViewDidFailLoadWithError(VNQWebView&, const platform::Error&) override { refreshToolbar(); }
    void webViewDidFireEventWithData(VNQWebView&, const std::optional<std::string>& name,
                                     const nlohmann::json* data) override;

private:
    VNQPromoWebViewController() = default;
    std::shared_ptr<VNQPromoWebViewControllerDelegate> delegate() const { return delegate_.lock(); }
    platform::ui::BarButtonItem::Action action(void (VNQPromoWebViewController::*method)());
    std::string address() const;

    const VNQPromoLibrary* library_ = nullptr;
    std::weak_ptr<VNQPromoWebViewControllerDelegate> delegate_;
    std::optional<platform::ui::Color> navBarTintColor_;
    std::weak_ptr<platform::web::WebPagePool> pagePool_;
    std::optional<std::string> promoKey_;
    std::string webViewURL_;
    std::shared_ptr<platform::ui::Toolbar> toolBar_;
    std::shared_ptr<platform::ui::BarButtonItem> closeButton_, refreshButton_, loadingAnimation_, backButton_,
        forwardButton_;
    std::shared_ptr<platform::ui::ActivityIndicatorView> spinner_;
    std::shared_ptr<VNQWebView> vnqWebView_;
};

}  // namespace promo
