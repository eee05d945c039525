/*
 * Keeps a pool of web pages with the article template loaded, so that an article can take one
 * instead of starting from nothing. refill starts the engine and prepares pages up to the target;
 * each loads the template, runs the page script and becomes ready. assignBodies then puts the
 * wanted bodies into ready pages, and take removes a page from the pool and hands it over. The
 * steps are joined by asynchronous callbacks, during which a page may be taken or dropped, so each
 * callback looks its page up in pages_ again. The key, made of width, scale and colours, decides
 * which pages fit.
 */
#include "app/controller/article/ArticleBodyPages.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

#include <nlohmann/json.hpp>

#include "app/context/AppContext.hpp"
#include "app/controller/article/ArticleDetailViewController.hpp"
#include "app/model/UIMode.hpp"
#include "app/store/SettingsManager.hpp"
#include "app/store/UserPreferences.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/web/WebEngine.hpp"

namespace app {

using platform::web::WebPage;

ArticleBodyPages& AppContext::articlePages() const {
    if (!articlePages_) articlePages_ = std::make_shared<ArticleBodyPages>(*store_);
    return *articlePages_;
}

// A lower count does not discard surplus pages, and a count of 0 merely stops further preparation;
// clear() is what empties the pool.
void ArticleBodyPages::keepReady(std::size_t count) {
    target_ = count;
    refill();
}

void ArticleBodyPages::clear() {
    target_ = 0;
    pages_.clear();
    wanted_.clear();
    processAnchor_.reset();
    // An engine start still on its way finds nothing to prepare; a reset loop may never run it.
    engineStarting_ = false;
}

float ArticleBodyPages::storedFontSize() const {
    return store_.preferences().articleDetailFontSize();
}

int ArticleBodyPages::prefilledPageHeight() {
    return static_cast<int>(ArticleDetailViewController::kInitialBodyHeight);
}

// The width is part of the key, so a caller of take must arrive at the same whole number or no
// prepared page will match.
int ArticleBodyPages::articleWidth() {
    const double width = platform::ui::Screen::main().bounds().width();
    return static_cast<int>(std::lround(width - 2 * ArticleDetailViewController::kTitleLabelLeftRightValue));
}

std::string ArticleBodyPages::keyFor(int width, double scale, const std::string& textColorHex,
                                     const std::string& bgColorHex) {
    return std::to_string(width) + "@" + std::to_string(scale) + " " + textColorHex + " " + bgColorHex;
}

std::string ArticleBodyPages::currentKey() const {
    auto mode = store_.preferences().uiMode();
    return keyFor(articleWidth(), platform::ui::Screen::main().scale(), mode->articleDetailTextContentColorHex(),
                  mode->articleDetailContentBgColorHex());
}

void ArticleBodyPages::refill() {
    // One engine start at a time is enough: its callback reads target_ when it runs, so a count
    // changed meanwhile is still respected.
    if (target_ == 0 || engineStarting_) return;
    engineStarting_ = true;
    platform::web::engine::startInBackground(guarded([this](bool started) {
        engineStarting_ = false;
        if (!started) {
            // A failed start ends the attempts until keepReady sets a target again.
            target_ = 0;
            return;
        }
        // Pages made for another theme, width or scale go first, so they do not count towards the
        // target. The loop below ends because prepare either adds a page or sets the target to 0.
        const std::string key = currentKey();
        std::erase_if(pages_, [&](const Prepared& prepared) { return prepared.key != key; });
        while (pages_.size() < target_) prepare();
    }));
}

void ArticleBodyPages::prepare() {
    // Article pages share one web process: starting one was most of a page's preparation.
    auto anchor = processAnchor_.lock();
    auto page = WebPage::create(articleWidth(), static_cast<int>(ArticleDetailViewController::kInitialBodyHeight),
                                platform::ui::Screen::main().scale(), anchor.get());
    // The anchor is held weakly. Once it has expired, the next page created takes over its role.
    if (page && !anchor) processAnchor_ = page;
    if (!page) {
        // Without this the loop in refill would never end, as no page was added.
        target_ = 0;
        return;
    }
    // Serves only as an identity to search pages_ with, and is not dereferenced, because the page
    // may be gone when a callback runs. Capturing the shared pointer instead would let the page's
    // own callbacks keep it alive.
    const WebPage* raw = page.get();
    platform::web::WebPageCallbacks callbacks;
    // The script's height reports are for the article page that takes this page.
    callbacks.shouldStartLoad = [](const platform::web::NavigationRequest& request) {
        return !ArticleDetailViewController::heightFromBridgeURL(request.url);
    };
    callbacks.didFinishLoad = guarded([this, raw] {
        auto it = std::find_if(pages_.begin(), pages_.end(), [&](const Prepared& p) { return p.page.get() == raw; });
        if (it == pages_.end()) return;
        // Set before the script runs, so that take can tell a page with a loaded template from one
        // still loading.
        it->loaded = true;
        it->page->evaluateJavaScript(ArticleDetailViewController::pageScript(),
                                     guarded([this, raw](std::optional<std::string> value) {
                                         if (value) {
                                             markReady(raw);
                                         } else {
                                             drop(raw);
                                         }
                                     }));
    });
    // A failure only removes the page. No replacement is requested here, so a template that keeps
    // failing does not cause an endless round of new pages.
    callbacks.didFailLoad = guarded([this, raw](const platform::Error&) { drop(raw); });
    page->setCallbacks(std::move(callbacks));
    auto mode = store_.preferences().uiMode();
    // The entry is added, and the callbacks are set, before loading starts, so that didFinishLoad
    // finds the page in the pool.
    pages_.push_back({page, currentKey(), false});
    page->loadHTMLString(ArticleDetailViewController::articleHTML("", mode->articleDetailTextContentColorHex(),
                                                                  mode->articleDetailContentBgColorHex()),
                         {});
}

// The pointer leads into the vector and is valid only until pages_ next gains or loses an entry.
ArticleBodyPages::Prepared* ArticleBodyPages::find(const WebPage* page) {
    auto it = std::find_if(pages_.begin(), pages_.end(), [&](const Prepared& p) { return p.page.get() == page; });
    return it == pages_.end() ? nullptr : &*it;
}

void ArticleBodyPages::markReady(const WebPage* page) {
    // The page may have left the pool by now. The wanted bodies are assigned either way, since a
    // newly ready page may be able to hold one.
    if (auto* prepared = find(page)) prepared->ready = true;
    assignBodies();
}

void ArticleBodyPages::drop(const WebPage* page) {
    // Nobody takes or fills it from now on.
    if (auto* prepared = find(page)) {
        // Both flags are needed: clearing ready keeps the page from assignBodies and from the
        // first two searches in take, while dropped keeps it from the last search, which looks for
        // pages that are not ready.
        prepared->ready = false;
        prepared->dropped = true;
    }
    // The page reports from inside its own engine call: it goes once that call has returned.
    platform::dispatchMain(guarded([this, page] {
        std::erase_if(pages_, [&](const Prepared& prepared) { return prepared.page.get() == page; });
    }));
}

void ArticleBodyPages::prefill(std::vector<std::string> bodies) {
    std::vector<std::string> wanted;
    for (auto& body : bodies) {
        // The order of the bodies is their priority, and those beyond the limit are ignored. Given
        // A, A and a B that contains an iframe, only the first A is kept.
        if (wanted.size() == kPagesKeptReady) break;
        if (!needsOwnDocument(body) && std::find(wanted.begin(), wanted.end(), body) == wanted.end())
            wanted.push_back(std::move(body));
    }
    wanted_ = std::move(wanted);
    assignBodies();
}

bool ArticleBodyPages::isWanted(const Prepared& prepared) const {
    // A body filled in at another font size counts as not wanted, so its page becomes free to be
    // filled again after the setting changes.
    return prepared.body && prepared.fontSize == storedFontSize() &&
           std::find(wanted_.begin(), wanted_.end(), *prepared.body) != wanted_.end();
}

// Each wanted body not yet in a page goes into a ready page that holds nothing wanted. A page
// whose body could run script is not given another one: it is replaced by a fresh page.
void ArticleBodyPages::assignBodies() {
    const std::string key = currentKey();
    bool retired = false;
    for (auto& prepared : pages_) {
        if (prepared.ready && !prepared.filling && prepared.body && canRunScript(*prepared.body) &&
            !isWanted(prepared)) {
            // drop only marks the page and erases it later, so this loop over pages_ stays valid.
            drop(prepared.page.get());
            retired = true;
        }
    }
    for (const auto& body : wanted_) {
        // A page still being filled counts as holding its body; otherwise the same body would go
        // into a second page.
        const bool held = std::any_of(pages_.begin(), pages_.end(), [&](const Prepared& p) {
            return p.key == key && p.body == body && p.fontSize == storedFontSize() && (p.ready || p.filling);
        });
        if (held) continue;
        auto free = std::find_if(pages_.begin(), pages_.end(), [&](const Prepared& p) {
            return p.ready && !p.filling && p.key == key && !isWanted(p);
        });
        // Whether a page is free does not depend on the body, so when none is found for this one
        // the remaining bodies have no chance either. finishFill and markReady call this method
        // again when a page becomes available.
        if (free == pages_.end()) break;
        fill(*free, body);
    }
    if (retired) replaceTaken();
}

void ArticleBodyPages::fill(Prepared& prepared, const std::string& body) {
    // Marked before the script is sent, so that assignBodies passes the page over. The height of 0
    // keeps take from treating the body as finished until it has been measured.
    prepared.filling = true;
    prepared.body = body;
    prepared.fontSize = storedFontSize();
    prepared.bodyHeight = 0;
    const WebPage* raw = prepared.page.get();
    prepared.page->evaluateJavaScript(
        bodyScript(body) + ArticleDetailViewController::fontSizeScript(prepared.fontSize),
        guarded([this, raw](std::optional<std::string> value) { finishFill(raw, value); }));
}

// The page is sized to the body, up to the prefilled height, so its next snapshot shows the
// body as the article page will; a page taken or gone meanwhile is no longer ours.
void ArticleBodyPages::finishFill(const WebPage* page, const std::optional<std::string>& value) {
    Prepared* prepared = find(page);
    if (!prepared || !prepared->filling) return;
    prepared->filling = false;
    // No value means that the script failed, and the state of the page's content is then unknown.
    if (!value) {
        drop(page);
        return;
    }
    if (auto height = ArticleDetailViewController::heightFromScriptValue(*value)) {
        // The full measured height is kept for the taker, while the page itself is capped. A
        // height of 320.4 resizes the page to 320, or to prefilledPageHeight() if that is smaller.
        prepared->bodyHeight = *height;
        prepared->page->resize(prepared->page->width(),
                               std::min(static_cast<int>(std::lround(*height)), prefilledPageHeight()));
    } else {
        prepared->body.reset();
    }
    assignBodies();
}

// Searches in three steps: a page that already shows this body, then another ready page, then one
// still being prepared. The page found leaves the pool and belongs to the caller. Only the first
// step returns a height, so in the other cases the caller has to put the body in itself.
ArticleBodyPages::Taken ArticleBodyPages::take(int width, const std::string& textColorHex,
                                               const std::string& bgColorHex, const std::string& body) {
    const std::string key = keyFor(width, platform::ui::Screen::main().scale(), textColorHex, bgColorHex);
    const float fontSize = storedFontSize();
    auto exact = std::find_if(pages_.begin(), pages_.end(), [&](const Prepared& p) {
        return p.ready && !p.filling && p.key == key && p.body == body && p.fontSize == fontSize && p.bodyHeight > 0;
    });
    if (exact != pages_.end()) {
        // Copied out before the erase, which invalidates the iterator.
        Taken taken{exact->page, exact->bodyHeight};
        pages_.erase(exact);
        return taken;
    }
    // Otherwise the page whose body is the least likely to be asked for: an empty one first,
    // then one holding a body no longer wanted, the last wanted one after that.
    auto rank = [&](const Prepared& p) {
        if (!p.body) return wanted_.size() + 2;
        if (!isWanted(p)) return wanted_.size() + 1;
        return static_cast<std::size_t>(std::find(wanted_.begin(), wanted_.end(), *p.body) - wanted_.begin());
    };
    auto best = pages_.end();
    for (auto it = pages_.begin(); it != pages_.end(); ++it) {
        // A page whose body could run script is not handed to another article, since what that
        // script did to the page would remain.
        if (!it->ready || it->key != key || (it->body && canRunScript(*it->body))) continue;
        if (best == pages_.end() || rank(*it) > rank(*best)) best = it;
    }
    if (best != pages_.end()) {
        // A body still on its way into this page is superseded: the taker's script runs after it.
        Taken taken{best->page, std::nullopt};
        pages_.erase(best);
        return taken;
    }
    // None is ready yet: the page furthest on, the template loaded before one still loading.
    for (bool loaded : {true, false}) {
        auto preparing = std::find_if(pages_.begin(), pages_.end(), [&](const Prepared& p) {
            return !p.ready && !p.dropped && p.loaded == loaded && p.key == key;
        });
        if (preparing == pages_.end()) continue;
        // The last two values tell the taker that the page is not ready and whether its template
        // is still loading: true and false for a loaded template, true and true otherwise.
        Taken taken{preparing->page, std::nullopt, true, !loaded};
        pages_.erase(preparing);
        return taken;
    }
    // Nothing fits, so a refill is requested for later calls, and the caller must cope with a
    // result that has no page.
    replaceTaken();
    return {};
}

void ArticleBodyPages::replaceTaken() {
    // Posted rather than called directly, so pages_ is not changed under the caller. After a drop
    // this also follows the erasure posted there, which lets the refill see the gap.
    if (target_ > 0) platform::dispatchMain(guarded([this] { refill(); }));
}

std::size_t ArticleBodyPages::readyCount() const {
    return static_cast<std::size_t>(std::count_if(pages_.begin(), pages_.end(), [](const Prepared& p) {
        return p.ready && !p.filling && !p.page->isRefreshing();
    }));
}

std::size_t ArticleBodyPages::prefilledCount(const std::string& body) const {
    const float fontSize = storedFontSize();
    return static_cast<std::size_t>(std::count_if(pages_.begin(), pages_.end(), [&](const Prepared& p) {
        // The same test as the exact match in take, except that the key is not compared.
        return p.ready && !p.filling && p.body == body && p.fontSize == fontSize && p.bodyHeight > 0;
    }));
}

// Bodies are inserted through innerHTML, which does not run script elements, so those with such
// tags are left out of prefilling. Case is ignored and the start of a tag is enough, so frameset
// is caught as well.
bool ArticleBodyPages::needsOwnDocument(const std::string& body) {
    std::string lower(body.size(), '\0');
    std::transform(body.begin(), body.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    static constexpr std::array<const char*, 5> kOwnDocumentTags = {"<script", "<iframe", "<frame", "<object",
                                                                    "<embed"};
    return std::any_of(kOwnDocumentTags.begin(), kOwnDocumentTags.end(),
                       [&](const char* tag) { return lower.find(tag) != std::string::npos; });
}

bool ArticleBodyPages::canRunScript(const std::string& body) {
    std::string lower(body.size(), '\0');
    std::transform(body.begin(), body.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower.find("javascript:") != std::string::npos) return true;
    // An attribute named on… with a value, inside a tag.
    for (std::size_t at = lower.find("on"); at != std::string::npos; at = lower.find("on", at + 2)) {
        // The "on" inside "button" follows a letter and is passed over; an attribute name comes
        // after a space or a slash.
        if (at == 0 || !(std::isspace(static_cast<unsigned char>(lower[at - 1])) || lower[at - 1] == '/')) continue;
        std::size_t end = at + 2;
        while (end < lower.size() && std::isalpha(static_cast<unsigned char>(lower[end]))) ++end;
        // The bare word "on" has no letters after it and so is no event attribute.
        if (end == at + 2) continue;
        while (end < lower.size() && std::isspace(static_cast<unsigned char>(lower[end]))) ++end;
        if (end == lower.size() || lower[end] != '=') continue;
        // The text counts as inside a tag when the nearest opening bracket before it is not yet
        // closed. An img tag with onerror=f() passes this test, whereas "once = 1" in the text
        // after a closed tag does not.
        const std::size_t open = lower.rfind('<', at);
        const std::size_t close = lower.rfind('>', at);
        if (open != std::string::npos && (close == std::string::npos || close < open)) return true;
    }
    return false;
}

// Bytes that are not valid UTF-8 become the replacement character; without that handler dump would
// throw on them.
std::string ArticleBodyPages::bodyScript(const std::string& body) {
    // A JSON string is a JavaScript string literal; with every non-ASCII character escaped,
    // line and paragraph separators in a body cannot end it either.
    const std::string literal =
        nlohmann::json(body + "<br />&nbsp;").dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
    // The function wrapper keeps its variable out of the page's globals, and a page without the
    // content element is left unchanged.
    return "(function () { var content = document.getElementById('article-text-view-content');"
           " if (content) content.innerHTML = " +
           literal + "; })();";
}

}  // namespace app
