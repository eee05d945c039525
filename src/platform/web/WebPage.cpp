#include "platform/web/WebPage.hpp"

#include <cairo.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/web/WebContext.hpp"
#include "platform/web/WebEngine.hpp"

namespace platform::web {

struct WebPage::Impl {
    GtkWidget* window = nullptr;
    WebKitWebView* view = nullptr;
    GCancellable* cancellable = nullptr;
    WebPage* owner = nullptr;
};

namespace {

// How often, and how far apart, a snapshot smaller than the view is asked again.
constexpr int kSnapshotRetries = 60;
constexpr guint kSnapshotRetryMs = 30;
// How far apart snapshots of what has arrived are taken while a load runs.
constexpr guint kProgressSnapshotMs = 250;

constexpr const char* kVisibleTextScript = "(document.body ? document.body.innerText : '').trim()";

// What an asynchronous engine call carries back: the page, if it still exists, and what to
// tell the caller when it does not.
struct Pending {
    std::weak_ptr<WebPage::Impl> impl;
    std::function<void(WebPage&, GAsyncResult*)> done;
    std::function<void()> abandoned;
};

void finishPending(GObject*, GAsyncResult* result, gpointer data) {
    std::unique_ptr<Pending> pending(static_cast<Pending*>(data));
    auto impl = pending->impl.lock();
    if (impl && impl->owner) {
        pending->done(*impl->owner, result);
    } else if (pending->abandoned) {
        pending->abandoned();
    }
}

// A snapshot asked again later, if the page still exists then.
struct SnapshotRetry {
    std::weak_ptr<WebPage::Impl> impl;
    int retriesLeft;
};

Pending* pending(const std::shared_ptr<WebPage::Impl>& impl, std::function<void(WebPage&, GAsyncResult*)> done,
                 std::function<void()> abandoned = {}) {
    return new Pending{impl, std::move(done), std::move(abandoned)};
}

NavigationType navigationType(WebKitNavigationType type) {
    switch (type) {
        case WEBKIT_NAVIGATION_TYPE_LINK_CLICKED:
            return NavigationType::LinkClicked;
        case WEBKIT_NAVIGATION_TYPE_FORM_SUBMITTED:
            return NavigationType::FormSubmitted;
        case WEBKIT_NAVIGATION_TYPE_BACK_FORWARD:
            return NavigationType::BackForward;
        case WEBKIT_NAVIGATION_TYPE_RELOAD:
            return NavigationType::Reload;
        case WEBKIT_NAVIGATION_TYPE_FORM_RESUBMITTED:
            return NavigationType::FormResubmitted;
        default:
            return NavigationType::Other;
    }
}

std::optional<std::string> scriptValue(WebKitWebView* view, GAsyncResult* result) {
    GError* error = nullptr;
    JSCValue* value = webkit_web_view_evaluate_javascript_finish(view, result, &error);
    if (!value) {
        if (error) g_error_free(error);
        return std::nullopt;
    }
    std::string text;
    if (!jsc_value_is_undefined(value) && !jsc_value_is_null(value)) {
        char* s = jsc_value_to_string(value);
        if (s) text = s;
        g_free(s);
    }
    g_object_unref(value);
    return text;
}

}  // namespace

struct PageSignals {
    static void loadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
        auto* page = static_cast<WebPage*>(data);
        if (event == WEBKIT_LOAD_STARTED) {
            page->loadFailed_ = false;
            if (page->callbacks_.didStartLoad) page->callbacks_.didStartLoad();
        } else if (event == WEBKIT_LOAD_COMMITTED) {
            page->drawWhileLoading();
        } else if (event == WEBKIT_LOAD_FINISHED) {
            page->finishLoad();
        }
    }

