#include "app/controller/webview/WebViewViewController.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "app/activity/SafariActivity.hpp"
#include "app/context/AppContext.hpp"
#include "app/model/UIMode.hpp"
#include "app/store/SettingsManager.hpp"
#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/BarButtonItem.hpp"
#include "platform/ui/Font.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/NavigationItem.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/SystemIntents.hpp"
#include "platform/ui/Window.hpp"

namespace app {

using platform::ui::ActivityIndicatorView;
using platform::ui::Button;
using platform::ui::Image;
using platform::ui::ImageRenderingMode;
using platform::ui::Rect;

namespace {

bool isNight(const UIMode& mode) {
    return mode.modeType() == UIMode::kModeTypeNight;
}

ActivityIndicatorView::Style indicatorStyle(const UIMode& mode) {
    return isNight(mode) ? ActivityIndicatorView::Style::White : ActivityIndicatorView::Style::Gray;
}

}  // namespace

WebViewViewController::~WebViewViewController() {
    if (loadTimeout_) platform::RunLoop::main().cancel(*loadTimeout_);
    if (webView_) webView_->setDelegate({});
    if (bannerAdView()) bannerAdView()->setDelegate({});
}

std::shared_ptr<WebViewViewController> WebViewViewController::self() {
    return std::static_pointer_cast<WebViewViewController>(shared_from_this());
}

void WebViewViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    buildUI();
}

std::shared_ptr<Button> WebViewViewController::toolbarButton(std::shared_ptr<Image> image,
                                                             void (WebViewViewController::*action)()) {
    auto button = Button::create(Button::Type::Custom, {0, 0, kToolbarHeight, kToolbarHeight});
    button->setImage(image ? image->withRenderingMode(ImageRenderingMode::AlwaysTemplate) : nullptr);
    button->setTintColor(uiMode()->toolbarTintColor());
    std::weak_ptr<WebViewViewController> weak = self();
    button->addTarget(
        [weak, action](auto&) {
            if (auto s = weak.lock()) ((*s).*action)();
        },
        platform::ui::ControlEventTouchUpInside);
    return button;
}

void WebViewViewController::buildUI() {
    webView_ = std::make_shared<promo::VNQWebView>(webViewFrame());
    webView_->setDelegate(std::weak_ptr<promo::VNQWebViewDelegate>(self()));
    webView_->setAutoresizingMask(platform::ui::AutoresizingFlexibleWidth | platform::ui::AutoresizingFlexibleHeight);
    webView_->setPagePool(context()->webPages());
    applyPageAppearance();

    auto mode = uiMode();
    toolbar_ = std::make_shared<platform::ui::View>(toolbarFrame());
    toolbar_->setBackgroundColor(mode->toolbarBgColor());
    toolbar_->setTintColor(mode->toolbarTintColor());
    backBtn_ = toolbarButton(Image::named("left_arrow.png"), &WebViewViewController::onBackClick);
    forwardBtn_ = toolbarButton(Image::named("right_arrow.png"), &WebViewViewController::onForwardClick);
    reloadBtn_ = toolbarButton(platform::ui::systemItemImage(platform::ui::BarButtonItem::SystemItem::Refresh),
                               &WebViewViewController::onRefreshClick);
    actionBtn_ = toolbarButton(platform::ui::systemItemImage(platform::ui::BarButtonItem::SystemItem::Action),
                               &WebViewViewController::onActionClick);
    // Four buttons between five equal flexible spaces.
    const double width = view()->bounds().width();
    const double gap = (width - 4 * kToolbarHeight) / 5;
    double x = gap;
    for (const auto& button : {backBtn_, forwardBtn_, reloadBtn_, actionBtn_}) {
        button->setFrame({x, 0, kToolbarHeight, kToolbarHeight});
        toolbar_->addSubview(button);
        x += kToolbarHeight + gap;
    }
    toolbar_->setHidden(hideToolbar_);
    updateToolbar();
    loadingIndicator_ = std::make_shared<ActivityIndicatorView>(indicatorStyle(*mode));
    failureLabel_ = std::make_shared<platform::ui::Label>();
    failureLabel_->setFont(platform::ui::Font("OpenSans", 15));
    failureLabel_->setTextAlignment(platform::ui::TextAlignment::Center);
    failureLabel_->setNumberOfLines(0);
    failureLabel_->setHidden(true);
    colourFailureNote();
    view()->addSubview(webView_);
    view()->addSubview(failureLabel_);
    view()->addSubview(loadingIndicator_);
    view()->addSubview(toolbar_);
    hasInitialized_ = true;
    placeLoadingIndicator();

    std::weak_ptr<WebViewViewController> weak = self();
    navigationItem().setLeftBarButtonItem(platform::ui::BarButtonItem::withImage(
        Image::named("left_arrow.png"), platform::ui::BarButtonItem::Style::Plain, [weak](auto&) {
            if (auto s = weak.lock()) s->backAction();
        }));
}

