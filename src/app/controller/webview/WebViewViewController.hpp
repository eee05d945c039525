#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/controller/base/BaseViewController.hpp"
#include "app/model/AdConfiguration.hpp"
#include "platform/ads/BannerView.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/ui/ActivityIndicatorView.hpp"
#include "platform/ui/BarButtonItem.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Geometry.hpp"
#include "platform/ui/Label.hpp"
#include "toolkits/promo/VNQWebView.hpp"

namespace app {

/// The in-app browser: one web address in the toolkit's stacked web view (pages may open
/// and close windows on top), an optional bottom toolbar (back, forward, reload, share) and
/// the banner of its ad configuration. Every appearance loads `url` from the start, as the
/// screen begins to appear, in a page of the context's pool when one is ready. While the page
/// has nothing to show the platform's activity indicator spins over it; a load that fails, that
/// the engine has not begun `kLoadStartTimeoutSeconds` after it was asked for, or that has not
/// finished `kLoadTimeoutSeconds` after the engine began it, says so. At night, pages that set no
/// colours of their own are drawn in the night's. The left navigation button closes it:
/// dismissed when it was presented, popped when it was pushed. Page events are ignored.
class WebViewViewController : public BaseViewController,
                              public promo::VNQWebViewDelegate,
                              public platform::ads::BannerViewDelegate {
public:
    using BaseViewController::BaseViewController;
    static constexpr double kToolbarHeight = 44;
    /// How long a load may take, from the engine's start of it, before the screen gives up on
    /// it and says so.
    static constexpr double kLoadTimeoutSeconds = 15;
    /// How long the engine may take to begin a load asked for (its processes starting on a
    /// loaded machine) before the screen gives up on it.
    static constexpr double kLoadStartTimeoutSeconds = 60;

    ~WebViewViewController() override;

    const std::string& url() const { return url_; }
    void setUrl(std::string url) { url_ = std::move(url); }
    bool hideToolbar() const { return hideToolbar_; }
    void setHideToolbar(bool hide) { hideToolbar_ = hide; }
    const AdConfigurationPtr& adConfiguration() const { return adConfiguration_; }
    void setAdConfiguration(AdConfigurationPtr configuration) { adConfiguration_ = std::move(configuration); }
    /// Points kept free above the page (nothing in the app sets it): the page starts that much
    /// lower while it is first built and is that much shorter.
    double topMargin() const { return topMargin_; }
    void setTopMargin(double margin) { topMargin_ = margin; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void updateUI() override;
    /// The navigation bar's place is known only when the screen is laid out.
    void viewWillLayoutSubviews() override;
    /// The rotation hook, called before the screen takes `size` (portrait or landscape; the
    /// screen turns with the video screen's, never upside down): the status bar shows and the
    /// banner stays 320 points wide, centred on the new width, at the new bottom.
    void viewWillTransitionToSize(platform::ui::Size size) override;
    /// Portrait and both landscapes, never upside down.
    unsigned supportedInterfaceOrientations() const override {
        return platform::ui::InterfaceOrientationMaskAllButUpsideDown;
    }

    /// An empty address loads "about:blank".
    void loadURL(const std::string& url);
    void updateToolbar();
    platform::ui::Rect webViewFrame();
    platform::ui::Rect toolbarFrame();
    static std::shared_ptr<platform::ui::BarButtonItem> flexibleSpacer();
    static std::shared_ptr<platform::ui::BarButtonItem> fixedSpacer(double width);
    bool isModal() const;
    void backAction();
    void onBackClick();
    void onForwardClick();
    void onRefreshClick();
    void onActionClick();

    void webViewDidStartLoad(promo::VNQWebView&) override;
    void webViewDidFinishLoad(promo::VNQWebView&) override;
    void webViewDidFailLoadWithError(promo::VNQWebView&, const platform::Error&) override;
    void webViewDidUpdateSnapshot(promo::VNQWebView&) override;
    void adViewDidReceiveAd(platform::ads::BannerView&) override { showBannerAd(true); }
    void adViewDidFailToReceiveAd(platform::ads::BannerView&, const platform::Error&) override { showBannerAd(false); }

    const std::shared_ptr<promo::VNQWebView>& vnqWebView() const { return webView_; }
    const std::shared_ptr<platform::ui::View>& toolbar() const { return toolbar_; }
    const std::shared_ptr<platform::ui::Button>& backBtn() const { return backBtn_; }
    const std::shared_ptr<platform::ui::Button>& forwardBtn() const { return forwardBtn_; }
    const std::shared_ptr<platform::ui::Button>& reloadBtn() const { return reloadBtn_; }
    const std::shared_ptr<platform::ui::Button>& actionBtn() const { return actionBtn_; }
    /// Spins over the page while it has nothing to show.
    const std::shared_ptr<platform::ui::ActivityIndicatorView>& loadingIndicator() const { return loadingIndicator_; }
    /// Over the page after a failed load: what failed, the address, and (with the toolbar)
    /// that reload tries again; hidden while the page loads or shows.
    const std::shared_ptr<platform::ui::Label>& failureLabel() const { return failureLabel_; }

    /// The user style sheet that draws pages without colours of their own in `mode`'s
    /// colours ("" by day: pages keep their own look).
    static std::string pageStyleSheet(const UIMode& mode);

private:
    std::shared_ptr<WebViewViewController> self();
    void buildUI();
    void updateAdBannerFrame();
    void placeBanner(platform::ui::Size size);
    void applyPageAppearance();
    void showLoading();
    void boundLoad(double seconds);
    void endLoading();
    void placeLoadingIndicator();
    void loadTimedOut(double seconds);
    void reportLoadFailure(const std::string& address, const std::optional<std::string>& reason);
    void showFailureNote(const std::string& address, const std::optional<std::string>& reason);
    void hideFailureNote();
    void placeFailureNote();
    void colourFailureNote();
    std::shared_ptr<platform::ui::Button> toolbarButton(std::shared_ptr<platform::ui::Image> image,
                                                        void (WebViewViewController::*action)());

    std::string url_;
    bool hideToolbar_ = false;
    double topMargin_ = 0;
    AdConfigurationPtr adConfiguration_;
    std::shared_ptr<promo::VNQWebView> webView_;
    std::shared_ptr<platform::ui::View> toolbar_;
    std::shared_ptr<platform::ui::Button> backBtn_, forwardBtn_, reloadBtn_, actionBtn_;
    std::shared_ptr<platform::ui::ActivityIndicatorView> loadingIndicator_;
    std::shared_ptr<platform::ui::Label> failureLabel_;
    // The address whose load failed, while the page says so: reload loads it again.
    std::string failedURL_;
    // The bound of the load under way, if any: of its start until the engine begins it, then
    // of the load itself.
    std::optional<platform::TimerId> loadTimeout_;
    bool hasInitialized_ = false;
};

}  // namespace app