    static gboolean loadFailed(WebKitWebView*, WebKitLoadEvent, gchar* failingURI, GError* error, gpointer data) {
        auto* page = static_cast<WebPage*>(data);
        // A load replaced by another one is cancelled, not failed; FINISHED follows either way.
        bool cancelled = error && g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED);
        bool interrupted = error && g_error_matches(error, WEBKIT_POLICY_ERROR,
                                                    WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE);
        if (cancelled || interrupted) return FALSE;
        page->loadFailed_ = true;
        if (page->callbacks_.didFailLoad) {
            platform::Error failure{kWebErrorDomain, kErrorLoadFailed, "load failed"};
            if (error) {
                if (error->message) failure.description = error->message;
                failure.userInfo =
                    nlohmann::json{{"engineDomain", g_quark_to_string(error->domain)}, {"engineCode", error->code}};
            }
            // The page keeps the address it showed before; its owner names the one that failed.
            if (failingURI) failure.userInfo["failingURL"] = failingURI;
            page->callbacks_.didFailLoad(failure);
        }
        // Handled: the engine's own error page would show the user its raw message (a host
        // name that did not resolve); the page's owner says what went wrong in plain words.
        return TRUE;
    }

    // A web process that ends (a crash, a lost display, memory pressure) finishes no load:
    // without this the page stayed blank and its owner never said that it failed.
    static void processTerminated(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer data) {
        auto* page = static_cast<WebPage*>(data);
        page->loadFailed_ = true;
        page->loadOutstanding_ = false;
        if (page->callbacks_.didFailLoad)
            page->callbacks_.didFailLoad({kWebErrorDomain, kErrorProcessEnded, "the web process ended"});
    }

    static gboolean decidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                 gpointer data) {
        auto* page = static_cast<WebPage*>(data);
        if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
        auto* navigation = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
        WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(navigation);
        WebKitURIRequest* request = webkit_navigation_action_get_request(action);
        NavigationRequest r;
        const char* uri = webkit_uri_request_get_uri(request);
        r.url = uri ? uri : "";
        r.type = navigationType(webkit_navigation_action_get_navigation_type(action));
        r.newWindow = type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION;
        bool allow = !page->callbacks_.shouldStartLoad || page->callbacks_.shouldStartLoad(r);
        // A page never opens windows of its own: a new-window request that is allowed loads
        // in this page.
        if (allow && r.newWindow) {
            webkit_policy_decision_ignore(decision);
            page->loadURL(r.url);
            return TRUE;
        }
        if (allow) {
            webkit_policy_decision_use(decision);
        } else {
            webkit_policy_decision_ignore(decision);
        }
        return TRUE;
    }

    static GtkWidget* create(WebKitWebView*, WebKitNavigationAction*, gpointer) { return nullptr; }

    // The toolkit gives the view its new size on a later turn of its loop; a snapshot asked
    // before that shows the old size, so a fresh one is asked once the size has arrived.
    static void sizeAllocated(GtkWidget*, GdkRectangle*, gpointer data) {
        auto* page = static_cast<WebPage*>(data);
        if (!page->sizePending_) return;
        page->sizePending_ = false;
        page->refresh();
    }
};

std::shared_ptr<WebPage> WebPage::create(int width, int height, double scale, const WebPage* sharingProcessWith) {
    if (!engine::start()) return nullptr;
    std::shared_ptr<WebPage> page(new WebPage());
    page->impl_ = std::make_shared<Impl>();
    auto& impl = *page->impl_;
    impl.owner = page.get();
    impl.cancellable = g_cancellable_new();
    impl.window = gtk_offscreen_window_new();
    impl.view = WEBKIT_WEB_VIEW(sharingProcessWith && sharingProcessWith->impl_
                                    ? webkit_web_view_new_with_related_view(sharingProcessWith->impl_->view)
                                    : webkit_web_view_new_with_context(engine::context()));
    WebKitSettings* settings = webkit_web_view_get_settings(impl.view);
    webkit_settings_set_enable_developer_extras(settings, FALSE);
    webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
    gtk_container_add(GTK_CONTAINER(impl.window), GTK_WIDGET(impl.view));
    g_signal_connect(impl.view, "load-changed", G_CALLBACK(PageSignals::loadChanged), page.get());
    g_signal_connect(impl.view, "load-failed", G_CALLBACK(PageSignals::loadFailed), page.get());
    g_signal_connect(impl.view, "web-process-terminated", G_CALLBACK(PageSignals::processTerminated), page.get());
    g_signal_connect(impl.view, "decide-policy", G_CALLBACK(PageSignals::decidePolicy), page.get());
    g_signal_connect(impl.view, "create", G_CALLBACK(PageSignals::create), page.get());
    g_signal_connect(impl.view, "size-allocate", G_CALLBACK(PageSignals::sizeAllocated), page.get());
    page->scale_ = std::isfinite(scale) && scale >= 1 ? scale : 1;
    // Zoomed by the scale, the page keeps its layout in points in a window of pixels.
    webkit_web_view_set_zoom_level(impl.view, page->scale_);
    page->resize(width, height);
    gtk_widget_show_all(impl.window);
    return page;
}

WebPage::~WebPage() {
    if (!impl_) return;
    impl_->owner = nullptr;
    g_cancellable_cancel(impl_->cancellable);
    g_signal_handlers_disconnect_by_data(impl_->view, this);
    webkit_web_view_stop_loading(impl_->view);
    gtk_widget_destroy(impl_->window);
    g_object_unref(impl_->cancellable);
    if (snapshot_) cairo_surface_destroy(snapshot_);
}

void WebPage::setCallbacks(WebPageCallbacks callbacks) {
    callbacks_ = std::move(callbacks);
}