Rect WebViewViewController::webViewFrame() {
    // The screen's content is not laid out under the navigation bar: the page starts below it.
    const double top = contentTop();
    const double w = view()->bounds().width();
    double h = view()->bounds().height() - top - topMargin_;
    if (!hideToolbar_) h -= kToolbarHeight;
    if (bannerAdView() && !bannerAdView()->isHidden()) h -= kBannerHeight;
    return {0, top + (hasInitialized_ ? 0 : topMargin_), w, h};
}

Rect WebViewViewController::toolbarFrame() {
    Rect web = webView_ ? webView_->frame() : webViewFrame();
    return {0, web.maxY(), view()->bounds().width(), kToolbarHeight};
}

std::shared_ptr<platform::ui::BarButtonItem> WebViewViewController::flexibleSpacer() {
    return platform::ui::BarButtonItem::flexibleSpace();
}

std::shared_ptr<platform::ui::BarButtonItem> WebViewViewController::fixedSpacer(double width) {
    return platform::ui::BarButtonItem::fixedSpace(width);
}

void WebViewViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    auto& store = this->store();
    if (!adConfiguration_) {
        auto provider = store.provider();
        const auto& configurations = store.adConfigurations();
        if (provider && configurations) {
            auto it = configurations->find(provider->adConfigurationID());
            if (it != configurations->end()) adConfiguration_ = it->second;
        }
    }
    if (adConfiguration_ && adConfiguration_->banner() && !adConfiguration_->banner()->empty()) {
        const double w = view()->bounds().width();
        const double h = view()->bounds().height();
        createBannerAdWithFrame({0, h - kBannerHeight, w, kBannerHeight}, *adConfiguration_->banner());
        bannerAdView()->setDelegate(std::weak_ptr<platform::ads::BannerViewDelegate>(self()));
        showBannerAd(false);
    }
    updateAdBannerFrame();
    // The page loads as the screen begins to appear, so it is on its way while the screen
    // slides in.
    loadURL(url_);
}

void WebViewViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    platform::ui::Application::shared().setNetworkActivityIndicatorVisible(false);
}

// Every appearance loads the address from the start, so a browser put away keeps no page: a
// page kept behind the other screens held its document and its screen-sized drawing buffers
// for as long as the app ran.
void WebViewViewController::viewDidDisappear(bool animated) {
    BaseViewController::viewDidDisappear(animated);
    endLoading();
    if (webView_) webView_->releasePages();
}

void WebViewViewController::updateAdBannerFrame() {
    placeBanner({platform::ui::Screen::main().bounds().width(), view()->bounds().height()});
}

void WebViewViewController::placeBanner(platform::ui::Size size) {
    if (!bannerAdView()) return;
    bannerAdView()->setFrame(
        {(size.width - kBannerWidth) / 2, size.height - kBannerHeight, kBannerWidth, kBannerHeight});
}

void WebViewViewController::viewWillTransitionToSize(platform::ui::Size size) {
    BaseViewController::viewWillTransitionToSize(size);
    platform::ui::StatusBar::shared().setHidden(false);
    placeBanner(size);
}

void WebViewViewController::updateUI() {
    BaseViewController::updateUI();
    if (!hasInitialized_) return;
    toolbar_->setHidden(hideToolbar_);
    webView_->setFrame(webViewFrame());
    toolbar_->setFrame(toolbarFrame());
    auto mode = uiMode();
    toolbar_->setBackgroundColor(mode->toolbarBgColor());
    toolbar_->setTintColor(mode->toolbarTintColor());
    for (const auto& button : {backBtn_, forwardBtn_, reloadBtn_, actionBtn_})
        button->setTintColor(mode->toolbarTintColor());
    loadingIndicator_->setStyle(indicatorStyle(*mode));
    placeLoadingIndicator();
    colourFailureNote();
    placeFailureNote();
    applyPageAppearance();
    view()->setNeedsLayout();
}

