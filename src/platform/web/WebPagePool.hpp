#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/web/WebPage.hpp"

namespace platform::web {

/// Pages of the web engine started before anyone asks for one. Starting a web process was
/// most of a web page's wait (the page itself comes from its server, or is a string, in a
/// fraction of that), so the pool keeps a few pages whose process runs and whose first,
/// empty document has loaded and laid out its text in the app's fonts. A web view given the
/// pool (`WebView::setPagePool`) takes one of them for its first load instead of making a
/// page; the pool makes another once the view has drawn its page (`replaceTaken`), so the new
/// process does not compete with the page the user waits for.
///
/// Each page has a web process of its own (pages from anywhere on the web share nothing), and
/// is a single point large until it is taken, so a waiting page holds no drawing buffers.
/// Main thread only; owned by whoever owns the screens that use it (the app's context).
class WebPagePool {
public:
    /// Pages of `scale` pixels a point (the screen's).
    explicit WebPagePool(double scale);
    ~WebPagePool();
    WebPagePool(const WebPagePool&) = delete;
    WebPagePool& operator=(const WebPagePool&) = delete;

    /// From now on keeps `count` pages ready; the web engine is started off the main loop first.
    void keepReady(std::size_t count = 1);
    /// Stops preparing pages and ends those held.
    void clear();

    /// A ready page for a view to load into, or none (the caller then makes its own). The
    /// caller owns it and sets its callbacks and size.
    std::shared_ptr<WebPage> take();
    /// Prepares pages again up to the number kept ready, on a later turn of the main loop.
    void replaceTaken();

    /// Pages whose process runs and whose empty document has loaded.
    std::size_t readyCount() const;
    /// Pages held, ready or still starting.
    std::size_t heldCount() const { return pages_.size(); }

    /// The empty document a page loads while it waits: text in the app's fonts, laid out but
    /// hidden (no visible text, nothing drawn), so the process has its fonts loaded when the
    /// real page comes.
    static const char* warmUpDocument();

private:
    struct Prepared {
        std::shared_ptr<WebPage> page;
        bool ready = false;
    };

    void refill();
    void prepare();
    void markReady(const WebPage* page);
    void drop(const WebPage* page);

    double scale_;
    std::vector<Prepared> pages_;
    std::size_t target_ = 0;
    bool engineStarting_ = false;
    // Callbacks that run after the pool has gone find it gone.
    std::shared_ptr<WebPagePool*> alive_;
};

}  // namespace platform::web
