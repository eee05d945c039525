/*
 * Shows web pages as a stack of windows and joins them to the host through a script bridge. The
 * first window is made on the first layout; a page that opens a new window gets another on top,
 * and only the topmost counts as active. When a page finishes loading, a script carrying that
 * window's token is run in it; the script turns window.open, window.close and tracked events into
 * frame addresses, which webViewShouldStartLoad catches and handleBridgeCommand checks and carries
 * out. The host hears of load progress and events through the delegate.
 */
#include "toolkits/promo/VNQWebView.hpp"

#include <array>
#include <random>

#include "platform/foundation/Json.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/foundation/Text.hpp"
#include "platform/ui/SystemIntents.hpp"
#include "toolkits/promo/VNQString.hpp"

namespace promo {

using platform::web::NavigationRequest;
using platform::web::WebView;

namespace {

// Must match the address that send builds in the script below, since handleBridgeCommand strips it
// to get at the command name.
constexpr const char* kBridgePrefix = "vnqpromowebview://";
// Stands in the script's catch block: MobileSDK.init throws where the page has no MobileSDK, the
// text put in place of this marker defines one, and init is then called again.
constexpr const char* kSdkMarker = "//INJECT_SDK_JS//";
constexpr const char* kTokenMarker = "%VNQ_TOKEN%";

// The page side of the bridge. `send` stamps the window's token on every bridge frame made
// in the top frame, ours and those a page's own interface appends; the token lives only in
// this closure, which frames of other sites cannot reach. Every part of a command is
// percent-encoded by the page so that the address survives the engine's URL parser (a raw
// "|" or ":" in the host part would make it no address at all); "%7C%7C" separates parts.
constexpr const char* kScriptTemplate = R"JS((function () {
    'use strict';
    var token = '%VNQ_TOKEN%';
    var SEP = '%7C%7C';
    var nativeAppend = Node.prototype.appendChild;
    var nativeInsert = Node.prototype.insertBefore;
    function stamp(node) {
        if (node && node.nodeName === 'IFRAME') {
            var src = node.getAttribute('src') || '';
            if (src.indexOf('vnqpromowebview:') === 0 && src.indexOf('#') < 0)
                node.setAttribute('src', src + '#' + token);
        }
        return node;
    }
    function send(path) {
        var frame = document.createElement('IFRAME');
        frame.setAttribute('src', 'vnqpromowebview://' + path);
        stamp(frame);
        frame.setAttribute('frameborder', '0');
        frame.style.width = '1px';
        frame.style.height = '1px';
        nativeAppend.call(document.body, frame);
        frame.parentNode.removeChild(frame);
    }
    if (!Node.prototype.appendChild.vnqStamped) {
        var append = function (node) { return nativeAppend.call(this, stamp(node)); };
        var insert = function (node, before) { return nativeInsert.call(this, stamp(node), before); };
        append.vnqStamped = true;
        Node.prototype.appendChild = append;
        Node.prototype.insertBefore = insert;
    }
    try {
        MobileSDK.init('iOS');
    } catch (e) {
        //INJECT_SDK_JS//
        MobileSDK.init('iOS');
    }
    window.open = function (url) {
        send('jswindowopenoverride' + SEP + encodeURIComponent(String(url)));
    };
    window.close = function () {
        send('jswindowcloseoverride');
    };
    window.vnqMakeHandler = function (anchor) {
        return function () {
            window.open(anchor.getAttribute('href'));
        };
    };
    window.vnqWebViewReadyInterval = setInterval(function () {
        if (document.readyState !== 'complete') return;
        var anchors = document.getElementsByTagName('a');
        for (var i = 0; i < anchors.length; ++i) {
            if (anchors[i].getAttribute('target') === '_blank') {
                anchors[i].removeAttribute('target');
                anchors[i].onclick = window.vnqMakeHandler(anchors[i]);
            }
        }
        clearInterval(window.vnqWebViewReadyInterval);
    }, 10);
})();)JS";