void WebPage::finishLoad() {
    loadOutstanding_ = false;
    refresh();
    // A failed load has been reported as such; it does not also finish.
    if (!loadFailed_ && callbacks_.didFinishLoad) callbacks_.didFinishLoad();
}

// A page whose server sends it slowly (or whose pictures are slow) is drawn as it arrives
// rather than only once the whole load has finished: a snapshot is taken every little while
// from the moment its content starts arriving until the load ends. A load that ends within
// the first interval takes no extra snapshot.
void WebPage::drawWhileLoading() {
    if (progressScheduled_) return;
    progressScheduled_ = true;
    g_timeout_add_full(
        G_PRIORITY_DEFAULT, kProgressSnapshotMs,
        [](gpointer data) -> gboolean {
            auto impl = static_cast<std::weak_ptr<Impl>*>(data)->lock();
            if (!impl || !impl->owner) return G_SOURCE_REMOVE;
            WebPage& page = *impl->owner;
            page.progressScheduled_ = false;
            if (!page.isLoading()) return G_SOURCE_REMOVE;
            if (!page.isRefreshing()) page.refresh();
            page.drawWhileLoading();
            return G_SOURCE_REMOVE;
        },
        new std::weak_ptr<Impl>(impl_), [](gpointer data) { delete static_cast<std::weak_ptr<Impl>*>(data); });
}

void WebPage::setBackgroundColor(const ui::Color& color) {
    const GdkRGBA rgba{color.r, color.g, color.b, color.a};
    webkit_web_view_set_background_color(impl_->view, &rgba);
}

void WebPage::setUserStyleSheet(const std::string& css) {
    WebKitUserContentManager* manager = webkit_web_view_get_user_content_manager(impl_->view);
    webkit_user_content_manager_remove_all_style_sheets(manager);
    if (css.empty()) return;
    WebKitUserStyleSheet* sheet = webkit_user_style_sheet_new(css.c_str(), WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                                              WEBKIT_USER_STYLE_LEVEL_USER, nullptr, nullptr);
    webkit_user_content_manager_add_style_sheet(manager, sheet);
    webkit_user_style_sheet_unref(sheet);
}

void WebPage::loadHTMLString(const std::string& html, const std::string& baseURL) {
    loadOutstanding_ = true;
    webkit_web_view_load_html(impl_->view, html.c_str(), baseURL.empty() ? nullptr : baseURL.c_str());
}

void WebPage::loadURL(const std::string& url) {
    loadOutstanding_ = true;
    webkit_web_view_load_uri(impl_->view, url.c_str());
}

void WebPage::goBack() {
    if (!canGoBack()) return;
    webkit_web_view_go_back(impl_->view);
}

void WebPage::goForward() {
    if (!canGoForward()) return;
    webkit_web_view_go_forward(impl_->view);
}

void WebPage::reload() {
    webkit_web_view_reload(impl_->view);
}

void WebPage::stopLoading() {
    webkit_web_view_stop_loading(impl_->view);
}
void WebPage::endWebProcess() {
    webkit_web_view_terminate_web_process(impl_->view);
}
bool WebPage::canGoBack() const {
    return webkit_web_view_can_go_back(impl_->view);
}
bool WebPage::canGoForward() const {
    return webkit_web_view_can_go_forward(impl_->view);
}
bool WebPage::isLoading() const {
    return loadOutstanding_ || webkit_web_view_is_loading(impl_->view);
}

std::string WebPage::title() const {
    const char* t = webkit_web_view_get_title(impl_->view);
    return t ? t : "";
}

std::string WebPage::url() const {
    const char* u = webkit_web_view_get_uri(impl_->view);
    return u ? u : "";
}

void WebPage::evaluateJavaScript(const std::string& script,
                                 std::function<void(std::optional<std::string>)> completion) {
    auto* p = pending(
        impl_,
        [completion](WebPage& page, GAsyncResult* result) {
            auto value = scriptValue(page.impl_->view, result);
            // The caller hears first: what it does with the value (a new size) is then in the
            // snapshot that follows, instead of a snapshot of the old size thrown away. The
            // page may be gone once it has heard.
            std::shared_ptr<Impl> impl = page.impl_;
            const unsigned asked = page.refreshesAsked_;
            if (completion) completion(std::move(value));
            if (impl->owner && impl->owner->refreshesAsked_ == asked) impl->owner->refresh();
        },
        [completion] {
            if (completion) completion(std::nullopt);
        });
    webkit_web_view_evaluate_javascript(impl_->view, script.c_str(), -1, nullptr, nullptr, impl_->cancellable,
                                        finishPending, p);
}

