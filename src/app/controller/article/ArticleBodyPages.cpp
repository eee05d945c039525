#include "app/controller/article/ArticleBodyPages.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

#include <nlohmann/json.hpp>

#include "app/controller/article/ArticleDetailViewController.hpp"
#include "app/controller/base/BaseViewController.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/web/WebEngine.hpp"

namespace app {

using platform::web::WebPage;

ArticleBodyPages& ArticleBodyPages::shared() {
    static ArticleBodyPages pages;
    return pages;
}

void ArticleBodyPages::keepReady(std::size_t count) {
    target_ = count;
    refill();
}

void ArticleBodyPages::clear() {
    target_ = 0;
    pages_.clear();
    // An engine start still on its way finds nothing to prepare; a reset loop may never run it.
    engineStarting_ = false;
}

int ArticleBodyPages::articleWidth() {
    const double width = platform::ui::Screen::main().bounds().width();
    return static_cast<int>(std::lround(width - 2 * ArticleDetailViewController::kTitleLabelLeftRightValue));
}

std::string ArticleBodyPages::keyFor(int width, double scale, const std::string& textColorHex,
                                     const std::string& bgColorHex) {
    return std::to_string(width) + "@" + std::to_string(scale) + " " + textColorHex + " " + bgColorHex;
}

std::string ArticleBodyPages::currentKey() const {
    auto mode = BaseViewController::currentMode();
    return keyFor(articleWidth(), platform::ui::Screen::main().scale(), mode->articleDetailTextContentColorHex(),
                  mode->articleDetailContentBgColorHex());
}

void ArticleBodyPages::refill() {
    if (target_ == 0 || engineStarting_) return;
    engineStarting_ = true;
    platform::web::engine::startInBackground([this](bool started) {
        engineStarting_ = false;
        if (!started) {
            target_ = 0;
            return;
        }
        const std::string key = currentKey();
        std::erase_if(pages_, [&](const Prepared& prepared) { return prepared.key != key; });
        while (pages_.size() < target_) prepare();
    });
}

void ArticleBodyPages::prepare() {
    auto page = WebPage::create(articleWidth(), static_cast<int>(ArticleDetailViewController::kInitialBodyHeight),
                                platform::ui::Screen::main().scale());
    if (!page) {
        target_ = 0;
        return;
    }
    const WebPage* raw = page.get();
    platform::web::WebPageCallbacks callbacks;
    // The script's height reports are for the article page that takes this page.
    callbacks.shouldStartLoad = [](const platform::web::NavigationRequest& request) {
        return !ArticleDetailViewController::heightFromBridgeURL(request.url);
    };
    callbacks.didFinishLoad = [this, raw] {
        auto it = std::find_if(pages_.begin(), pages_.end(), [&](const Prepared& p) { return p.page.get() == raw; });
        if (it == pages_.end()) return;
        it->page->evaluateJavaScript(ArticleDetailViewController::pageScript(),
                                     [this, raw](std::optional<std::string> value) {
                                         if (value) {
                                             markReady(raw);
                                         } else {
                                             drop(raw);
                                         }
                                     });
    };
    callbacks.didFailLoad = [this, raw](const platform::Error&) { drop(raw); };
    page->setCallbacks(std::move(callbacks));
    auto mode = BaseViewController::currentMode();
    pages_.push_back({page, currentKey(), false});
    page->loadHTMLString(ArticleDetailViewController::articleHTML("", mode->articleDetailTextContentColorHex(),
                                                                  mode->articleDetailContentBgColorHex()),
                         {});
}

void ArticleBodyPages::markReady(const WebPage* page) {
    for (auto& prepared : pages_)
        if (prepared.page.get() == page) prepared.ready = true;
}

void ArticleBodyPages::drop(const WebPage* page) {
    // The page reports from inside its own engine call: it goes once that call has returned.
    platform::dispatchMain(
        [this, page] { std::erase_if(pages_, [&](const Prepared& prepared) { return prepared.page.get() == page; }); });
}

std::shared_ptr<WebPage> ArticleBodyPages::take(int width, const std::string& textColorHex,
                                                const std::string& bgColorHex) {
    const std::string key = keyFor(width, platform::ui::Screen::main().scale(), textColorHex, bgColorHex);
    std::shared_ptr<WebPage> taken;
    auto it = std::find_if(pages_.begin(), pages_.end(),
                           [&](const Prepared& prepared) { return prepared.ready && prepared.key == key; });
    if (it != pages_.end()) {
        taken = it->page;
        pages_.erase(it);
    } else {
        replaceTaken();
    }
    return taken;
}

void ArticleBodyPages::replaceTaken() {
    if (target_ > 0) platform::dispatchMain([this] { refill(); });
}

std::size_t ArticleBodyPages::readyCount() const {
    return static_cast<std::size_t>(
        std::count_if(pages_.begin(), pages_.end(), [](const Prepared& prepared) { return prepared.ready; }));
}

bool ArticleBodyPages::needsOwnDocument(const std::string& body) {
    std::string lower(body.size(), '\0');
    std::transform(body.begin(), body.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    static constexpr std::array<const char*, 5> kOwnDocumentTags = {"<script", "<iframe", "<frame", "<object",
                                                                    "<embed"};
    return std::any_of(kOwnDocumentTags.begin(), kOwnDocumentTags.end(),
                       [&](const char* tag) { return lower.find(tag) != std::string::npos; });
}

std::string ArticleBodyPages::bodyScript(const std::string& body) {
    // A JSON string is a JavaScript string literal; with every non-ASCII character escaped,
    // line and paragraph separators in a body cannot end it either.
    const std::string literal =
        nlohmann::json(body + "<br />&nbsp;").dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
    return "(function () { var content = document.getElementById('article-text-view-content');"
           " if (content) content.innerHTML = " +
           literal + "; })();";
}

}  // namespace app