void WebViewViewController::viewWillLayoutSubviews() {
    BaseViewController::viewWillLayoutSubviews();
    if (!hasInitialized_) return;
    webView_->setFrame(webViewFrame());
    toolbar_->setFrame(toolbarFrame());
    placeLoadingIndicator();
    placeFailureNote();
}

std::string WebViewViewController::pageStyleSheet(const UIMode& mode) {
    if (!isNight(mode)) return {};
    // User rules: a page's own colours win; one without them reads like an article at night.
    return ":root { color-scheme: dark; } html { background-color: " + mode.articleDetailContentBgColorHex() +
           "; color: " + mode.articleDetailTextContentColorHex() + "; }";
}

// At night the page's own background (before its first paint, and where it sets none) is
// the night's too, so a page never flashes white in a dark screen.
void WebViewViewController::applyPageAppearance() {
    const auto mode = uiMode();
    webView_->setPageAppearance(isNight(*mode) ? mode->articleDetailContentBgColor() : platform::ui::Color::white(),
                                pageStyleSheet(*mode));
}

void WebViewViewController::placeLoadingIndicator() {
    const auto size = loadingIndicator_->sizeThatFits({});
    const Rect page = webView_->frame();
    loadingIndicator_->setFrame({page.x() + (page.width() - size.width) / 2,
                                 page.y() + (page.height() - size.height) / 2, size.width, size.height});
}

void WebViewViewController::loadURL(const std::string& url) {
    // The stacked web view makes its first window at its first layout; it is laid out now so
    // the page starts loading at once.
    webView_->layoutIfNeeded();
    hideFailureNote();
    showLoading();
    webView_->loadURL(url.empty() ? "about:blank" : url);
}

// A load is bounded: one that never ends (a server that never answers, a name that never
// resolves) would otherwise leave a blank page and a spinner for ever. The page's bound counts
// from the engine's start of the load, not from the request: on a loaded machine the engine's
// processes alone can take longer than the page has to load.
void WebViewViewController::showLoading() {
    loadingIndicator_->startAnimating();
    boundLoad(kLoadStartTimeoutSeconds);
}

void WebViewViewController::boundLoad(double seconds) {
    if (loadTimeout_) platform::RunLoop::main().cancel(*loadTimeout_);
    std::weak_ptr<WebViewViewController> weak = self();
    loadTimeout_ = platform::dispatchAfter(seconds, [weak, seconds] {
        if (auto s = weak.lock()) s->loadTimedOut(seconds);
    });
}

void WebViewViewController::endLoading() {
    if (loadingIndicator_) loadingIndicator_->stopAnimating();
    if (loadTimeout_) platform::RunLoop::main().cancel(*loadTimeout_);
    loadTimeout_.reset();
}

void WebViewViewController::loadTimedOut(double seconds) {
    loadTimeout_.reset();
    auto window = webView_->activeWindow();
    if (!window || !window->isLoading()) return;
    window->stopLoading();
    platform::log(
        "In-app browser: " + (url_.empty() ? std::string("the page") : url_) +
        (seconds == kLoadStartTimeoutSeconds ? " did not begin to load within " : " did not finish loading within ") +
        std::to_string(std::lround(seconds)) + " s");
    reportLoadFailure({}, std::nullopt);
}

void WebViewViewController::reportLoadFailure(const std::string& address, const std::optional<std::string>& reason) {
    if (reason) platform::log("In-app browser: " + (address.empty() ? url_ : address) + " failed: " + *reason);
    endLoading();
    platform::ui::Application::shared().setNetworkActivityIndicatorVisible(false);
    showAlertWithTitle("", platform::localized("error_webview_load_url"));
    showFailureNote(address, reason);
    updateToolbar();
}

// Once the alert is answered the page must not be left blank: it says what failed, at which
// address (the screen's own when the failure names none), and how to try again, until the
// next load starts.
void WebViewViewController::showFailureNote(const std::string& address, const std::optional<std::string>& reason) {
    failedURL_ = address.empty() ? url_ : address;
    std::string text = platform::localized("error_webview_load_url");
    if (!failedURL_.empty()) text += "\n\n" + failedURL_;
    if (reason && !reason->empty()) text += "\n" + *reason;
    if (!hideToolbar_) text += "\n\n" + platform::localized("label_webview_reload_to_retry");
    failureLabel_->setText(text);
    failureLabel_->setHidden(false);
    placeFailureNote();
}

void WebViewViewController::hideFailureNote() {
    failedURL_.clear();
    if (failureLabel_) failureLabel_->setHidden(true);
}

