#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Error.hpp"
#include "platform/ui/View.hpp"
#include "platform/web/WebPage.hpp"

namespace platform::web {

class WebPagePool;
class WebView;

/// What a web view asks and reports while it loads. Optional methods have neutral defaults.
class WebViewDelegate {
public:
    virtual ~WebViewDelegate() = default;
    /// Every request of the page, main frame and sub-frames; false stops it.
    virtual bool webViewShouldStartLoad(WebView&, const NavigationRequest&) { return true; }
    /// A main-frame load started.
    virtual void webViewDidStartLoad(WebView&) {}
    virtual void webViewDidFinishLoad(WebView&) {}
    virtual void webViewDidFailLoad(WebView&, const platform::Error& /*error*/) {}
    /// A fresh snapshot of the page is drawn in the view.
    virtual void webViewDidUpdateSnapshot(WebView&) {}
};

/// A view showing one web page: what the page draws is composited into the view tree from
/// its latest snapshot, taps are forwarded to the page, and scrolls too unless switched off.
/// Tree dumps show the page's visible text.
class WebView : public ui::View {
public:
    explicit WebView(ui::Rect frame = {});
    ~WebView() override;

    void setDelegate(std::weak_ptr<WebViewDelegate> delegate) { delegate_ = std::move(delegate); }

    void loadHTMLString(const std::string& html, const std::string& baseURL = {});
    void loadURL(const std::string& url);
    void evaluateJavaScript(const std::string& script, std::function<void(std::optional<std::string>)> completion = {});
    void goBack();
    void goForward();
    void reload();
    void stopLoading();
    bool canGoBack() const;
    bool canGoForward() const;
    bool isLoading() const;
    std::string title() const;
    std::string url() const;
    /// The page's visible text (its body's `innerText`, trimmed).
    std::string visibleText() const;
    /// True while the page is loading or a fresh snapshot is on its way.
    bool isBusy() const;

    /// The page's zoom (see `WebPage::setPageZoom`); 1 without a page.
    void setPageZoom(double zoom);
    double pageZoom() const;

    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool enabled) { scrollEnabled_ = enabled; }

    /// The engine's page; null when the engine could not start (the view then stays blank).
    WebPage* page() const { return page_.get(); }
    /// Shows `page`, a page made and loaded before this view needed one, instead of making a
    /// page of its own: from now on it reports to this view's delegate and takes its size.
    void adoptPage(std::shared_ptr<WebPage> page);
    /// Ends the page and gives back what it holds (its document, its drawing buffers shared
    /// with the engine's process); the view is blank until the next load makes a new page.
    void releasePage();
    /// Where the view takes its page from when a load needs one: a ready page of the pool,
    /// whose web process already runs, instead of a new one; the pool prepares another once
    /// this view has drawn the page's first load. Without a pool, or when it has no page
    /// ready, the view makes its own.
    void setPagePool(std::weak_ptr<WebPagePool> pool) { pagePool_ = std::move(pool); }

    /// What the page shows where it draws nothing of its own (see `WebPage::setBackgroundColor`),
    /// for the page shown now and every later one.
    void setPageBackgroundColor(const ui::Color& color);
    /// The user's style sheet for the page shown now and every later one (see
    /// `WebPage::setUserStyleSheet`; empty: none).
    void setUserStyleSheet(const std::string& css);

    void layoutSubviews() override;
    void drawRect(_cairo* cr, ui::Rect rect) override;
    void touchesEnded(const std::vector<ui::Touch*>& touches, const ui::Event& event) override;
    void touchesMoved(const std::vector<ui::Touch*>& touches, const ui::Event& event) override;
    std::optional<std::string> dumpText() const override;

private:
    void ensurePage();
    void attach(std::shared_ptr<WebPage> page);
    void applyAppearance();
    void giveBackToPool();
    std::shared_ptr<WebViewDelegate> delegate() const { return delegate_.lock(); }

    std::shared_ptr<WebPage> page_;
    std::weak_ptr<WebViewDelegate> delegate_;
    bool scrollEnabled_ = true;
    std::weak_ptr<WebPagePool> pagePool_;
    // The page came from the pool, which has not yet been asked to replace it.
    bool pageFromPool_ = false;
    std::optional<ui::Color> pageBackground_;
    std::string userStyleSheet_;
};

}  // namespace platform::web
