/*
 * Runs the news client against local HTTP servers with prepared replies and checks which address
 * each call asks for, how a reply becomes records or an error, and what ends up in the store and
 * the user defaults. A test sets a reply for a path, makes the call and runs the main loop until
 * the completion has come. The server's handler runs on another thread, so the replies and the
 * recorded requests are shared under a mutex. A test that restarts the store must build a new
 * client and set the server's address again.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>

#include "app/AppTest.hpp"
#include "app/model/Provider.hpp"
#include "app/rest/APIManager.hpp"
#include "app/store/RecordCatalogue.hpp"
#include "app/store/WeatherCache.hpp"
#include "app/util/AppNotifications.hpp"
#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/Error.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/foundation/UserDefaults.hpp"
#include "platform/location/Coordinate.hpp"
#include "platform/net/HttpClient.hpp"
#include "platform/ui/AlertView.hpp"
#include "platform/ui/Geometry.hpp"
#include "platform/ui/Window.hpp"
#include "support/LoopbackServer.hpp"
#include "support/ResidentMemory.hpp"

using app::APIManager;
using nlohmann::json;

namespace {

// A path without a prepared reply gets these defaults, a valid empty list, so calls whose answer
// does not matter still complete. An empty cacheControl or location sends no such header.
struct Reply {
    int status = 200;
    std::string body = "[]";
    std::string type = "application/json";
    std::string cacheControl = {};
    std::string location = {};
};

// Owns the server and the client under test. The mutex guards both the prepared replies and the
// recorded targets, which the server's thread uses while the test's thread sets or reads them.
class APIManagerTest : public app_test::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        server_.server.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(mutex_);
            // The target is recorded as it was sent, with escapes and query, so tests can check
            // the encoding. The reply is looked up by the decoded path without the query, which is
            // why /store/lookup matches whatever id is asked for.
            targets_.push_back(request.target);
            auto it = replies_.find(request.path);
            Reply reply = it == replies_.end() ? Reply{} : it->second;
            response.status = reply.status;
            // No keep-alive: stopping the server then never waits for an idle connection.
            response.set_header("Connection", "close");
            if (!reply.cacheControl.empty()) response.set_header("Cache-Control", reply.cacheControl);
            if (!reply.location.empty()) response.set_header("Location", reply.location);
            if (!reply.body.empty()) response.set_content(reply.body, reply.type.c_str());
        });
        server_.start();
        // The base URL is read after the start, and the client is created last, when the addresses
        // and the environment are already set.
        pointAt(server_.baseUrl());
        api_ = std::make_shared<APIManager>(context()->storePointer(), context()->httpHandle());
    }
    void TearDown() override {
        // The client goes first, while the server and the app context it was built from still
        // exist.
        api_.reset();
        server_.stop();
        AppTest::TearDown();
    }
    // The news service and the app store lookup share one server and are told apart by the /store/
    // prefix. The environment type is set on the current store, so this has to be called again
    // after a restart.
    void pointAt(const std::string& base) {
        platform::Bundle::main().setInfoOverride(app::info::kNewsServiceProductionURL, base);
        platform::Bundle::main().setInfoOverride(app::info::kAppStoreLookupURL, base + "/store/");
        store().setEnvironmentType(2);
    }
    // Replaces an earlier reply for the same path and counts from the next request on, so one test
    // can let a path answer differently in turn.
    void serve(const std::string& path, Reply reply) {
        std::lock_guard lock(mutex_);
        replies_[path] = std::move(reply);
    }
    // Returns a copy, as the server's thread may add to the list once the lock is released.
    std::vector<std::string> targets() {
        std::lock_guard lock(mutex_);
        return targets_;
    }
    // The flag is taken by reference because a callback changes it while the loop runs. A time-out
    // ends this helper, not the test that called it, so the test goes on to its next check.
    void waitFor(const bool& done) {
        ASSERT_TRUE(runUntil([&] { return done; }));
    }

    testing_support::LoopbackServer server_;
    std::shared_ptr<APIManager> api_;
    std::mutex mutex_;
    std::map<std::string, Reply> replies_;
    std::vector<std::string> targets_;
};

TEST_F(APIManagerTest, EveryOperationRequestsItsPathWithValuesKeptInOneSegment) {
    using Call = std::function<void(APIManager&, bool&)>;
    struct Case {
        Call call;
        std::string target;
    };
    // The station in the path comes from the store, so the arguments "ignored" and "x" must not
    // appear. A slash inside a value becomes %2F and a value of just two dots becomes %2E%2E,
    // since either could otherwise lead to another path. Dots between other characters stay as
    // they are.
    const Case cases[] = {
        {[](APIManager& a, bool& d) { a.getProvider("ignored", [&](auto) { d = true; }); }, "/ws/v2/news/provider/QZX"},
        {[](APIManager& a, bool& d) { a.getNavigationForProvider("x", [&](auto) { d = true; }); },
         "/ws/v2/news/navigation/QZX"},
        {[](APIManager& a, bool& d) { a.getWeatherForecastForProvider("x", [&](auto) { d = true; }); },
         "/ws/v2/news/weather_forecast/QZX"},
        {[](APIManager& a, bool& d) { a.getNavigationArticlesForNavigationID("12", 20, [&](auto) { d = true; }); },
         "/ws/v2/news/navigation_articles/12/20"},
        {[](APIManager& a, bool& d) { a.getArticlesForSubcategoryID("7", 40, [&](auto) { d = true; }); },
         "/ws/v2/news/sub_category/7/40"},
        {[](APIManager& a, bool& d) { a.getArticleForArticleID("a/../b", "5", [&](auto) { d = true; }); },
         "/ws/v2/news/article/a%2F..%2Fb/5"},
        {[](APIManager& a, bool& d) { a.getNewsTeamForNavigationID("..", [&](auto) { d = true; }); },
         "/ws/v2/news/news_team/%2E%2E"},
        {[](APIManager& a, bool& d) {
             a.getSearchResultsForSearchString("snow day & more/less", [&](auto) { d = true; });
         },
         "/ws/v2/news/search/QZX/snow%20day%20%26%20more%2Fless"},
        {[](APIManager& a, bool& d) { a.getAppDiscoveryWithCompletion([&](auto) { d = true; }); },
         "/ws/v2/news/app_discovery/QZX/ios"},
        {[](APIManager& a, bool& d) { a.getAppDataForAppID("12&x=1", [&](auto) { d = true; }); },
         "/store/lookup?id=12%26x%3D1"},
    };
    for (const auto& c : cases) {
        bool done = false;
        c.call(*api_, done);
        // Besides waiting, this keeps the flag alive until the callback, which holds a reference
        // to it, has run.
        waitFor(done);
        EXPECT_EQ(targets().back(), c.target);
    }
    // The station's name is read for each request and is encoded like the other values: Q/X must
    // stay one segment.
    store().setProviderName("Q/X");
    bool done = false;
    api_->getNavigationForProvider("x", [&](auto) { done = true; });
    waitFor(done);
    EXPECT_EQ(targets().back(), "/ws/v2/news/navigation/Q%2FX");
}

TEST_F(APIManagerTest, RepliesAreCheckedIntoTheThreeErrors) {
    struct Case {
        std::string path;
        Reply reply;
        long code;
        std::string description;
        app::FailureReason reason;
    };
    using Reason = app::FailureReason;
    // 40001 carries the HTTP status as its text, 40002 stands for a body that cannot be used and
    // 40003 for a reply without content. The code alone is not enough to explain a failure: a web
    // page and an overlong list both give 40002, and the reason tells them apart.
    const Case cases[] = {
        {"/ws/v2/e500", {500, "oops", "text/plain"}, 40001, "500", Reason::ErrorStatus},
        {"/ws/v2/e404", {404, "", ""}, 40001, "404", Reason::ErrorStatus},
        {"/ws/v2/e204", {204, "", ""}, 40003, "204", Reason::Unreadable},
        {"/ws/v2/html",
         {200, "<html><body>Hi</body></html>", "text/html"},
         40002,
         platform::localized("error_no_return_data"),
         Reason::Unreadable},
        {"/ws/v2/truncated",
         {200, "[{\"article_id\": ", "application/json"},
         40002,
         platform::localized("error_no_return_data"),
         Reason::Unreadable},
        {"/ws/v2/latin1",
         {200, "[{\"article_title\": \"Caf\xe9\"}]", "application/json"},
         40002,
         platform::localized("error_no_return_data"),
         Reason::Unreadable},
        // The service answered, with an address no request of the app goes to: no fault of the
        // connection.
        {"/ws/v2/to-file", {302, "", "", "", "file:///etc/hostname"}, 40001, "0", Reason::Unreadable},
        {"/ws/v2/long-list",
         {200,
          [] {
              // One entry to begin with and 2000 more make 2001, one above the 2000 that a reply
              // may list.
              std::string list = "[0";
              for (int i = 0; i < 2000; ++i) list += ",0";
              return list + "]";
          }()},
         40002,
         platform::localized("error_no_return_data"),
         Reason::TooLarge},
    };
    for (const auto& c : cases) {
        serve(c.path, c.reply);
        std::optional<platform::Error> error;
        bool done = false;
        // The client adds the /ws/v2 prefix itself, so its six characters are cut off: /ws/v2/e500
        // is asked for as /e500.
        api_->asyncRequestWithAPIPath(c.path.substr(6), [&](platform::Result<json> reply) {
            if (!reply) error = reply.error();
            done = true;
        });
        waitFor(done);
        ASSERT_TRUE(error) << c.path;
        EXPECT_EQ(error->domain, "com.morlun.morlunnews");
        EXPECT_EQ(error->code, c.code) << c.path;
        EXPECT_EQ(error->description, c.description) << c.path;
        EXPECT_EQ(app::failureReasonOf(*error), c.reason) << c.path;
    }

    // This is a path that a list operation also uses. Through the plain request a bare 42 is
    // accepted, so the demand for a list belongs to the list operations and not to the path.
    serve("/ws/v2/news/navigation_articles/3/0", {200, "42"});
    std::optional<json> fragment;
    bool done = false;
    api_->asyncRequestWithAPIPath("/news/navigation_articles/3/0", [&](platform::Result<json> reply) {
        if (reply) fragment = reply.value();
        done = true;
    });
    waitFor(done);
    EXPECT_EQ(fragment, json(42)) << "a plain request takes any value";
}

// A list request answered with a value of another shape cannot read it, as it cannot read a
// body that is no JSON: its screen says so rather than that the list is empty.
TEST_F(APIManagerTest, AListRequestAnsweredWithAnotherShapeIsAnUnreadableReply) {
    using Failure = std::optional<platform::Error>;
    using Done = std::function<void(Failure)>;
    // The calls deliver results of different types. Reducing each to an optional error lets one
    // table and one loop handle them all.
    auto failureOf = [](const auto& result) { return result ? Failure() : Failure(result.error()); };
    // The completions capture by copy, because they run after the outer lambda has returned and
    // its parameter d is gone.
    const std::pair<const char*, std::function<void(APIManager&, Done)>> requests[] = {
        {"/ws/v2/news/navigation_articles/3/0",
         [&](APIManager& a, Done d) {
             a.getNavigationArticlesForNavigationID("3", 0, [=](auto r) { d(failureOf(r)); });
         }},
        {"/ws/v2/news/sub_category/3/0",
         [&](APIManager& a, Done d) { a.getArticlesForSubcategoryID("3", 0, [=](auto r) { d(failureOf(r)); }); }},
        {"/ws/v2/news/search/QZX/fair",
         [&](APIManager& a, Done d) { a.getSearchResultsForSearchString("fair", [=](auto r) { d(failureOf(r)); }); }},
        {"/ws/v2/news/news_team/3",
         [&](APIManager& a, Done d) { a.getNewsTeamForNavigationID("3", [=](auto r) { d(failureOf(r)); }); }},
        {"/ws/v2/news/app_discovery/QZX/ios",
         [&](APIManager& a, Done d) { a.getAppDiscoveryWithCompletion([=](auto r) { d(failureOf(r)); }); }},
    };
    // All four bodies are valid JSON: a number, an object that wraps a list, a string whose text
    // looks like a list, and null. Each must fail as unreadable instead of passing for an empty
    // list.
    for (const char* body : {"42", R"({"articles":[{"article_id":"1"}]})", R"("[]")", "null"}) {
        for (const auto& [path, request] : requests) {
            SCOPED_TRACE(std::string(path) + " answered " + body);
            serve(path, {200, body});
            Failure failure;
            bool done = false;
            request(*api_, [&](Failure f) {
                failure = std::move(f);
                done = true;
            });
            waitFor(done);
            ASSERT_TRUE(failure);
            EXPECT_EQ(failure->code, app::kAPIErrorNotJSON);
            EXPECT_EQ(failure->description, platform::localized("error_no_return_data"));
            EXPECT_EQ(app::failureReasonOf(*failure), app::FailureReason::Unreadable);
        }
    }
    // The article inside the wrapping object must not reach the catalogue: a refused reply
    // registers nothing.
    EXPECT_FALSE(store().catalogue().getArticleWithArticleID("1", "3"));
}

TEST_F(APIManagerTest, NoServerReadsAsStatusZero) {
    // Nothing listens on this port, so the connection fails before there is a status. The code and
    // the text "0" are the same as for the redirect to a file address; what sets the two apart is
    // the reason, NoConnection here.
    pointAt("http://127.0.0.1:" + std::to_string(testing_support::unusedLoopbackPort()));
    std::optional<platform::Error> error;
    bool done = false;
    api_->getNavigationForProvider("x", [&](platform::Result<void> loaded) {
        if (!loaded) error = loaded.error();
        done = true;
    });
    waitFor(done);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, 40001);
    EXPECT_EQ(error->description, "0");
    EXPECT_EQ(app::failureReasonOf(*error), app::FailureReason::NoConnection);
}

TEST_F(APIManagerTest, ArticlesAreRegisteredWithTheirNavigationAndSubcategory) {
    serve("/ws/v2/news/navigation",
          {200, R"([{"navigation_id":"12","nav_name":"News","sub_categories":[{"sub_category_id":"120",
                    "navigation_id":"12","name":"Local"}]}, "junk"])"});
    serve("/ws/v2/news/navigation/QZX",
          {200, R"([{"navigation_id":"12","nav_name":"News","sub_categories":[{"sub_category_id":"120",
                    "navigation_id":"12","name":"Local"}]}, 7])"});
    // The ids come as a number and as text, and both are kept as text, "1" and "2". The 5 between
    // them is skipped without spoiling the page.
    serve("/ws/v2/news/navigation_articles/12/0",
          {200, R"([{"article_id":1,"sub_category_id":"120"}, 5, {"article_id":"2","sub_category_id":"120"}])"});
    // The article names sub-category 120 but is asked for under 130, which shows the order of the
    // two steps checked below.
    serve("/ws/v2/news/sub_category/130/0", {200, R"([{"article_id":"3","sub_category_id":"120"}])"});
    serve("/ws/v2/news/search/QZX/fair", {200, R"([{"article_id":"4","sub_category_id":"120"}, [1]])"});

    bool done = false;
    // The navigation has to be loaded first: sub-category 120 leads to navigation item 12 only
    // once the store knows it.
    api_->getNavigationForProvider("QZX", [&](platform::Result<void> loaded) {
        EXPECT_TRUE(loaded);
        done = true;
    });
    waitFor(done);
    ASSERT_EQ(store().catalogue().navigationItemsArray()->size(), 1u)
        << "a non-object element builds an id-less item, skipped";

    std::optional<std::vector<app::ArticlePtr>> page;
    done = false;
    api_->getNavigationArticlesForNavigationID("12", 0, [&](auto articles) {
        if (articles) page = *articles;
        done = true;
    });
    waitFor(done);
    ASSERT_TRUE(page);
    ASSERT_EQ(page->size(), 2u);
    EXPECT_EQ(page->front()->navigationID(), "12");
    // The item finds its articles through the store, in the order of the reply, without being told
    // of them itself.
    EXPECT_EQ(store().navigationItems()->at("12")->articleIDs(), (std::vector<std::string>{"1", "2"}));

    done = false;
    api_->getArticlesForSubcategoryID("130", 0, [&](auto articles) {
        if (articles) page = *articles;
        done = true;
    });
    waitFor(done);
    EXPECT_EQ(page->front()->navigationID(), "12") << "from the reply's own sub-category";
    EXPECT_EQ(page->front()->subcategoryID(), "130") << "then the requested one";

    done = false;
    api_->getSearchResultsForSearchString("fair", [&](auto articles) {
        if (articles) page = *articles;
        done = true;
    });
    waitFor(done);
    ASSERT_EQ(page->size(), 1u);
    // A search names no sub-category, so the article keeps the one from the reply and is
    // registered under it.
    EXPECT_EQ(page->front()->subcategoryID(), "120");
    EXPECT_TRUE(store().catalogue().getArticleWithArticleID("4", "120"));
}

TEST_F(APIManagerTest, ArticleIdsPastSixtyFourBitsAreKeptDigitForDigitOrRefused) {
    // The first fits only unsigned 64 bits; the second no integer type and is read inexactly.
    serve("/ws/v2/news/sub_category/130/0", {200, R"([{"article_id":12345678901234567890,"sub_category_id":"120"},
                    {"article_id":123456789012345678901234,"sub_category_id":"120"},
                    {"article_id":-42,"sub_category_id":"120"}])"});
    std::optional<std::vector<app::ArticlePtr>> page;
    bool done = false;
    api_->getArticlesForSubcategoryID("130", 0, [&](auto articles) {
        if (articles) page = *articles;
        done = true;
    });
    waitFor(done);
    ASSERT_TRUE(page);
    std::vector<std::optional<std::string>> ids;
    for (const auto& article : *page) ids.push_back(article->articleID());
    // The article whose id cannot be read exactly stays in the page without an id. Rounded digits
    // would name a different article, so having no id is the better result.
    EXPECT_EQ(ids, (std::vector<std::optional<std::string>>{"12345678901234567890", std::nullopt, "-42"}));

    done = false;
    // The kept digits must also go into the address unchanged, or the detail request would ask for
    // another article.
    api_->getArticleForArticleID(*ids.front(), "120", [&](auto) { done = true; });
    waitFor(done);
    EXPECT_EQ(targets().back(), "/ws/v2/news/article/12345678901234567890/120");
}

// Under the reply's byte cap, so the entry cap is what refuses it.
TEST_F(APIManagerTest, APageOfAHundredThousandArticlesIsRefusedInBoundedMemory) {
    std::string page = "[";
    // An entry takes at most 63 bytes, so the page comes to about 6.3 MB, below the 8 MB at which
    // a reply is refused for its size. The comma after the last entry is then overwritten with the
    // closing bracket.
    for (int i = 0; i < 100'000; ++i)
        page += R"({"article_id":")" + std::to_string(i) + R"(","sub_category_id":"120","title":"Story"},)";
    page.back() = ']';
    // Sent uncompressed: compressing it would cost the server minutes under the sanitizers.
    serve("/ws/v2/news/sub_category/130/0", {200, std::move(page), "application/octet-stream"});
    platform::LogCapture log;
    std::optional<std::vector<app::ArticlePtr>> articles;
    std::optional<platform::Error> failure;
    bool done = false;
    long long grown = 0;
    {
        // The measurement starts once the page text exists, so the cost of building it is left
        // out. The growth is read inside the block, while the meter is still there.
        testing_support::ResidentPeak peak;
        api_->getArticlesForSubcategoryID("130", 0, [&](auto result) {
            if (result)
                articles = *result;
            else
                failure = result.error();
            done = true;
        });
        waitFor(done);
        grown = peak.growth();
    }
    std::printf("a page of 100000 articles: resident grew %lld MB\n", grown >> 20);
    RecordProperty("resident_growth_mb_100000_articles", std::to_string(grown >> 20));
    // The limit is 300 MB and leaves room for the server's own copies, which live in the same
    // process and are counted too.
    EXPECT_LT(grown, 300LL << 20);
    EXPECT_TRUE(failure);
    EXPECT_TRUE(!articles || articles->empty());
    // A refused page leaves no part of itself behind: even an early article must not have been
    // registered.
    EXPECT_FALSE(store().catalogue().getArticleWithArticleID("7", "120"));
    EXPECT_TRUE(log.contains("A news reply listed more than 2000 entries and was refused"));
}

// A reply larger than any page, from a server that then holds the rest back as a slow link
// would: it is refused as it arrives, a failed request as a server error is, instead of
// leaving the screen empty and silent until the time-out.
TEST_F(APIManagerTest, AReplyLargerThanAnyPageIsRefusedAsItArrives) {
    // The gate and its flag are declared before the server, so they outlive its handler, which
    // waits on them.
    std::mutex gateMutex;
    std::condition_variable gate;
    bool released = false;
    testing_support::LoopbackServer endless;
    endless.server.Get(".*", [&](const httplib::Request&, httplib::Response& response) {
        // Sent uncompressed: the client's cap counts the bytes as they come.
        response.set_chunked_content_provider(
            "application/octet-stream", [&](std::size_t offset, httplib::DataSink& sink) {
                // Sends blanks one megabyte at a time until 9 MB have gone out, one more than the
                // client accepts, and then stalls. A client that checks the size only at the end
                // of the reply would hang here.
                if (offset < (9u << 20)) {
                    const std::string megabyte(1u << 20, ' ');
                    return sink.write(megabyte.data(), megabyte.size());
                }
                std::unique_lock lock(gateMutex);
                // The wait is longer than the 30 seconds the test allows, so an answer in time
                // cannot come from the server finishing by itself.
                gate.wait_for(lock, std::chrono::seconds(120), [&] { return released; });
                sink.done();
                return true;
            });
    });
    endless.start();
    pointAt(endless.baseUrl());
    platform::LogCapture log;
    std::optional<platform::Error> failure;
    bool done = false;
    api_->getArticlesForSubcategoryID("130", 0, [&](auto result) {
        if (!result) failure = result.error();
        done = true;
    });
    // The outcome is kept and checked later. A failed assertion at this point would leave the test
    // with the handler still waiting at the gate, and the server could not stop promptly.
    const bool answered = runUntil([&] { return done; }, 30);
    {
        std::lock_guard lock(gateMutex);
        // Set under the lock, so the handler cannot miss the change between testing the flag and
        // starting to wait.
        released = true;
    }
    gate.notify_all();
    endless.stop();
    ASSERT_TRUE(answered) << "the reply was read on past any page's size";
    ASSERT_TRUE(failure);
    // Both limits give the reason TooLarge, but the codes differ: too many entries reads as a
    // reply without usable data, too many bytes as a failed request.
    EXPECT_EQ(failure->code, app::kAPIErrorHTTPStatus) << "told as a request that failed";
    EXPECT_EQ(app::failureReasonOf(*failure), app::FailureReason::TooLarge) << "told apart from no connection";
    EXPECT_TRUE(log.contains("A news reply was larger than 8 MB and was refused"));
}

TEST_F(APIManagerTest, ATruncatedFrontPageIsNotKeptAndTheNextAskGetsTheGoodOne) {
    // The URL cache once kept this reply for a year, and the front page never loaded again.
    const std::string path = "/ws/v2/news/navigation_articles/12/0";
    // The reply breaks off inside an entry yet allows itself to be kept for a year, so a copy left
    // in the URL cache would answer the next request in place of the server.
    serve(path, {200, R"([{"article_id":1,"sub_category_id":)", "application/json", "max-age=31536000"});
    // Makes the same request each time and returns both outcomes, so a test can check that exactly
    // one of them is filled.
    auto ask = [&] {
        std::optional<std::vector<app::ArticlePtr>> page;
        std::optional<platform::Error> error;
        bool done = false;
        api_->getNavigationArticlesForNavigationID("12", 0, [&](auto articles) {
            if (articles)
                page = *articles;
            else
                error = articles.error();
            done = true;
        });
        waitFor(done);
        return std::make_pair(page, error);
    };
    auto [broken, brokenError] = ask();
    EXPECT_FALSE(broken);
    ASSERT_TRUE(brokenError);
    EXPECT_EQ(brokenError->code, app::kAPIErrorNotJSON);

    // Nor is a reply of another shape than the list asked for.
    serve(path, {200, R"({"article_id":1,"sub_category_id":"120"})", "application/json", "max-age=31536000"});
    auto [object, objectError] = ask();
    EXPECT_FALSE(object);
    ASSERT_TRUE(objectError);
    EXPECT_EQ(objectError->code, app::kAPIErrorNotJSON);

    // Nor a page of entries of which none reads: every text null, or objects where texts belong.
    for (const char* unusable : {R"([{"article_id":null,"sub_category_id":null,"article_title":null}])",
                                 R"([{"article_id":{"id":1},"article_title":["a"]},{"article_id":[]},7])"}) {
        // A page is refused when none of its entries can be used, which is not the same as an
        // empty list. The second body mixes entries with values of the wrong kind and a bare
        // number.
        SCOPED_TRACE(unusable);
        serve(path, {200, unusable, "application/json", "max-age=31536000"});
        auto [none, noneError] = ask();
        EXPECT_FALSE(none);
        ASSERT_TRUE(noneError);
        EXPECT_EQ(noneError->code, app::kAPIErrorNotJSON);
        EXPECT_EQ(app::failureReasonOf(*noneError), app::FailureReason::Unreadable);
    }

    serve(path, {200, R"([{"article_id":1,"sub_category_id":"120"}])", "application/json", "max-age=31536000"});
    auto [page, error] = ask();
    EXPECT_FALSE(error);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->size(), 1u);
    // One truncated reply, one object, two unusable pages and one good page make five. A lower
    // count would mean that a bad reply was answered from the cache.
    EXPECT_EQ(targets().size(), 5u) << "every ask reached the server";
}

TEST_F(APIManagerTest, FailedStationRequestFallsBackOnlyToTheSameStation) {
    serve("/ws/v2/news/provider/QZX", {500, "down", "text/plain"});
    serve("/ws/v2/news/provider/ABC", {500, "down", "text/plain"});
    // Saves the station while the store is set to QZX. The restart that follows drops the store's
    // memory, so the fallback has to come from what was saved.
    store().setProvider(app::Provider::providerWithData({{"name", "QZX News"}}, catalogue()));
    restartStore();
    // The fixture's client was built with the store from before the restart, so it is replaced.
    api_ = std::make_shared<APIManager>(context()->storePointer(), context()->httpHandle());
    pointAt(server_.baseUrl());
    auto fetch = [&] {
        std::pair<app::ProviderPtr, std::optional<platform::Error>> result;
        bool done = false;
        api_->getProvider("", [&](platform::Result<app::ProviderPtr> provider) {
            if (provider)
                result.first = *provider;
            else
                result.second = provider.error();
            done = true;
        });
        EXPECT_TRUE(runUntil([&] { return done; }));
        return result;
    };
    auto [saved, noError] = fetch();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->name(), "QZX News");
    // When the saved station stands in, the caller sees a success and no sign of the failed
    // request.
    EXPECT_FALSE(noError);

    // With another station chosen, the saved one must not be shown in its place, so the caller
    // gets the error, 40001 for the status 500.
    store().setProviderName("ABC");
    auto [none, error] = fetch();
    EXPECT_FALSE(none);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, 40001);

    // A reply without a name still succeeds and reaches the caller. Such a station has no
    // dictionary form, so no station is left in the defaults afterwards, not even the former one.
    serve("/ws/v2/news/provider/ABC", {200, R"({"station_id":"9"})"});
    auto [nameless, fine] = fetch();
    ASSERT_TRUE(nameless) << (fine ? fine->description : "no error");
    EXPECT_FALSE(fine);
    EXPECT_FALSE(context()->defaults().hasKey(app::keys::kProvider));
}

TEST_F(APIManagerTest, ANestedStationReplyKeepsTheSavedStation) {
    // Wraps a 5 in the given number of lists: a depth of 2 gives [[5]].
    auto nested = [](std::size_t depth) { return std::string(depth, '[') + "5" + std::string(depth, ']'); };
    // The numbers 5 and 4 are there to be recognised later: they show whether the saved station
    // was left alone or overwritten.
    store().setProvider(app::Provider::providerWithData(
        {{"name", "QZX News"}, {"ad_configuration", {{"gemini_ad_interval", 5}, {"dfp_ad_interval", 4}}}},
        catalogue()));
    restartStore();
    api_ = std::make_shared<APIManager>(context()->storePointer(), context()->httpHandle());
    pointAt(server_.baseUrl());
    auto fetch = [&] {
        std::pair<app::ProviderPtr, std::optional<platform::Error>> result;
        bool done = false;
        api_->getProvider("", [&](platform::Result<app::ProviderPtr> provider) {
            if (provider)
                result.first = *provider;
            else
                result.second = provider.error();
            done = true;
        });
        EXPECT_TRUE(runUntil([&] { return done; }));
        return result;
    };

    // Nested 50,000 deep: refused as it is read; the saved station stands in.
    serve("/ws/v2/news/provider/QZX", {200, R"({"name": "Evil", "ad_configuration": {"gemini_ad_interval": )" +
                                                nested(50'000) + R"(, "dfp_ad_interval": )" + nested(50'000) + "}}"});
    auto [saved, noError] = fetch();
    ASSERT_TRUE(saved);
    EXPECT_FALSE(noError);
    EXPECT_EQ(saved->name(), "QZX News");
    // The name and the interval are the saved ones, so nothing of the refused reply was mixed into
    // the station.
    EXPECT_EQ(saved->geminiInterval(), json(5));
    // The defaults must still hold the old values as well, or the damage would show at the next
    // start. The intervals lie at the top level of the saved dictionary, not inside
    // ad_configuration.
    EXPECT_EQ(context()->defaults().dictionaryForKey(app::keys::kProvider)["dfp_ad_interval"], json(4));

    // Nested within bounds: read, but an interval that is no number is not kept.
    serve("/ws/v2/news/provider/QZX", {200, R"({"name": "QZX News", "ad_configuration": {"gemini_ad_interval": )" +
                                                nested(20) + R"(, "dfp_ad_interval": {"a": {"b": 1}}}})"});
    auto [fresh, fine] = fetch();
    ASSERT_TRUE(fresh);
    EXPECT_FALSE(fine);
    // A list 20 deep is within what the reader accepts, but it is no number, so the interval is
    // left unset while the rest of the station is used.
    EXPECT_FALSE(fresh->geminiInterval());
    EXPECT_FALSE(fresh->DFPInterval());
    // The new station replaces the saved one as a whole: the former 5 and 4 must not survive
    // beside the new name.
    const auto stored = context()->defaults().dictionaryForKey(app::keys::kProvider);
    EXPECT_FALSE(stored.contains("gemini_ad_interval"));
    EXPECT_FALSE(stored.contains("dfp_ad_interval"));
}

// Builds a forecast with the given number of days and hours. The times rise by 86400 seconds a day
// and 3600 an hour, so each entry has a time of its own.
json weatherReply(int days, int hours) {
    json reply = {{"current_conditions", {{"temperature", 71}, {"sky_conditions", "Clear"}}}};
    reply["forecast"] = json::array();
    reply["hourly_forecast"] = json::array();
    for (int i = 0; i < days; ++i) reply["forecast"].push_back({{"day_start", 1772600000 + i * 86400}});
    for (int i = 0; i < hours; ++i) reply["hourly_forecast"].push_back({{"time", 1772600000 + i * 3600}});
    return reply;
}

TEST_F(APIManagerTest, WeatherIsCappedStoredAndAnnounced) {
    int announced = 0;
    auto token = platform::NotificationCenter::defaultCenter().addObserver(app::notifications::kWeatherDataDownloaded,
                                                                           nullptr, [&](const auto&) { ++announced; });
    // The address writes coordinates with six decimals. 39.75 and -89.625 are exact in a 32-bit
    // float, so no rounding shows in the path.
    serve("/ws/v2/weather/all/coordinates/39.750000/-89.625000", {200, weatherReply(20, 400).dump()});
    api_->getWeatherDataForLat(39.75f, -89.625f);
    api_->getWeatherDataForLat(39.75f, -89.625f);
    // The flag is up as soon as the call returns, and it is what makes the second call do nothing.
    EXPECT_TRUE(api_->isDownloadingWeather());
    ASSERT_TRUE(runUntil([&] { return !api_->isDownloadingWeather(); }));
    EXPECT_EQ(targets().size(), 1u) << "the second call while one is in flight sends nothing";
    EXPECT_EQ(announced, 1);
    ASSERT_TRUE(store().weather().weatherForecast() && store().weather().weatherHourlyForecast());
    // 20 days are cut to 15 and 400 hours to 360, which is the same 15 days at 24 hours each.
    EXPECT_EQ(store().weather().weatherForecast()->size(), 15u);
    EXPECT_EQ(store().weather().weatherHourlyForecast()->size(), 360u);
    EXPECT_EQ(store().weather().currentLocation(), "Springfield, IL");
    auto& defaults = context()->defaults();
    EXPECT_EQ(defaults.arrayForKey(app::keys::kWeatherHourly).size(), 360u);
    EXPECT_EQ(defaults.stringForKey(app::keys::kWeatherLocation), "Springfield, IL");

    // Far from every known place: the weather is still stored and the flag cleared.
    serve("/ws/v2/weather/all/coordinates/0.000000/-30.000000", {200, weatherReply(2, 0).dump()});
    // This point has no place name and its reply has no hours, so it tests two gaps at once: the
    // download must finish and be announced all the same.
    api_->getWeatherDataForLat(0, -30);
    ASSERT_TRUE(runUntil([&] { return !api_->isDownloadingWeather(); }));
    EXPECT_EQ(announced, 2);
    ASSERT_TRUE(store().weather().weatherHourlyForecast());
    EXPECT_TRUE(store().weather().weatherHourlyForecast()->empty());
    EXPECT_EQ(defaults.arrayForKey(app::keys::kWeatherHourly).size(), 360u) << "an empty list keeps the cache";
    // The name from the first download has to go, or Springfield would stand beside weather from
    // the ocean.
    EXPECT_FALSE(store().weather().currentLocation());
    EXPECT_EQ(store().weather().currentCoordinate(), (platform::location::Coordinate{0, -30}));

    serve("/ws/v2/weather/all/coordinates/1.000000/1.000000", {500, "x", "text/plain"});
    api_->getWeatherDataForLat(1, 1);
    // The flag must fall after a failure too. If it stayed up, later calls would be taken for
    // repeats of a running download and send nothing.
    ASSERT_TRUE(runUntil([&] { return !api_->isDownloadingWeather(); }));
    EXPECT_EQ(announced, 2) << "a failed download posts nothing";
    ASSERT_TRUE(store().weather().weatherForecast());
    // The two days are those of the download before: a failure leaves the last good forecast in
    // place.
    EXPECT_EQ(store().weather().weatherForecast()->size(), 2u);

    auto fresh = std::make_shared<APIManager>(context()->storePointer(), context()->httpHandle());
    ASSERT_TRUE(store().weather().weatherForecast());
    EXPECT_EQ(store().weather().weatherForecast()->size(), 2u) << "a new client loads the cached weather";
}

TEST_F(APIManagerTest, WeatherForAPlaceTextAndAnUnknownPlace) {
    auto window = std::make_shared<platform::ui::Window>(platform::ui::Rect{0, 0, 320, 568});
    window->makeKeyAndVisible();
    api_->getWeatherDataForLocation("springfield, illinois");
    // The place is looked up before the download starts, so the flag alone would be down at once.
    // Waiting for a recorded request as well makes sure that the download has begun and ended.
    ASSERT_TRUE(runUntil([&] { return !targets().empty() && !api_->isDownloadingWeather(); }));
    // The gazetteer's Springfield, Illinois (39.7990, -89.6440) narrowed to 32-bit floats.
    EXPECT_EQ(targets().back(), "/ws/v2/weather/all/coordinates/39.799000/-89.643997");

    EXPECT_TRUE(platform::ui::AlertView::visibleAlerts().empty()) << "a known place raises no alert";

    api_->getWeatherDataForLocation("Atlantis, ZZ");
    // For an unknown place the sign to wait for is the alert, as no weather request follows.
    ASSERT_TRUE(runUntil([] { return platform::ui::AlertView::topAlert() != nullptr; }));
    auto alert = platform::ui::AlertView::topAlert();
    EXPECT_EQ(alert->title(), "");
    EXPECT_EQ(alert->message(), "Please provide a valid location.");
    ASSERT_EQ(alert->numberOfButtons(), 1);
    EXPECT_EQ(alert->buttonTitleAtIndex(0), "OK");
}

// The weather screen's place search: the client tells its caller what the geocoder found and
// fetches the weather of a known place; the caller, not the client, tells the user.
TEST_F(APIManagerTest, APlaceSearchAnswersItsCallerAndAlertsNothing) {
    const struct Case {
        const char* place;
        bool found;
    } cases[] = {{"Atlantis, ZZ", false}, {"springfield, illinois", true}};
    for (const auto& c : cases) {
        // The outer optional tells whether the callback has come at all. The result inside tells
        // whether the place was found, and that is the part compared below.
        std::optional<platform::Result<std::optional<platform::location::Coordinate>>> answer;
        api_->getWeatherDataForPlace(c.place, [&](auto found) { answer = std::move(found); });
        ASSERT_TRUE(runUntil([&] { return answer.has_value(); })) << c.place;
        EXPECT_EQ(static_cast<bool>(*answer), c.found) << c.place;
        EXPECT_TRUE(platform::ui::AlertView::visibleAlerts().empty()) << c.place;
    }
    // The unknown place is searched first, so a weather request made for it by mistake would have
    // been recorded and would raise the count above 1.
    ASSERT_TRUE(runUntil([&] { return !targets().empty() && !api_->isDownloadingWeather(); }));
    EXPECT_EQ(targets().size(), 1u) << "only the known place's weather is asked for";
    EXPECT_EQ(targets().back(), "/ws/v2/weather/all/coordinates/39.799000/-89.643997");
}

TEST_F(APIManagerTest, AppStoreLookupAnswersTheFirstRecord) {
    struct Case {
        std::string body;
        std::optional<json> record;
    };
    // An empty list, a missing list and a reply that is no object all count as a successful lookup
    // without a record. A caller must therefore check for the record as well as for an error.
    const Case cases[] = {
        {R"({"results":[{"trackName":"QZX Weather"},{"trackName":"Other"}]})", json{{"trackName", "QZX Weather"}}},
        {R"({"results":[]})", std::nullopt},
        {R"({"resultCount":0})", std::nullopt},
        {R"([1,2])", std::nullopt},
    };
    for (const auto& c : cases) {
        serve("/store/lookup", {200, c.body});
        bool done = false;
        api_->getAppDataForAppID("55", [&](auto record) {
            // If the lookup fails, this assertion leaves the callback before the flag is set, so
            // the wait below then times out and fails as well.
            ASSERT_TRUE(record) << c.body;
            EXPECT_EQ(*record, c.record) << c.body;
            done = true;
        });
        waitFor(done);
    }
}

}  // namespace