void WebViewViewController::placeFailureNote() {
    if (!failureLabel_) return;
    const Rect page = webView_->frame();
    constexpr double kMargin = 20;
    const double width = std::max(0.0, page.width() - 2 * kMargin);
    const auto fit = failureLabel_->sizeThatFits({width, page.height()});
    failureLabel_->setFrame({page.x() + kMargin, page.y() + kMargin, width, std::min(fit.height, page.height())});
}

void WebViewViewController::colourFailureNote() {
    const auto mode = uiMode();
    failureLabel_->setTextColor(mode->articleDetailTextContentColor());
    failureLabel_->setBackgroundColor(platform::ui::Color::clear());
}

void WebViewViewController::updateToolbar() {
    backBtn_->setEnabled(webView_->canGoBack());
    forwardBtn_->setEnabled(webView_->canGoForward());
    reloadBtn_->setEnabled(!webView_->isLoading());
    actionBtn_->setEnabled(!webView_->isLoading());
}

bool WebViewViewController::isModal() const {
    if (presentingViewController()) return true;
    auto* navigation = navigationController();
    return navigation && navigation->presentingViewController();
}

void WebViewViewController::backAction() {
    if (isModal()) {
        auto* presented = navigationController() && navigationController()->presentingViewController()
                              ? static_cast<platform::ui::ViewController*>(navigationController())
                              : this;
        presented->dismissViewController(true);
    } else if (auto* navigation = navigationController()) {
        navigation->popViewController(true);
    }
}

void WebViewViewController::onBackClick() {
    if (webView_->canGoBack()) webView_->goBack();
    // Closing a stacked window loads nothing, so no load event would refresh the buttons.
    updateToolbar();
}

void WebViewViewController::onForwardClick() {
    if (webView_->canGoForward()) webView_->goForward();
}

void WebViewViewController::onRefreshClick() {
    // A page that failed never became the web view's own: reloading that would load nothing.
    if (!failedURL_.empty()) {
        const std::string address = failedURL_;  // the load clears the note and its address
        loadURL(address);
        return;
    }
    webView_->reload();
}

void WebViewViewController::onActionClick() {
    const std::string current = webView_->currentURL();
    // Nothing has started loading yet: there is nothing to share.
    if (current.empty()) return;
    platform::ui::ShareSheet sheet;
    sheet.items = {platform::ui::ShareItem::text(current), platform::ui::ShareItem::url(current)};
    sheet.applicationActivities.push_back(std::make_shared<SafariActivity>());
    sheet.excludedActivityTypes = {
        std::string(platform::ui::UIActivityTypeAssignToContact), std::string(platform::ui::UIActivityTypePrint),
        std::string(platform::ui::UIActivityTypeSaveToCameraRoll),
        std::string(platform::ui::UIActivityTypePostToFlickr), std::string(platform::ui::UIActivityTypeAirDrop)};
    platform::ui::SystemIntents::shared().presentShareSheet(std::move(sheet));
}

void WebViewViewController::webViewDidStartLoad(promo::VNQWebView&) {
    hideFailureNote();
    platform::ui::Application::shared().setNetworkActivityIndicatorVisible(true);
    // A load the page began itself (a link, back, reload) spins too.
    if (!loadTimeout_) loadingIndicator_->startAnimating();
    boundLoad(kLoadTimeoutSeconds);
    updateToolbar();
}

// The spinner stays until the page is drawn; the bound ends with the load.
void WebViewViewController::webViewDidFinishLoad(promo::VNQWebView&) {
    platform::ui::Application::shared().setNetworkActivityIndicatorVisible(false);
    if (loadTimeout_) platform::RunLoop::main().cancel(*loadTimeout_);
    loadTimeout_.reset();
    updateToolbar();
}

void WebViewViewController::webViewDidFailLoadWithError(promo::VNQWebView&, const platform::Error& error) {
    const auto& info = error.userInfo.json();
    const auto failing = info.find("failingURL");
    reportLoadFailure(failing != info.end() && failing->is_string() ? failing->get<std::string>() : std::string(),
                      error.localizedDescription());
}

// The spinner goes once the page shows something: text that has arrived, or the finished page.
void WebViewViewController::webViewDidUpdateSnapshot(promo::VNQWebView& webView) {
    auto window = webView.activeWindow();
    if (!window || !window->isLoading() || !window->visibleText().empty()) loadingIndicator_->stopAnimating();
}

}  // namespace app
