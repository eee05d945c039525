/*
 * Runs a web view with stacked windows against pages from a loopback server and watches it through
 * a recording delegate. Pages talk to the view through addresses of a scheme of its own: a script
 * adds a frame with such an address, the view takes the address as a command instead of a load,
 * and an event comes out at the delegate. The fixture's helpers cover the waiting: openFirstPage
 * for the first load, run for a script's answer, and sync for the commands a script leaves behind.
 * Most tests open a page, run scripts in it, then compare windows and events.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Error.hpp"
#include "platform/net/HttpClient.hpp"
#include "platform/ui/Geometry.hpp"
#include "platform/web/WebPage.hpp"
#include "support/LoopbackServer.hpp"
#include "support/MainLoopTest.hpp"
#include "toolkits/promo/VNQWebView.hpp"

using promo::VNQWebView;

namespace {

// Both parts are optional so that a missing name or missing data stays distinct from an empty
// string or a JSON null.
struct Event {
    std::optional<std::string> name;
    std::optional<nlohmann::json> data;
};

struct RecordingDelegate : promo::VNQWebViewDelegate {
    int started = 0, finished = 0, failed = 0;
    std::vector<Event> events;
    void webViewDidStartLoad(VNQWebView&) override { ++started; }
    void webViewDidFinishLoad(VNQWebView&) override { ++finished; }
    void webViewDidFailLoadWithError(VNQWebView&, const platform::Error&) override { ++failed; }
    void webViewDidFireEventWithData(VNQWebView&, const std::optional<std::string>& name,
                                     const nlohmann::json* data) override {
        events.push_back({name, data ? std::optional<nlohmann::json>(*data) : std::nullopt});
    }
};

// A page of its own that brings its own event interface and reports an event before the
// view has initialised it.
constexpr const char* kOwnInterfacePage = R"(<html><body><p>Own page</p><script>
window.MobileSDK = {initialized: false, queue: [],
  trackEvent: function (n, d) {
    if (!this.initialized) { this.queue.unshift([n, d]); return; }
    var f = document.createElement('iframe');
    f.setAttribute('src', 'vnqpromowebview://trackEvent%7C%7C' + encodeURIComponent(n) + '%7C%7C' +
                   encodeURIComponent(JSON.stringify(d)));
    document.body.appendChild(f); f.parentNode.removeChild(f); return true; },
  init: function (os) { this.initialized = true;
    for (var i = this.queue.length - 1; i >= 0; --i) this.trackEvent(this.queue[i][0], this.queue[i][1]); } };
MobileSDK.trackEvent('page opened', {from: 'own'});
</script></body></html>)";

// An embedded frame of another origin tries every command.
constexpr const char* kEmbeddedFramePage = R"(<html><body><p>Host page</p>
<iframe sandbox="allow-scripts" srcdoc="<script>
function send(p) { var f = document.createElement('iframe');
  f.setAttribute('src', 'vnqpromowebview://' + p); document.body.appendChild(f); }
send('trackEvent%7C%7Cforged');
send('jswindowopenoverride%7C%7Chttp%3A%2F%2F127.0.0.1%2Fforged');
try { parent.MobileSDK.trackEvent('reached parent'); } catch (e) {}
</script>"></iframe></body></html>)";

class VNQWebViewTest : public testing_support::MainLoopTest {
protected:
    void SetUp() override {
        MainLoopTest::SetUp();
        // The handler captures its text by value because it answers requests long after this call
        // has returned.
        auto page = [](const std::string& text, const std::string& extra = {}) {
            return [text, extra](const httplib::Request&, httplib::Response& res) {
                res.set_content("<html><body><p>" + text + "</p>" + extra + "</body></html>", "text/html");
            };
        };
        server_.server.Get("/first.html", page("First page"));
        server_.server.Get("/second.html", page("Second page"));
        server_.server.Get("/own.html", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(kOwnInterfacePage, "text/html");
        });
        server_.server.Get("/embedded.html", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(kEmbeddedFramePage, "text/html");
        });
        // The link needs the server's full address, so the page is put together when it is
        // requested, after the server has started.
        server_.server.Get("/links.html", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content("<html><body><p>Links</p><a id='blank' target='_blank' href='" + url("/second.html") +
                                "'>new window</a></body></html>",
                            "text/html");
        });
        server_.start();
        view_ = std::make_shared<VNQWebView>(platform::ui::Rect{0, 0, 320, 400});
        delegate_ = std::make_shared<RecordingDelegate>();
        view_->setDelegate(delegate_);
    }
    void TearDown() override {
        // The view goes before the base class tears down, while the server it loads from is still
        // there.
        view_.reset();
        MainLoopTest::TearDown();
    }

    std::string url(const std::string& path) const { return server_.baseUrl() + path; }

    // Wants the whole visible text to match, unlike a check on its beginning, and an idle window
    // as well, so text left on screen during a load does not pass.
    bool showing(const std::string& text) {
        return runUntil(
            [&] {
                auto active = view_->activeWindow();
                return active && active->visibleText() == text && !active->isBusy() && !view_->isLoading();
            },
            60);
    }
    // The layout call is needed because an address given before the first layout only waits. The
    // finished count is never reset, so this helper suits the first page of a test; for a later
    // one it could return at once.
    void openFirstPage(const std::string& path = "/first.html") {
        view_->loadURL(url(path));
        view_->layoutIfNeeded();
        ASSERT_TRUE(runUntil([&] { return delegate_->finished > 0 && !view_->activeWindow()->isBusy(); }, 60));
    }
    // Returns when the script has been answered. Commands the script sent to the view may still be
    // on their way, which is what sync is for.
    void run(const std::string& script) {
        bool done = false;
        view_->stringByEvaluatingJavaScriptFromString(script, [&](auto) { done = true; });
        ASSERT_TRUE(runUntil([&] { return done; }));
    }
    // Events travel in order, so a marker event sent last shows every earlier command has
    // been answered.
    void sync(const std::string& marker) {
        // The marker is put between single quotes in the script, so it must not contain one. It
        // must also differ from the last recorded name, or the wait would end before the marker
        // arrives.
        run("MobileSDK.trackEvent('" + marker + "', {})");
        ASSERT_TRUE(runUntil([&] { return !delegate_->events.empty() && delegate_->events.back().name == marker; }));
        // Runs what is still queued on the loop, so late effects show up before the caller checks.
        loop().drain();
    }
    std::vector<std::string> eventNames() const {
        std::vector<std::string> names;
        for (const auto& e : delegate_->events) names.push_back(e.name.value_or("<none>"));
        return names;
    }

    testing_support::LoopbackServer server_;
    std::shared_ptr<VNQWebView> view_;
    std::shared_ptr<RecordingDelegate> delegate_;
};

TEST_F(VNQWebViewTest, TheAddressWaitsForTheFirstLayoutAndThenLoadsInTheTopWindow) {
    view_->loadURL(url("/first.html"));
    // Replaces the address still waiting from the line above; the single start counted below shows
    // the first one was never begun.
    view_->loadURL(url("/second.html"));
    EXPECT_TRUE(view_->windows().empty());
    EXPECT_FALSE(view_->canGoBack());
    view_->layoutIfNeeded();
    ASSERT_EQ(view_->windows().size(), 1u);
    EXPECT_EQ(view_->activeWindow()->frame().size.width, 320);
    ASSERT_TRUE(showing("Second page")) << "only the last address loads";
    EXPECT_EQ(delegate_->started, 1);
    EXPECT_FALSE(view_->canGoBack());
    // With one window and no history there is nothing to go back to, so the call must leave the
    // window in place.
    view_->goBack();
    EXPECT_EQ(view_->windows().size(), 1u) << "the first window is never closed";

    // The view now has a window, so this address loads without another layout call, and the page
    // before it becomes history to go back to.
    view_->loadURL(url("/first.html"));
    ASSERT_TRUE(showing("First page"));
    EXPECT_TRUE(view_->canGoBack());
    EXPECT_EQ(view_->currentURL(), url("/first.html"));
}

TEST_F(VNQWebViewTest, PagesOpenAndCloseStackedWindows) {
    openFirstPage("/links.html");
    run("window.open('" + url("/second.html") + "')");
    ASSERT_TRUE(runUntil([&] { return view_->windows().size() == 2; }));
    ASSERT_TRUE(showing("Second page"));
    EXPECT_TRUE(view_->canGoBack()) << "a stacked window without history still goes back";
    auto covered = view_->windows().front();
    // The same address is asked for in both windows, so the differing answers can come only from
    // which window asks.
    EXPECT_FALSE(view_->webViewShouldStartLoad(*covered, {url("/first.html")})) << "covered windows load nothing";
    EXPECT_TRUE(view_->webViewShouldStartLoad(*view_->activeWindow(), {url("/first.html")}));
    // The stacked window has no history of its own, so going back closes it.
    view_->goBack();
    ASSERT_EQ(view_->windows().size(), 1u);
    EXPECT_EQ(view_->activeWindow()->visibleText().rfind("Links", 0), 0u);

    // A "_blank" link opens a window once the page is complete.
    run("document.getElementById('blank').click()");
    ASSERT_TRUE(runUntil([&] { return view_->windows().size() == 2; }));
    ASSERT_TRUE(showing("Second page"));
    run("window.close()");
    ASSERT_TRUE(runUntil([&] { return view_->windows().size() == 1; }));
    EXPECT_EQ(view_->activeWindow()->visibleText().rfind("Links", 0), 0u) << "the window below keeps its page";

    run("window.close()");
    // One script address, one file address and one without a scheme; none of them may open a
    // window.
    run("window.open('javascript:alert(1)'); window.open('file:///etc/passwd'); window.open('second.html')");
    // A window that does not open gives nothing to wait for. The marker travels behind the refused
    // commands, so once it arrives they have been dealt with and the window count can be trusted.
    sync("after");
    EXPECT_EQ(view_->windows().size(), 1u) << "closing the first window and opening non-web addresses do nothing";
}

TEST_F(VNQWebViewTest, EventsReachTheDelegateDecodedAndInOrder) {
    openFirstPage();
    run("MobileSDK.trackEvent('tap & go', {a: [1, 2]})");
    // Builds the address by hand, past MobileSDK, to send data that decodes to "not json". The
    // event still counts, only without data.
    run("var f = document.createElement('iframe');"
        "f.setAttribute('src', 'vnqpromowebview://trackEvent%7C%7Cbad%7C%7Cnot%20json');"
        "document.body.appendChild(f);");
    // The byte FF cannot occur in UTF-8, so the name has no decoded form and the event arrives
    // without one.
    run("var f = document.createElement('iframe');"
        "f.setAttribute('src', 'vnqpromowebview://trackEvent%7C%7C%FF');"
        "document.body.appendChild(f);");
    // Clearing the flag makes trackEvent queue its events; init then sends them, and "one" has to
    // come out before "two".
    run("MobileSDK.initialized = false; MobileSDK.trackEvent('one', {n: 1}); MobileSDK.trackEvent('two');"
        "MobileSDK.init('iOS')");
    sync("end");
    ASSERT_EQ(eventNames(), (std::vector<std::string>{"tap & go", "bad", "<none>", "one", "two", "end"}));
    EXPECT_EQ(delegate_->events[0].data, nlohmann::json({{"a", {1, 2}}}));
    EXPECT_EQ(delegate_->events[1].data, std::nullopt) << "what is not JSON is no data";
    EXPECT_EQ(delegate_->events[3].data, nlohmann::json({{"n", 1}}));
    EXPECT_EQ(delegate_->events[4].data, nlohmann::json::object()) << "queued events without data carry {}";
    EXPECT_EQ(view_->windows().size(), 1u);
}

TEST_F(VNQWebViewTest, APageKeepsItsOwnInterfaceAndItsQueuedEventsAreSent) {
    openFirstPage("/own.html");
    // The page queues its event while loading, so its arrival shows that the view called the
    // page's own init. That init walks the queue from the back because trackEvent adds at the
    // front: the oldest event goes out first.
    ASSERT_TRUE(runUntil([&] { return !delegate_->events.empty(); }));
    EXPECT_EQ(delegate_->events[0].name, "page opened");
    EXPECT_EQ(delegate_->events[0].data, nlohmann::json({{"from", "own"}}));
}

TEST_F(VNQWebViewTest, OnlyTheTopFrameOfTheActiveWindowCommandsTheBridge) {
    // The frame is sandboxed without the right to its parent's origin, so its call to
    // parent.MobileSDK throws and is swallowed there. Its other two tries are bridge addresses,
    // one for an event and one for a window.
    openFirstPage("/embedded.html");
    sync("done");
    EXPECT_EQ(eventNames(), std::vector<std::string>{"done"}) << "an embedded frame's events are dropped";
    EXPECT_EQ(view_->windows().size(), 1u) << "an embedded frame opens no window";

    // A bridge address without the window's token, as another page would have to guess it.
    using platform::web::NavigationRequest;
    EXPECT_FALSE(view_->webViewShouldStartLoad(*view_->activeWindow(),
                                               NavigationRequest{"vnqpromowebview://trackEvent%7C%7Cguess"}));
    EXPECT_FALSE(
        view_->webViewShouldStartLoad(*view_->activeWindow(), NavigationRequest{"vnqpromowebviewx:anything#0000"}));
    // Gives a delegate call that was put off the chance to run; the one event counted below is the
    // "done" marker.
    loop().drain();
    EXPECT_EQ(delegate_->events.size(), 1u);
}

}  // namespace
