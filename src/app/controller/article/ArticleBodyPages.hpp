#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/web/WebPage.hpp"

namespace app {

/// Article bodies ready before a reader asks for one. Starting a web process and loading the
/// station's template costs most of an article's wait, so this keeps a few pages of the web
/// engine that have already loaded the template with an empty body, in the theme's colours,
/// and run the page script. An article page takes one and puts its body in by script; the
/// pages taken are replaced in the background. Pages are used once: each article gets a
/// document no other article's body has touched. Main thread only.
class ArticleBodyPages {
public:
    static ArticleBodyPages& shared();

    /// The pager opens an article with both its neighbours.
    static constexpr std::size_t kPagesKeptReady = 3;

    /// From now on keeps `count` pages ready for the main screen's article width and the
    /// current theme. The web engine is started off the main loop first.
    void keepReady(std::size_t count = kPagesKeptReady);
    /// Stops preparing pages and drops those held.
    void clear();

    /// A ready page for a body `width` points wide in these colours (the template's
    /// "{TEXT_COLOR}" and "{BG_COLOR}"), or null when none is ready. Pages prepared for
    /// another width, scale or theme are dropped and prepared again. The page taken is
    /// replaced once its taker calls `replaceTaken` (when its body is drawn), or at once when
    /// no page was ready.
    std::shared_ptr<platform::web::WebPage> take(int width, const std::string& textColorHex,
                                                 const std::string& bgColorHex);
    /// Prepares pages again up to the number kept ready. Article pages call it once their body
    /// is drawn: a new page's web process and template load would otherwise compete with the
    /// body the reader waits for.
    void replaceTaken();
    /// Pages that have loaded the template and run the script.
    std::size_t readyCount() const;

    /// A body that needs a document of its own (its scripts run only in a loaded document,
    /// and its frames' loads must come before the page is shown) cannot be put into a
    /// prepared page.
    static bool needsOwnDocument(const std::string& body);
    /// The script that puts `body` into a prepared page, as the template would have it.
    static std::string bodyScript(const std::string& body);

private:
    struct Prepared {
        std::shared_ptr<platform::web::WebPage> page;
        std::string key;
        bool ready = false;
    };

    ArticleBodyPages() = default;
    void refill();
    void prepare();
    void markReady(const platform::web::WebPage* page);
    void drop(const platform::web::WebPage* page);
    static int articleWidth();
    static std::string keyFor(int width, double scale, const std::string& textColorHex, const std::string& bgColorHex);
    std::string currentKey() const;

    std::vector<Prepared> pages_;
    std::size_t target_ = 0;
    bool engineStarting_ = false;
};

}  // namespace app