void WebPage::readVisibleText() {
    auto* p = pending(impl_, [](WebPage& page, GAsyncResult* result) {
        if (auto text = scriptValue(page.impl_->view, result)) page.arrivingText_ = *text;
        page.finishRefresh();
    });
    webkit_web_view_evaluate_javascript(impl_->view, kVisibleTextScript, -1, nullptr, nullptr, impl_->cancellable,
                                        finishPending, p);
}

// The text is told together with the snapshot that shows it, so what a dump reads is on the
// screen too.
void WebPage::finishRefresh() {
    if (--refreshesPending_ > 0) return;
    visibleText_ = arrivingText_;
    if (callbacks_.didUpdateSnapshot) callbacks_.didUpdateSnapshot();
}

void WebPage::refresh() {
    ++refreshesAsked_;
    refreshesPending_ += 2;
    readVisibleText();
    requestSnapshot(kSnapshotRetries);
}

// The view can have its new size before the web process has laid the page out at it; a
// snapshot taken in between is the old, smaller picture. It is asked again, a little later,
// until it covers the view, and only then told: a bounded number of times, so a view the
// toolkit never grows still gets its snapshot.
void WebPage::requestSnapshot(int retriesLeft) {
    const int askedWidth = pixelWidth();
    const int askedHeight = pixelHeight();
    auto* p = pending(impl_, [retriesLeft, askedWidth, askedHeight](WebPage& page, GAsyncResult* result) {
        GError* error = nullptr;
        cairo_surface_t* surface = webkit_web_view_get_snapshot_finish(page.impl_->view, result, &error);
        if (error) g_error_free(error);
        // A page resized since this was asked has asked for a snapshot of its new size already;
        // this one is not asked again.
        const bool resizedSince = askedWidth != page.pixelWidth() || askedHeight != page.pixelHeight();
        bool stale = !resizedSince && surface &&
                     (cairo_image_surface_get_width(surface) < askedWidth ||
                      cairo_image_surface_get_height(surface) < askedHeight);
        if (surface) {
            if (page.snapshot_) cairo_surface_destroy(page.snapshot_);
            page.snapshot_ = surface;
        }
        if (stale && retriesLeft > 0) {
            g_timeout_add_full(
                G_PRIORITY_DEFAULT, kSnapshotRetryMs,
                [](gpointer data) -> gboolean {
                    const auto& retry = *static_cast<SnapshotRetry*>(data);
                    auto impl = retry.impl.lock();
                    if (impl && impl->owner) impl->owner->requestSnapshot(retry.retriesLeft);
                    return G_SOURCE_REMOVE;
                },
                new SnapshotRetry{page.impl_, retriesLeft - 1},
                [](gpointer data) { delete static_cast<SnapshotRetry*>(data); });
            return;
        }
        page.finishRefresh();
    });
    webkit_web_view_get_snapshot(impl_->view, WEBKIT_SNAPSHOT_REGION_VISIBLE, WEBKIT_SNAPSHOT_OPTIONS_NONE,
                                 impl_->cancellable, finishPending, p);
}

void WebPage::resize(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    sizePending_ = true;
    gtk_widget_set_size_request(GTK_WIDGET(impl_->view), pixelWidth(), pixelHeight());
    gtk_window_resize(GTK_WINDOW(impl_->window), pixelWidth(), pixelHeight());
    // The offscreen window allocates its new size now rather than on a later turn of the
    // toolkit's loop, so the size is on its way to the web process before any snapshot that
    // follows is asked for (and the size-allocate handler asks for that snapshot).
    gtk_container_check_resize(GTK_CONTAINER(impl_->window));
}

void WebPage::setPageZoom(double zoom) {
    if (!std::isfinite(zoom) || zoom <= 0 || zoom == pageZoom_) return;
    pageZoom_ = zoom;
    webkit_web_view_set_zoom_level(impl_->view, scale_ * pageZoom_);
    refresh();
}

void WebPage::tap(double x, double y) {
    // The click is delivered inside the page at the element under the point, so a link
    // tapped this way navigates as a clicked link, as a finger's tap would.
    std::string px = std::to_string(x / pageZoom_);
    std::string py = std::to_string(y / pageZoom_);
    std::string script = "(function(){var e=document.elementFromPoint(" + px + "," + py +
                         ");if(!e)return;var o={bubbles:true,cancelable:true,view:window,clientX:" + px +
                         ",clientY:" + py +
                         "};['mousedown','mouseup','click'].forEach(function(t){"
                         "e.dispatchEvent(new MouseEvent(t,o));});})()";
    evaluateJavaScript(script);
}

void WebPage::scroll(double dx, double dy) {
    evaluateJavaScript("window.scrollBy(" + std::to_string(dx / pageZoom_) + "," + std::to_string(dy / pageZoom_) +
                       ")");
}

}  // namespace platform::web