// The page-side event interface, defined when the page brings none of its own.
constexpr const char* kSdkScript = R"JS(window.MobileSDK = {
            initialized: false,
            parentOS: '',
            queue: [],
            trackEvent: function (name, data) {
                if (!this.initialized) {
                    this.queue.unshift({eventName: name, data: data || {}});
                    return;
                }
                if (this.parentOS === 'iOS') {
                    send('trackEvent' + SEP + encodeURIComponent(name) + SEP +
                         encodeURIComponent(JSON.stringify(data)));
                    return true;
                }
                if (this.parentOS === 'Android') {
                    try {
                        VNQAndroidJSInterface.trackEvent(name, JSON.stringify(data));
                    } catch (e) {}
                }
            },
            syncEvents: function () {
                if (!this.initialized) return;
                for (var i = this.queue.length - 1; i >= 0; --i) {
                    if (this.trackEvent(this.queue[i].eventName, this.queue[i].data) === true)
                        this.queue.splice(i, 1);
                }
            },
            injectUUID: function (uuid) {
                if (!this.initialized) return;
                var forms = document.getElementsByTagName('form');
                for (var f = 0; f < forms.length; ++f) {
                    var id = forms[f].id || '';
                    if (id.indexOf('login_form') < 0 && id.indexOf('reg_form') < 0) continue;
                    var inputs = forms[f].getElementsByTagName('input');
                    var found = null;
                    for (var i = 0; i < inputs.length && !found; ++i) {
                        var key = inputs[i].id || inputs[i].name || '';
                        if (key && key.toLowerCase() === 'app_uuid') found = inputs[i];
                    }
                    if (!found) {
                        found = document.createElement('input');
                        found.type = 'hidden';
                        found.id = 'app_uuid';
                        found.name = 'app_uuid';
                        forms[f].appendChild(found);
                    }
                    found.value = uuid;
                }
            },
            init: function (os) {
                this.initialized = true;
                this.parentOS = os;
                if (this.queue.length) this.syncEvents();
            }
        };)JS";

// Makes 32 hexadecimal digits: four draws of the random device, eight digits each, lowest four
// bits first, so a draw of 0x1234abcd adds "dcba4321".
std::string randomToken() {
    std::random_device device;
    constexpr char kHex[] = "0123456789abcdef";
    std::string token;
    for (int i = 0; i < 4; ++i) {
        auto word = device();
        for (int k = 0; k < 8; ++k, word >>= 4) token += kHex[word & 0xF];
    }
    return token;
}

// Keeps empty parts, and gives the whole text as one part when there is no separator, so the
// result is never empty and parts[0] may be read unchecked. Splitting "a%7C%7C" at "%7C%7C" gives
// "a" and "".
std::vector<std::string> splitAt(const std::string& text, const std::string& separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (auto at = text.find(separator); at != std::string::npos; at = text.find(separator, start)) {
        parts.push_back(text.substr(start, at - start));
        start = at + separator.size();
    }
    parts.push_back(text.substr(start));
    return parts;
}

// Event data is a JSON object or array; anything else (plain values, text that is not
// JSON, escapes that do not decode) is no data.
std::optional<platform::Json> eventData(const std::string& part) {
    // The escapes come off first, since the page encodes the JSON text as a whole.
    auto decoded = VNQString::decodedString(part);
    if (!decoded) return std::nullopt;
    auto parsed = platform::json::parse(*decoded);
    if (!parsed || !(parsed->is_object() || parsed->is_array())) return std::nullopt;
    return std::move(parsed).value();
}

}  // namespace

// Makes no window yet: newWebView calls shared_from_this, which does not work inside a
// constructor.
VNQWebView::VNQWebView(platform::ui::Rect frame) : platform::ui::View(frame) {}

VNQWebView::~VNQWebView() {
    // Dropped first so that closing the windows below reports nothing to the host.
    delegate_.reset();
    while (windows_.size() > 1) closeActiveWebView();
    // The first window may be held elsewhere, as windows() hands out shared pointers, so it is cut
    // off from this object here.
    if (!windows_.empty()) windows_.front().view->setDelegate({});
}

std::string VNQWebView::bridgeScript(const std::string& token) {
    std::string script = kScriptTemplate;
    // The marker lies inside the script's closure, which is what lets the inserted text use send
    // and SEP.
    platform::replaceAll(script, kSdkMarker, kSdkScript);
    platform::replaceAll(script, kTokenMarker, token);
    return script;
}

std::vector<std::shared_ptr<WebView>> VNQWebView::windows() const {
    std::vector<std::shared_ptr<WebView>> views;
    for (const auto& window : windows_) views.push_back(window.view);
    return views;
}

// The newest window is the active one; before the first layout there is none, and callers must
// allow for null.
std::shared_ptr<WebView> VNQWebView::activeWindow() const {
    return windows_.empty() ? nullptr : windows_.back().view;
}

// The result points into windows_, so it must not be used after a window is opened or closed.
const VNQWebView::Window* VNQWebView::windowFor(const WebView& view) const {
    for (const auto& window : windows_)
        if (window.view.get() == &view) return &window;
    return nullptr;
}

