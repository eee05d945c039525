/*
 * Shows an offscreen web page inside the view tree and sends touches back to it. A load, a script
 * or a zoom makes the page on first need, from the pool if it has one ready, and every page goes
 * through `attach`, which applies the stored appearance and wires the callbacks. From then on each
 * new snapshot marks the view for redrawing, and `drawRect` paints the latest one. A page taken
 * from the pool leaves a replacement owed, which is asked for once it has drawn its finished load,
 * or when it is released or replaced or the view ends.
 */
#include "platform/web/WebView.hpp"

#include <cairo.h>

#include <cmath>

#include "platform/ui/Screen.hpp"
#include "platform/ui/Touch.hpp"
#include "platform/web/WebPagePool.hpp"

namespace platform::web {

namespace {
// A touch that moved less than this is a tap.
constexpr double kTapSlop = 10;
}  // namespace

WebView::WebView(ui::Rect frame) : ui::View(frame) {}

WebView::~WebView() {
    giveBackToPool();
}

void WebView::ensurePage() {
    if (page_) return;
    if (auto pool = pagePool_.lock()) {
        if (auto page = pool->take()) {
            adoptPage(std::move(page));
            // Set only after `adoptPage`: `attach` settles any replacement still owed and clears
            // this flag, so setting it earlier would ask the pool for a new page at once.
            pageFromPool_ = true;
            return;
        }
    }
    auto size = bounds().size;
    // When the engine cannot start this passes null, `page_` stays empty, and the next call that
    // needs a page tries again.
    attach(WebPage::create(static_cast<int>(std::lround(size.width)), static_cast<int>(std::lround(size.height)),
                           ui::Screen::main().scale()));
}

void WebView::adoptPage(std::shared_ptr<WebPage> page) {
    // A null page leaves the one shown now in place.
    if (!page) return;
    attach(std::move(page));
    // A pool page waits at one point a side, so it needs the view's size before it can show
    // anything useful.
    page_->resize(static_cast<int>(std::lround(bounds().width())), static_cast<int>(std::lround(bounds().height())));
    setNeedsDisplay();
}

void WebView::releasePage() {
    giveBackToPool();
    page_.reset();
    setNeedsDisplay();
}

// The pool makes a page in place of the one taken once that page has been drawn (or has gone):
// a new web process started sooner would compete with the page the user waits for.
void WebView::giveBackToPool() {
    if (!pageFromPool_) return;
    // Cleared before asking, so one taken page leads to one request however many snapshots follow.
    pageFromPool_ = false;
    if (auto pool = pagePool_.lock()) pool->replaceTaken();
}

void WebView::setPageBackgroundColor(const ui::Color& color) {
    // Kept even without a page, since `applyAppearance` hands it to the next one.
    pageBackground_ = color;
    if (page_) page_->setBackgroundColor(color);
}

void WebView::setUserStyleSheet(const std::string& css) {
    userStyleSheet_ = css;
    if (page_) page_->setUserStyleSheet(css);
}

// Needs a page. Values never set are skipped, so an adopted page keeps the appearance it came
// with.
void WebView::applyAppearance() {
    if (pageBackground_) page_->setBackgroundColor(*pageBackground_);
    if (!userStyleSheet_.empty()) page_->setUserStyleSheet(userStyleSheet_);
}

void WebView::attach(std::shared_ptr<WebPage> page) {
    giveBackToPool();
    page_ = std::move(page);
    if (!page_) return;
    applyAppearance();
    // The page is owned by this view, so its callbacks never outlive it.
    WebPageCallbacks callbacks;
    callbacks.shouldStartLoad = [this](const NavigationRequest& request) {
        // The delegate is held weakly and looked up on each call; once it has gone, every request
        // may load.
        auto d = delegate();
        return !d || d->webViewShouldStartLoad(*this, request);
    };
    callbacks.didStartLoad = [this] {
        if (auto d = delegate()) d->webViewDidStartLoad(*this);
    };
    callbacks.didFinishLoad = [this] {
        if (auto d = delegate()) d->webViewDidFinishLoad(*this);
    };
    callbacks.didFailLoad = [this](const platform::Error& error) {
        if (auto d = delegate()) d->webViewDidFailLoad(*this, error);
    };
    callbacks.didUpdateSnapshot = [this] {
        setNeedsDisplay();
        // Snapshots also arrive during a load, and those must not start the replacement yet.
        // `page_` is read before the delegate runs, because the delegate may call `releasePage`,
        // which empties it.
        if (!page_->isLoading()) giveBackToPool();
        if (auto d = delegate()) d->webViewDidUpdateSnapshot(*this);
    };
    page_->setCallbacks(std::move(callbacks));
}

void WebView::loadHTMLString(const std::string& html, const std::string& baseURL) {
    ensurePage();
    if (page_) page_->loadHTMLString(html, baseURL);
}

void WebView::loadURL(const std::string& url) {
    ensurePage();
    if (page_) page_->loadURL(url);
}

void WebView::evaluateJavaScript(const std::string& script,
                                 std::function<void(std::optional<std::string>)> completion) {
    ensurePage();
    if (page_) {
        page_->evaluateJavaScript(script, std::move(completion));
    } else if (completion) {
        // Without a page the completion runs at once, inside this call, rather than later from the
        // run loop.
        completion(std::nullopt);
    }
}

void WebView::goBack() {
    if (page_) page_->goBack();
}
void WebView::goForward() {
    if (page_) page_->goForward();
}
void WebView::reload() {
    if (page_) page_->reload();
}
void WebView::stopLoading() {
    if (page_) page_->stopLoading();
}
void WebView::setPageZoom(double zoom) {
    // The zoom is stored in the page alone, so it needs one to hold it, and a page made after
    // `releasePage` starts at 1 again.
    ensurePage();
    if (page_) page_->setPageZoom(zoom);
}
double WebView::pageZoom() const {
    return page_ ? page_->pageZoom() : 1;
}
bool WebView::canGoBack() const {
    return page_ && page_->canGoBack();
}
bool WebView::canGoForward() const {
    return page_ && page_->canGoForward();
}
bool WebView::isLoading() const {
    return page_ && page_->isLoading();
}
std::string WebView::title() const {
    return page_ ? page_->title() : std::string();
}
std::string WebView::url() const {
    return page_ ? page_->url() : std::string();
}
std::string WebView::visibleText() const {
    return page_ ? page_->visibleText() : std::string();
}
bool WebView::isBusy() const {
    // A finished load can still be waiting for its snapshot, so both are checked.
    return page_ && (page_->isLoading() || page_->isRefreshing());
}

void WebView::layoutSubviews() {
    ui::View::layoutSubviews();
    if (!page_) return;
    auto size = bounds().size;
    int w = static_cast<int>(std::lround(size.width));
    int h = static_cast<int>(std::lround(size.height));
    // A new size brings its own snapshot once the page has it (`WebPage::resize`); one asked
    // here would show the old size.
    page_->resize(w, h);
}

void WebView::drawRect(_cairo* cr, ui::Rect) {
    if (!page_ || !page_->snapshot()) return;
    cairo_surface_t* surface = page_->snapshot();
    double w = cairo_image_surface_get_width(surface);
    double h = cairo_image_surface_get_height(surface);
    // Cairo reports a size of 0 for a surface that is not an image surface, so that is skipped as
    // well.
    if (w <= 0 || h <= 0) return;
    cairo_save(cr);
    auto b = bounds();
    cairo_rectangle(cr, b.origin.x, b.origin.y, b.size.width, b.size.height);
    // Keeps a snapshot larger than the view, as after shrinking it, from painting over its
    // neighbours.
    cairo_clip(cr);
    // One snapshot pixel to one screen pixel, never stretched to the view: a snapshot taken
    // before a resize shows at its own size until the next one arrives.
    cairo_translate(cr, b.origin.x, b.origin.y);
    // At scale 2 a snapshot 640 pixels wide covers 320 points. The translation comes first because
    // the origin is in points.
    cairo_scale(cr, 1 / page_->scale(), 1 / page_->scale());
    cairo_set_source_surface(cr, surface, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
}

void WebView::touchesEnded(const std::vector<ui::Touch*>& touches, const ui::Event& event) {
    if (page_ && !touches.empty()) {
        const ui::Touch& touch = *touches.front();
        ui::Point start = convertPointFrom(touch.startLocation, nullptr);
        ui::Point end = touch.locationInView(this);
        // Only the first touch counts, and only its two ends: a move of (6, 7) is about 9.2 points
        // and taps, while (6, 8) is exactly 10 and does not.
        if (std::hypot(end.x - start.x, end.y - start.y) < kTapSlop) page_->tap(end.x, end.y);
    }
    ui::View::touchesEnded(touches, event);
}

void WebView::touchesMoved(const std::vector<ui::Touch*>& touches, const ui::Event& event) {
    if (page_ && scrollEnabled_ && !touches.empty()) {
        const ui::Touch& touch = *touches.front();
        ui::Point now = touch.locationInView(this);
        ui::Point before = touch.previousLocationInView(this);
        // The scroll runs against the finger: moving up from y 200 to 180 gives a `dy` of 20.
        page_->scroll(before.x - now.x, before.y - now.y);
    }
    ui::View::touchesMoved(touches, event);
}

std::optional<std::string> WebView::dumpText() const {
    // Without a page this is an empty string, not an absent value.
    return visibleText();
}

}  // namespace platform::web
