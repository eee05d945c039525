/*
 * Shows one web page with a toolbar along the bottom. A factory records the options and either a
 * library key or an address; loadView() then fills in the bar parts the host left out, ties the
 * buttons to the screen and starts the load. From there the web view's load callbacks run
 * refreshToolbar(), which brings the bar in line with the web view's state, while page events and
 * close taps are passed on to the delegate. Buttons and web view get weak references to the
 * screen, so neither keeps it alive.
 */
#include "toolkits/promo/VNQPromoWebViewController.hpp"

#include <nlohmann/json.hpp>

#include "platform/ui/Geometry.hpp"
#include "platform/ui/Window.hpp"
#include "toolkits/promo/VNQPromoLibrary.hpp"

namespace promo {

using platform::ui::BarButtonItem;
using platform::ui::Rect;

namespace {
constexpr double kToolbarHeight = 44;
constexpr double kFixedSpace = 18;
}  // namespace

VNQTransparentToolbar::VNQTransparentToolbar(Rect frame) : Toolbar(frame) {
    setBackgroundColor(platform::ui::Color::clear());
    setOpaque(false);
}

// Paints nothing, so with the clear colour and the non-opaque setting from the constructor, the
// main bar shows through around the back button.
void VNQTransparentToolbar::drawRect(_cairo*, Rect) {}

std::shared_ptr<VNQPromoWebViewController> VNQPromoWebViewController::promoWebViewControllerWithPromoConfigKey(
    const VNQPromoLibrary& library, const std::string& key, const VNQPromoWebViewOptions& options) {
    // The constructor is private, so std::make_shared cannot reach it. The screen has to be owned
    // by a shared_ptr, because loadView() calls shared_from_this().
    std::shared_ptr<VNQPromoWebViewController> screen(new VNQPromoWebViewController());
    screen->setOptions(options);
    screen->library_ = &library;
    screen->promoKey_ = key;
    return screen;
}

std::shared_ptr<VNQPromoWebViewController> VNQPromoWebViewController::promoWebViewControllerWithURL(
    const std::string& url, const VNQPromoWebViewOptions& options) {
    std::shared_ptr<VNQPromoWebViewController> screen(new VNQPromoWebViewController());
    screen->setOptions(options);
    screen->webViewURL_ = url;
    return screen;
}

VNQPromoWebViewController::~VNQPromoWebViewController() {
    delegate_.reset();
    // vnqWebView() hands out shared ownership, so the web view may outlive the screen; it is left
    // without a delegate.
    if (vnqWebView_) vnqWebView_->setDelegate({});
}

// Parts absent from the options keep their present value, but the page pool and the tint are
// replaced on each call: options without a tint bring back the default one. loadView() reads the
// parts while building the bar, so they should be set before it runs.
void VNQPromoWebViewController::setOptions(const VNQPromoWebViewOptions& options) {
    if (options.toolBar) toolBar_ = options.toolBar;
    if (options.closeButton) closeButton_ = options.closeButton;
    if (options.refreshButton) refreshButton_ = options.refreshButton;
    if (options.loadingIcon) loadingAnimation_ = options.loadingIcon;
    if (options.backButton) backButton_ = options.backButton;
    if (options.forwardButton) forwardButton_ = options.forwardButton;
    pagePool_ = options.pagePool;
    if (options.tintColor)
        navBarTintColor_ = options.tintColor;
    else
        setDefaultTintColor();
}

void VNQPromoWebViewController::setDefaultTintColor() {
    // There may be no key window yet; the tint is then white, as it is for a window without a tint
    // of its own.
    auto* window = platform::ui::Window::keyWindow();
    navBarTintColor_ = window && window->hasOwnTintColor() ? window->tintColor() : platform::ui::Color::white();
}

// Wraps a method as a button action. The screen owns its buttons, so a strong reference in the
// action would form a cycle and the screen would not be freed.
BarButtonItem::Action VNQPromoWebViewController::action(void (VNQPromoWebViewController::*method)()) {
    std::weak_ptr<VNQPromoWebViewController> weak =
        std::static_pointer_cast<VNQPromoWebViewController>(shared_from_this());
    return [weak, method](BarButtonItem&) {
        // The locked pointer also keeps the screen alive until the method returns, even if the
        // delegate drops it while handling a close.
        if (auto self = weak.lock()) ((*self).*method)();
    };
}

// A key takes precedence over the address. It is looked up when loadView() asks, not when the
// screen is created, and an unknown key gives an empty address.
std::string VNQPromoWebViewController::address() const {
    if (promoKey_ && library_) {
        auto configuration = library_->promotionConfigurationForKey(*promoKey_);
        return configuration ? configuration->endpointURL() : std::string();
    }
    return webViewURL_;
}

void VNQPromoWebViewController::loadView() {
    // A starting size only; the flexible masks let the parts follow the real one. With a height of
    // 568 the bar starts at y = 568 - 44 = 524, and its flexible top margin keeps it at the
    // bottom.
    auto view = std::make_shared<platform::ui::View>(Rect{0, 0, 320, 568});
    view->setAutoresizingMask(platform::ui::AutoresizingFlexibleWidth | platform::ui::AutoresizingFlexibleHeight);
    view->setBackgroundColor(platform::ui::Color::white());
    setView(view);
    const double w = view->bounds().width();
    const double h = view->bounds().height();

    if (!toolBar_) {
        toolBar_ = std::make_shared<platform::ui::Toolbar>();
        toolBar_->setBarTintColor(platform::ui::Color::black());
    }
    toolBar_->setFrame({0, h - kToolbarHeight, w, kToolbarHeight});
    toolBar_->setAutoresizingMask(platform::ui::AutoresizingFlexibleWidth |
                                  platform::ui::AutoresizingFlexibleTopMargin);
    if (navBarTintColor_) toolBar_->setTintColor(*navBarTintColor_);

    if (!closeButton_) closeButton_ = BarButtonItem::withTitle("Close", BarButtonItem::Style::Plain);
    // The action is set on a button from the host too, replacing the one it came with.
    closeButton_->setAction(action(&VNQPromoWebViewController::closeVandrelPromoWebView));
    if (!refreshButton_) refreshButton_ = BarButtonItem::withSystemItem(BarButtonItem::SystemItem::Refresh);
    refreshButton_->setAction(action(&VNQPromoWebViewController::refreshWebView));
    if (!loadingAnimation_) {
        // spinner_ stays null when the host brings its own loading icon. The spinner runs from the
        // start, since refreshToolbar() merely swaps its item in and out of the bar.
        spinner_ =
            std::make_shared<platform::ui::ActivityIndicatorView>(platform::ui::ActivityIndicatorView::Style::White);
        spinner_->startAnimating();
        if (navBarTintColor_) spinner_->setColor(*navBarTintColor_);
        loadingAnimation_ = BarButtonItem::withCustomView(spinner_);
    }
    if (!forwardButton_) forwardButton_ = BarButtonItem::withSystemItem(BarButtonItem::SystemItem::Play);
    forwardButton_->setAction(action(&VNQPromoWebViewController::navigateForward));
    forwardButton_->setEnabled(false);

    std::shared_ptr<BarButtonItem> backItem;
    if (backButton_) {
        backItem = backButton_;
    } else {
        // The play triangle mirrored left to right points back.
        backButton_ = BarButtonItem::withSystemItem(BarButtonItem::SystemItem::Play);
        // The mirroring is applied to a small bar holding the button, and that bar goes into the
        // main one as a custom view. A back button from the host is placed directly, unmirrored.
        auto small = std::make_shared<VNQTransparentToolbar>(Rect{0, 0, kToolbarHeight, kToolbarHeight});
        small->setItems({backButton_});
        small->setTransform(platform::ui::AffineTransform::scale(-1, 1));
        if (navBarTintColor_) small->setTintColor(*navBarTintColor_);
        backItem = BarButtonItem::withCustomView(small);
    }
    backButton_->setAction(action(&VNQPromoWebViewController::navigateBack));
    backButton_->setEnabled(false);
    // refreshToolbar() relies on this order: the back item at index 2 and the reload button last.
    toolBar_->setItems({closeButton_, BarButtonItem::flexibleSpace(), backItem, BarButtonItem::fixedSpace(kFixedSpace),
                        forwardButton_, BarButtonItem::flexibleSpace(), refreshButton_});

    vnqWebView_ = std::make_shared<VNQWebView>(Rect{0, 0, w, h});
    vnqWebView_->setDelegate(
        std::weak_ptr<VNQWebViewDelegate>(std::static_pointer_cast<VNQPromoWebViewController>(shared_from_this())));
    vnqWebView_->setAutoresizingMask(platform::ui::AutoresizingFlexibleWidth |
                                     platform::ui::AutoresizingFlexibleHeight);
    // The delegate and the pool are set before loadURL(), so that they are in place when the load
    // starts.
    vnqWebView_->setPagePool(pagePool_);
    vnqWebView_->loadURL(address());
    view->addSubview(vnqWebView_);
    // Added after the web view, which fills the whole height, so that the bar lies on top of it.
    view->addSubview(toolBar_);
}

void VNQPromoWebViewController::viewDidLoad() {
    platform::ui::ViewController::viewDidLoad();
    if (auto d = delegate()) d->promoWebViewCreated(*this);
}

void VNQPromoWebViewController::refreshToolbar() {
    // A toolbar from the options exists before loadView() has run, but the web view does not; once
    // it does, both navigation buttons are set as well.
    if (!toolBar_ || !vnqWebView_) return;
    auto items = toolBar_->items();
    if (!items.empty()) items.back() = vnqWebView_->isLoading() ? loadingAnimation_ : refreshButton_;
    backButton_->setEnabled(vnqWebView_->canGoBack());
    forwardButton_->setEnabled(vnqWebView_->canGoForward());
    // The bar makes its buttons from the items' state when it lays out; the small bar that
    // carries the built-in back button too.
    if (auto small =
            std::dynamic_pointer_cast<platform::ui::Toolbar>(items.size() > 2 ? items[2]->customView() : nullptr))
        small->setItems(small->items());
    toolBar_->setItems(std::move(items));
}

void VNQPromoWebViewController::refreshWebView() {
    vnqWebView_->reload();
}

void VNQPromoWebViewController::navigateBack() {
    vnqWebView_->goBack();
    refreshToolbar();
}

void VNQPromoWebViewController::navigateForward() {
    vnqWebView_->goForward();
}

void VNQPromoWebViewController::closeVandrelPromoWebView() {
    // The locked delegate stays alive for the length of the call; without a delegate the tap has
    // no effect.
    if (auto d = delegate()) d->closePromoWebView(*this);
}

void VNQPromoWebViewController::webViewDidFireEventWithData(VNQWebView&, const std::optional<std::string>& name,
                                                            const nlohmann::json* data) {
    if (auto d = delegate()) d->promoWebViewDidFireEventWithData(*this, name, data);
}

}  // namespace promo