void VNQWebView::layoutSubviews() {
    platform::ui::View::layoutSubviews();
    makeFirstWindow();
}

void VNQWebView::makeFirstWindow() {
    if (isWebViewInitialized_) return;
    // Set before any work, so a layout set off by addSubview cannot make a second first window.
    isWebViewInitialized_ = true;
    auto first = newWebView();
    addSubview(first);
    // An address given to loadURL before the first layout was only remembered, and is loaded now.
    if (!webViewURL_.empty()) first->loadURL(webViewURL_);
}

void VNQWebView::setPagePool(std::weak_ptr<platform::web::WebPagePool> pool) {
    pagePool_ = std::move(pool);
    for (const auto& window : windows_) window.view->setPagePool(pagePool_);
}

void VNQWebView::setPageAppearance(const platform::ui::Color& background, const std::string& userStyleSheet) {
    pageBackground_ = background;
    userStyleSheet_ = userStyleSheet;
    for (const auto& window : windows_) applyPageSettings(*window.view);
}

void VNQWebView::applyPageSettings(WebView& window) const {
    window.setPagePool(pagePool_);
    // Without a chosen background the window keeps its own; the style sheet is set even when
    // empty.
    if (pageBackground_) window.setPageBackgroundColor(*pageBackground_);
    window.setUserStyleSheet(userStyleSheet_);
}

// Makes a window that fills this view, with its own token, and puts it on the stack, which makes
// it the active one at once. The caller still has to add it as a subview and load something. This
// object must be held by a shared pointer.
std::shared_ptr<WebView> VNQWebView::newWebView() {
    auto view = std::make_shared<WebView>(platform::ui::Rect{0, 0, bounds().width(), bounds().height()});
    applyPageSettings(*view);
    view->setAutoresizingMask(platform::ui::AutoresizingFlexibleWidth | platform::ui::AutoresizingFlexibleHeight);
    view->setDelegate(
        std::weak_ptr<platform::web::WebViewDelegate>(std::static_pointer_cast<VNQWebView>(shared_from_this())));
    windows_.push_back({view, randomToken()});
    return view;
}

// Takes the top window off the stack, after which the one below is active. Callers that must keep
// the first window check the count themselves.
void VNQWebView::closeActiveWebView() {
    if (windows_.empty()) return;
    // This copy keeps the window alive through the steps below, past pop_back.
    auto view = windows_.back().view;
    view->loadHTMLString("");
    view->stopLoading();
    view->setDelegate({});
    view->removeFromSuperview();
    windows_.pop_back();
}

void VNQWebView::openWindow(const std::string& url) {
    auto view = newWebView();
    // The window is already on the stack when its load starts, so webViewShouldStartLoad sees it
    // as the active one and lets it through.
    view->loadURL(url);
    addSubview(view);
}

// Loads into the topmost window, which need not be the first; with no window yet the address waits
// for makeFirstWindow.
void VNQWebView::loadURL(const std::string& url) {
    webViewURL_ = url;
    if (auto active = activeWindow()) active->loadURL(url);
}

// Closes the stacked windows and has the first release its page while the window itself stays, so
// a later loadURL still has a target.
void VNQWebView::releasePages() {
    while (windows_.size() > 1) closeActiveWebView();
    if (!windows_.empty()) windows_.front().view->releasePage();
    isLoading_ = false;
}

void VNQWebView::reload() {
    if (auto active = activeWindow()) active->reload();
}

void VNQWebView::goBack() {
    auto active = activeWindow();
    if (!active) return;
    // History inside the window comes first; only at its start is a stacked window closed to show
    // the one below. The first window is never closed this way.
    if (active->canGoBack()) {
        active->goBack();
    } else if (windows_.size() > 1) {
        closeActiveWebView();
    }
}

void VNQWebView::goForward() {
    auto active = activeWindow();
    if (active && active->canGoForward()) active->goForward();
}

bool VNQWebView::canGoBack() const {
    auto active = activeWindow();
    // Has to match goBack: a stacked window without history can still go back by closing.
    return (active && active->canGoBack()) || windows_.size() > 1;
}

bool VNQWebView::canGoForward() const {
    auto active = activeWindow();
    return active && active->canGoForward();
}

std::string VNQWebView::currentURL() const {
    auto active = activeWindow();
    return active ? active->url() : std::string();
}

void VNQWebView::stringByEvaluatingJavaScriptFromString(const std::string& script,
                                                        std::function<void(std::optional<std::string>)> completion) {
    if (auto active = activeWindow()) {
        active->evaluateJavaScript(script, std::move(completion));
    } else if (completion) {
        completion(std::nullopt);
    }
}

