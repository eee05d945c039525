#include "toolkits/settingskit/QJWebViewController.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/ui/Color.hpp"
#include "platform/ui/Screen.hpp"

namespace settingskit {

QJWebViewController::QJWebViewController(std::string url, const platform::UserDefaults& defaults)
    : url_(std::move(url)), defaults_(&defaults) {}

QJWebViewController::~QJWebViewController() {
    if (webView_) webView_->setDelegate({});
}

void QJWebViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    const auto screen = platform::ui::Screen::main().bounds();
    view()->setFrame({0, 0, screen.width(), screen.height()});
    view()->setBackgroundColor(platform::ui::Color::white());
    webView_ = std::make_shared<platform::web::WebView>();
    webView_->setDelegate(std::static_pointer_cast<QJWebViewController>(shared_from_this()));
    webView_->setPagePool(pagePool_);
    toolBar_ = std::make_shared<QJWebViewToolBar>(platform::ui::Rect{}, webView_, *defaults_);
    toolBar_->setup();
    toolBar_->setController(std::static_pointer_cast<QJWebViewController>(shared_from_this()));
    view()->addSubview(webView_);
    view()->addSubview(toolBar_);
    viewDidLayoutSubviews();
    webView_->loadURL(url_);
}

void QJWebViewController::viewDidLayoutSubviews() {
    ViewController::viewDidLayoutSubviews();
    if (!webView_) return;
    const auto bounds = view()->bounds();
    // Below the status and navigation bars, which would cover the top of the page.
    const double top = contentTop();
    webView_->setFrame({0, top, bounds.width(), bounds.height() - kToolbarHeight - top});
    toolBar_->setFrame({0, bounds.height() - kToolbarHeight, bounds.width(), kToolbarHeight});
}

void QJWebViewController::done() {
    if (webView_) webView_->setDelegate({});
    dismissViewController(true);
}

void QJWebViewController::webViewDidStartLoad(platform::web::WebView& webView) {
    // Each page is measured at full size, so a narrow page after a wide one is not shown
    // at the wide one's zoom.
    webView.setPageZoom(1);
    toolBar_->setLoadingRequest();
}

double QJWebViewController::zoomToFit(double viewWidth, std::optional<std::string> contentWidth) {
    if (!contentWidth) return 1;
    char* end = nullptr;
    const double width = std::strtod(contentWidth->c_str(), &end);
    if (end == contentWidth->c_str() || !std::isfinite(width) || width <= 0 || viewWidth <= 0) return 1;
    // A page that claims to be enormous would be laid out ever wider as the zoom falls.
    return std::max(viewWidth / width, kMinimumZoom);
}

void QJWebViewController::webViewDidFinishLoad(platform::web::WebView& webView) {
    std::weak_ptr<platform::ui::ViewController> weak = weak_from_this();
    webView.evaluateJavaScript("document.title", [weak](std::optional<std::string> title) {
        if (auto self = weak.lock(); self && title) self->setTitle(*title);
    });
    // The whole width of the page fits the view, at one fixed zoom.
    std::weak_ptr<QJWebViewController> weakPage = std::static_pointer_cast<QJWebViewController>(shared_from_this());
    webView.evaluateJavaScript("document.documentElement.scrollWidth", [weakPage](std::optional<std::string> width) {
        auto page = weakPage.lock();
        if (page && page->webView_) page->webView_->setPageZoom(zoomToFit(page->webView_->bounds().width(), width));
    });
    toolBar_->setIdle();
}

void QJWebViewController::webViewDidFailLoad(platform::web::WebView&, const platform::Error&) {
    toolBar_->setIdle();
}

}  // namespace settingskit
