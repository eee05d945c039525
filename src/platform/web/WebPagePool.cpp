#include "platform/web/WebPagePool.hpp"

#include <algorithm>

#include "platform/foundation/RunLoop.hpp"
#include "platform/web/WebEngine.hpp"

namespace platform::web {

namespace {
// A waiting page is this many points a side: it holds no drawing buffers to speak of, and its
// taker gives it the size it shows at.
constexpr int kWaitingPageSide = 1;
}  // namespace

WebPagePool::WebPagePool(double scale) : scale_(scale), alive_(std::make_shared<WebPagePool*>(this)) {}

WebPagePool::~WebPagePool() = default;

const char* WebPagePool::warmUpDocument() {
    return "<!DOCTYPE html><html><head><meta charset='utf-8'></head><body style='visibility:hidden'>"
           "<p style=\"font-family:'Open Sans'\">.</p><p style='font-family:sans-serif'>.</p></body></html>";
}

void WebPagePool::keepReady(std::size_t count) {
    target_ = count;
    refill();
}

void WebPagePool::clear() {
    target_ = 0;
    pages_.clear();
}

void WebPagePool::refill() {
    if (target_ == 0 || engineStarting_) return;
    engineStarting_ = true;
    std::weak_ptr<WebPagePool*> alive = alive_;
    engine::startInBackground([alive](bool started) {
        auto pool = alive.lock();
        if (!pool) return;
        WebPagePool& self = **pool;
        self.engineStarting_ = false;
        if (!started) {
            self.target_ = 0;
            return;
        }
        while (self.pages_.size() < self.target_) self.prepare();
    });
}

void WebPagePool::prepare() {
    auto page = WebPage::create(kWaitingPageSide, kWaitingPageSide, scale_);
    if (!page) {
        target_ = 0;
        return;
    }
    const WebPage* raw = page.get();
    WebPageCallbacks callbacks;
    // The pool's pages are the pool's until taken: their callbacks are replaced then.
    callbacks.didFinishLoad = [this, raw] { markReady(raw); };
    callbacks.didFailLoad = [this, raw](const platform::Error&) { drop(raw); };
    page->setCallbacks(std::move(callbacks));
    pages_.push_back({page, false});
    page->loadHTMLString(warmUpDocument(), {});
}

void WebPagePool::markReady(const WebPage* page) {
    auto it = std::find_if(pages_.begin(), pages_.end(), [&](const Prepared& p) { return p.page.get() == page; });
    if (it != pages_.end()) it->ready = true;
}

void WebPagePool::drop(const WebPage* page) {
    // The page reports from inside its own engine call: it goes once that call has returned,
    // and another is prepared in its place.
    std::weak_ptr<WebPagePool*> alive = alive_;
    platform::dispatchMain([alive, page] {
        auto pool = alive.lock();
        if (!pool) return;
        WebPagePool& self = **pool;
        std::erase_if(self.pages_, [&](const Prepared& prepared) { return prepared.page.get() == page; });
        self.refill();
    });
}

std::shared_ptr<WebPage> WebPagePool::take() {
    // A page still loading its empty document would report that load's end to its taker.
    auto it = std::find_if(pages_.begin(), pages_.end(), [](const Prepared& p) { return p.ready; });
    if (it == pages_.end()) return nullptr;
    auto page = std::move(it->page);
    pages_.erase(it);
    page->setCallbacks({});
    return page;
}

void WebPagePool::replaceTaken() {
    if (target_ == 0) return;
    std::weak_ptr<WebPagePool*> alive = alive_;
    platform::dispatchMain([alive] {
        if (auto pool = alive.lock()) (*pool)->refill();
    });
}

std::size_t WebPagePool::readyCount() const {
    return static_cast<std::size_t>(std::count_if(
        pages_.begin(), pages_.end(), [](const Prepared& p) { return p.ready && !p.page->isRefreshing(); }));
}

}  // namespace platform::web