// Decides on each load a window asks for. Bridge addresses are commands and never load, so they
// are tested first; new-window requests never load in the asking window; what remains loads only
// in the topmost window, so covered windows cannot move to another page.
bool VNQWebView::webViewShouldStartLoad(WebView& window, const NavigationRequest& request) {
    const bool fromActive = &window == activeWindow().get();
    if (request.url.rfind(kBridgeScheme, 0) == 0) {
        handleBridgeCommand(window, request.url);
        return false;
    }
    // A new-window request the script did not turn into a command (a "_blank" link tapped
    // before the page was complete, a form aimed at a new window) opens a stacked window.
    if (request.newWindow) {
        if (fromActive && platform::ui::SystemIntents::isBrowserURL(request.url)) openWindow(request.url);
        return false;
    }
    return fromActive;
}

void VNQWebView::handleBridgeCommand(WebView& window, const std::string& url) {
    const Window* sender = windowFor(window);
    // windows_ cannot be empty once a sender was found, so back() is valid.
    if (!sender || sender != &windows_.back()) return;
    const std::string stamp = "#" + sender->token;
    if (url.size() < stamp.size() || url.compare(url.size() - stamp.size(), stamp.size(), stamp) != 0) return;

    std::string command = url.substr(0, url.size() - stamp.size());
    platform::replaceAll(command, kBridgePrefix, "");
    const auto parts = splitAt(command, VNQString::encodedString("||"));
    if (parts[0] == "jswindowopenoverride") {
        if (parts.size() < 2) return;
        auto target = VNQString::decodedString(parts[1]);
        // Opening destroys no window, so unlike closing it need not wait. The stack has changed
        // afterwards, so sender must not be used again.
        if (target && platform::ui::SystemIntents::isBrowserURL(*target)) openWindow(*target);
    } else if (parts[0] == "jswindowcloseoverride") {
        later([](VNQWebView& v) {
            // Counted when it runs, not when asked: of two close commands queued with two windows
            // open, the second finds one window and leaves it.
            if (v.windows_.size() > 1) v.closeActiveWebView();
        });
    } else if (parts[0] == "trackEvent") {
        if (parts.size() < 2) return;
        // A name that does not decode is passed on as none; the event is not dropped.
        auto name = VNQString::decodedString(parts[1]);
        auto data = parts.size() >= 3 ? eventData(parts[2]) : std::nullopt;
        // The pointer is to a local value, so the delegate must copy what it wants to keep after
        // the call.
        dispatchEvent(name, data ? &*data : nullptr);
    }
}

void VNQWebView::later(std::function<void(VNQWebView&)> change) {
    // The engine is asking from inside the closing window's own callback: it is destroyed
    // only after that has returned.
    std::weak_ptr<VNQWebView> weak = std::static_pointer_cast<VNQWebView>(shared_from_this());
    // If this view is gone before the main queue gets to it, the change is dropped.
    platform::dispatchMain([weak, change = std::move(change)] {
        if (auto self = weak.lock()) change(*self);
    });
}

void VNQWebView::dispatchEvent(const std::optional<std::string>& name, const nlohmann::json* data) {
    if (auto d = delegate()) d->webViewDidFireEventWithData(*this, name, data);
}

void VNQWebView::webViewDidStartLoad(WebView&) {
    // One flag serves the whole stack, so it follows the latest load event from whichever window.
    isLoading_ = true;
    if (auto d = delegate()) d->webViewDidStartLoad(*this);
}

void VNQWebView::webViewDidFinishLoad(WebView& window) {
    isLoading_ = false;
    // Run after each load because a new document starts without the script; until then the page
    // has no token to stamp on its frames. A window no longer on the stack gets no script.
    if (const Window* finished = windowFor(window)) window.evaluateJavaScript(bridgeScript(finished->token));
    if (auto d = delegate()) d->webViewDidFinishLoad(*this);
}

void VNQWebView::webViewDidUpdateSnapshot(WebView& window) {
    // Covered windows may update too, but the host is told only about the one on top.
    if (&window != activeWindow().get()) return;
    if (auto d = delegate()) d->webViewDidUpdateSnapshot(*this);
}

void VNQWebView::webViewDidFailLoad(WebView&, const platform::Error& error) {
    // Cleared before the delegate is called, so that a load the host starts from there does not
    // have its loading state overwritten.
    isLoading_ = false;
    if (auto d = delegate()) d->webViewDidFailLoadWithError(*this, error);
}

}  // namespace promo
