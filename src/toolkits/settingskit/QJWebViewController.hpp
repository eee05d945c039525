#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/ViewController.hpp"
#include "platform/web/WebView.hpp"
#include "toolkits/settingskit/QJWebViewToolBar.hpp"

namespace settingskit {

/// A web page with the toolkit's bottom toolbar, for the privacy, terms and credit links.
/// The title becomes the page's own title once it has loaded. Main thread only.
class QJWebViewController : public platform::ui::ViewController, public platform::web::WebViewDelegate {
public:
    static constexpr double kToolbarHeight = 44;
    /// The smallest zoom a page is shown at to fit its width.
    static constexpr double kMinimumZoom = 0.25;

    /// The toolbar's colours are read from `defaults` (the app's), which must outlive the page.
    QJWebViewController(std::string url, const platform::UserDefaults& defaults);
    ~QJWebViewController() override;

    const std::string& url() const { return url_; }
    const std::shared_ptr<platform::web::WebView>& webView() const { return webView_; }
    const std::shared_ptr<QJWebViewToolBar>& toolBar() const { return toolBar_; }
    /// Where the page is taken from (see `platform::web::WebView::setPagePool`); set before
    /// the view loads.
    void setPagePool(std::weak_ptr<platform::web::WebPagePool> pool) { pagePool_ = std::move(pool); }

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    /// Closes the page when it was presented.
    void done();

    void webViewDidStartLoad(platform::web::WebView&) override;
    void webViewDidFinishLoad(platform::web::WebView&) override;
    void webViewDidFailLoad(platform::web::WebView&, const platform::Error& error) override;

    /// The zoom at which a page of `contentWidth` CSS pixels (as the page reports it) fills
    /// `viewWidth` points: 1 for a width that is missing or not a positive number, never
    /// below `kMinimumZoom`.
    static double zoomToFit(double viewWidth, std::optional<std::string> contentWidth);

private:
    std::string url_;
    const platform::UserDefaults* defaults_;
    std::shared_ptr<platform::web::WebView> webView_;
    std::shared_ptr<QJWebViewToolBar> toolBar_;
    std::weak_ptr<platform::web::WebPagePool> pagePool_;
};

}  // namespace settingskit
