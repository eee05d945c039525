#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/web/WebPage.hpp"

namespace app {

class SettingsManager;

/// Article bodies ready before a reader asks for one. Starting a web process and loading the
/// station's template costs most of an article's wait, so this keeps a few pages of the web
/// engine that have already loaded the template, in the theme's colours, and run the page
/// script. The articles a reader is likely to open next (the feed's first visible rows, the
/// pager's next neighbours) have their bodies put into these pages beforehand, laid out and
/// drawn, so such a tap only shows a page. Any other article takes a ready page and puts its
/// body in by script. Pages taken are replaced in the background. The app's context holds
/// them (`AppContext::articlePages`): one web process for its article pages. Main thread only.
class ArticleBodyPages : public std::enable_shared_from_this<ArticleBodyPages> {
public:
    /// Pages in the theme and font size of `store`, which outlives them.
    explicit ArticleBodyPages(SettingsManager& store) : store_(store) {}
    ArticleBodyPages(const ArticleBodyPages&) = delete;
    ArticleBodyPages& operator=(const ArticleBodyPages&) = delete;

    /// The pager opens an article with both its neighbours.
    static constexpr std::size_t kPagesKeptReady = 3;

    /// A page taken. When it already shows the body asked for (put in before the tap, in the
    /// stored font size), `bodyHeight` is that body's height in points. When it has not yet
    /// run the page script, `templateLoading` says whether the template is still on its way:
    /// the taker puts the page script in with the body, after the template has loaded.
    struct Taken {
        std::shared_ptr<platform::web::WebPage> page;
        std::optional<double> bodyHeight;
        bool scriptPending = false;
        bool templateLoading = false;
    };

    /// From now on keeps `count` pages ready for the main screen's article width and the
    /// current theme. The web engine is started off the main loop first.
    void keepReady(std::size_t count = kPagesKeptReady);
    /// Stops preparing pages and drops those held.
    void clear();

    /// Bodies (as an article page shows them, `ArticleDetailViewController::bodyOf`) to put
    /// into ready pages before they are asked for, the likeliest first; only as many as pages
    /// are kept. A later list replaces this one, and pages holding bodies no longer listed
    /// take the new ones.
    void prefill(std::vector<std::string> bodies);

    /// A ready page for `body`, `width` points wide in these colours (the template's
    /// "{TEXT_COLOR}" and "{BG_COLOR}"): one that already shows exactly this body in the stored
    /// font size when there is one (`Taken::bodyHeight` set), otherwise one the taker puts the
    /// body into; when none is ready yet (a tap just after the launch), one still loading the
    /// template, which is further on than a new page would be and adds no web process at the
    /// tap; no page when there is none. Pages prepared for another width, scale or theme
    /// are dropped and prepared again. The page taken is replaced once its taker calls
    /// `replaceTaken` (when its body is drawn), or at once when no page was ready.
    Taken take(int width, const std::string& textColorHex, const std::string& bgColorHex, const std::string& body);
    /// Prepares pages again up to the number kept ready. Article pages call it once their body
    /// is drawn: a new page's web process and template load would otherwise compete with the
    /// body the reader waits for.
    void replaceTaken();
    /// Pages that have loaded the template and run the script, with no body on its way in and
    /// their latest snapshot drawn.
    std::size_t readyCount() const;
    /// Pages held, ready or still being prepared.
    std::size_t heldCount() const { return pages_.size(); }
    /// Ready pages that show `body` in the stored font size.
    std::size_t prefilledCount(const std::string& body) const;

    /// A body that needs a document of its own (its scripts run only in a loaded document,
    /// and its frames' loads must come before the page is shown) cannot be put into a
    /// prepared page.
    static bool needsOwnDocument(const std::string& body);
    /// The script that puts `body` into a prepared page, as the template would have it.
    static std::string bodyScript(const std::string& body);
    /// A body whose markup can run script (an event attribute, a javascript: address) may
    /// leave state in its document: a page that held it is not given another body.
    static bool canRunScript(const std::string& body);
    /// A page prepared with a body is at most this tall, so a prefilled page holds no more
    /// than an empty one; a taller body is drawn in full once it is shown.
    static int prefilledPageHeight();

private:
    struct Prepared {
        std::shared_ptr<platform::web::WebPage> page;
        std::string key;
        // The template has loaded; the page script has run (`ready`); the page is going.
        bool loaded = false;
        bool ready = false;
        bool dropped = false;
        // The body put in (or on its way in, while `filling`), its font size and its height.
        std::optional<std::string> body;
        float fontSize = 0;
        double bodyHeight = 0;
        bool filling = false;
    };

    /// `work` as a callback that does nothing once these pages are gone (the web engine and the
    /// main queue call back after the context that held them may have ended).
    template <class Work>
    auto guarded(Work work) {
        return [alive = weak_from_this(), work = std::move(work)](auto&&... args) {
            if (const auto self = alive.lock()) work(std::forward<decltype(args)>(args)...);
        };
    }
    void refill();
    void prepare();
    void markReady(const platform::web::WebPage* page);
    void drop(const platform::web::WebPage* page);
    Prepared* find(const platform::web::WebPage* page);
    void assignBodies();
    void fill(Prepared& prepared, const std::string& body);
    void finishFill(const platform::web::WebPage* page, const std::optional<std::string>& value);
    bool isWanted(const Prepared& prepared) const;
    float storedFontSize() const;
    static int articleWidth();
    static std::string keyFor(int width, double scale, const std::string& textColorHex, const std::string& bgColorHex);
    std::string currentKey() const;

    SettingsManager& store_;
    std::vector<Prepared> pages_;
    std::vector<std::string> wanted_;
    // The page whose web process the next page shares, while it lives.
    std::weak_ptr<platform::web::WebPage> processAnchor_;
    std::size_t target_ = 0;
    bool engineStarting_ = false;
};

}  // namespace app
