#pragma once

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Error.hpp"
#include "platform/ui/Color.hpp"

typedef struct _cairo_surface cairo_surface_t;

namespace platform::web {

/// How a navigation came about, as the engine reports it.
enum class NavigationType { LinkClicked, FormSubmitted, BackForward, Reload, FormResubmitted, Other };

/// A request the page is about to load, in its main frame or in any sub-frame.
struct NavigationRequest {
    std::string url;
    NavigationType type = NavigationType::Other;
    /// A request for a new window (a target="_blank" link, `window.open`).
    bool newWindow = false;
};

/// Domain of a page's load failures: `kErrorLoadFailed` (the engine's own domain and code
/// in the user information, "engineDomain" and "engineCode") or `kErrorProcessEnded`.
inline constexpr const char* kWebErrorDomain = "platform.web";
inline constexpr long kErrorLoadFailed = 1;
inline constexpr long kErrorProcessEnded = 2;

/// What a page reports while it loads. All calls come on the main thread.
struct WebPageCallbacks {
    /// Answers whether the request may load (true: load). Unset: everything loads.
    std::function<bool(const NavigationRequest&)> shouldStartLoad;
    std::function<void()> didStartLoad;
    /// A load ends with exactly one of these two.
    std::function<void()> didFinishLoad;
    std::function<void(const platform::Error& error)> didFailLoad;
    /// The page's content or size changed and a fresh snapshot is available.
    std::function<void()> didUpdateSnapshot;
};

/// One page of the web engine in an offscreen window: loads HTML strings and URLs, runs
/// scripts, steps through its history and hands out snapshots of what it shows. The
/// engine's sandbox stays on. Main thread only; results arrive later on the main run loop.
class WebPage {
public:
    /// A new page of `width` x `height` points rendered at `scale` pixels a point (the
    /// screen's), or null when the engine cannot start. The page lays out in points (its CSS
    /// pixels) while the engine draws `scale` times as many pixels, so text is as sharp as the
    /// screen's own.
    /// A page made `sharingProcessWith` another runs in that page's web process instead of
    /// starting one of its own (pages of the same trusted content only: they share its
    /// memory and its fate).
    static std::shared_ptr<WebPage> create(int width, int height, double scale = 1,
                                           const WebPage* sharingProcessWith = nullptr);
    ~WebPage();
    WebPage(const WebPage&) = delete;
    WebPage& operator=(const WebPage&) = delete;

    void setCallbacks(WebPageCallbacks callbacks);

    void loadHTMLString(const std::string& html, const std::string& baseURL);
    void loadURL(const std::string& url);
    void goBack();
    void goForward();
    void reload();
    void stopLoading();
    /// Ends the page's web process as a crash or a lost display would; the page then reports
    /// a failed load.
    void endWebProcess();
    bool canGoBack() const;
    bool canGoForward() const;
    bool isLoading() const;
    std::string title() const;
    std::string url() const;

    /// Runs `script` in the main frame; the completion runs once, with the value as a string
    /// (undefined and null as ""), or with nothing when the script threw or the page went
    /// away before it answered.
    void evaluateJavaScript(const std::string& script, std::function<void(std::optional<std::string>)> completion = {});

    /// The page's visible text (`innerText` of its body, trimmed), read after each load
    /// and script run; it changes only with the snapshot that shows it.
    const std::string& visibleText() const { return visibleText_; }

    /// Gives the page a new size in points; a fresh snapshot is asked for once the page has
    /// it (`isRefreshing` until then).
    void resize(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }
    double scale() const { return scale_; }
    int pixelWidth() const { return static_cast<int>(std::lround(width_ * scale_)); }
    int pixelHeight() const { return static_cast<int>(std::lround(height_ * scale_)); }
    /// The latest snapshot of the visible region, `scale` pixels a point (null until the
    /// first one arrives; after a resize it keeps the old size until the next one).
    cairo_surface_t* snapshot() const { return snapshot_; }
    /// Asks for a fresh snapshot (and visible text); `didUpdateSnapshot` reports it.
    void refresh();
    /// True while a refresh asked for has not arrived, or a new size has not reached the page.
    bool isRefreshing() const { return refreshesPending_ > 0 || sizePending_; }

    /// What the page shows where it draws nothing of its own: before its first paint, and
    /// under a document without a background. White until set.
    void setBackgroundColor(const ui::Color& color);
    /// A style sheet of the user's for every document the page shows, the current one too
    /// (replacing the one set before; empty: none). The user's rules come before the
    /// engine's defaults and after the document's own, so a page's own colours and fonts
    /// win. Pages made `sharingProcessWith` another share its style sheets too.
    void setUserStyleSheet(const std::string& css);

    /// The page's zoom: 1 shows one CSS pixel a point; less shows a wider page in the same
    /// view. Taps and scrolls are given in points and reach the page where they land.
    void setPageZoom(double zoom);
    double pageZoom() const { return pageZoom_; }

    /// Forwards a tap at a point of the page (points from its top-left corner).
    void tap(double x, double y);
    /// Forwards a scroll by `dx`, `dy` points.
    void scroll(double dx, double dy);

    struct Impl;

private:
    friend struct PageSignals;
    WebPage() = default;
    void finishLoad();
    void readVisibleText();
    void requestSnapshot(int retriesLeft);
    void finishRefresh();
    void drawWhileLoading();

    std::shared_ptr<Impl> impl_;
    WebPageCallbacks callbacks_;
    std::string visibleText_;
    std::string arrivingText_;
    cairo_surface_t* snapshot_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    double scale_ = 1;
    double pageZoom_ = 1;
    bool loadOutstanding_ = false;
    bool loadFailed_ = false;
    int refreshesPending_ = 0;
    unsigned refreshesAsked_ = 0;
    bool sizePending_ = false;
    // A snapshot of what has arrived is due while the load runs.
    bool progressScheduled_ = false;
};

}  // namespace platform::web
