#include <fstream>

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include "cli/demo/DemoService.hpp"
#include "support/LoopbackServer.hpp"
#include "support/MainLoopTest.hpp"

TEST(DemoServiceTest, ServesFolderAndRefusesEverythingElse) {
    auto root = testing_support::makeTempDir("demo-root");
    std::filesystem::create_directories(root / "news/provider");
    std::ofstream(root / "news/provider/QZX.json") << R"({"call_letters":"QZX"})";
    std::ofstream(root / "page.html") << "<img src=\"{{DEMO_BASE_URL}}/a.png\">";
    auto outside = root.parent_path() / (root.filename().string() + "-secret.txt");
    std::ofstream(outside) << "secret";
    std::filesystem::create_symlink(outside, root / "link.txt");

    demo::DemoService service(root);
    ASSERT_TRUE(service.start());
    auto client = testing_support::loopbackClient(service.port());

    struct Case {
        std::string path;
        int status;
        std::string type;
    } cases[] = {
        {"/news/provider/QZX", 200, "application/json"},
        {"/news/provider/QZX.json", 200, "application/json"},
        {"/page.html", 200, "text/html; charset=utf-8"},
        {"/news/provider/QAB", 404, ""},
        {"/../" + outside.filename().string(), 404, ""},
        {"/news/%2e%2e/%2e%2e/" + outside.filename().string(), 404, ""},
        {"/link.txt", 404, ""},
        // A page past the last one is an empty list; other missing news paths stay missing.
        {"/ws/v2/news/navigation_articles/3/7", 200, "application/json"},
        {"/ws/v2/news/sub_category/31/2", 200, "application/json"},
        {"/ws/v2/news/sub_category/31/x", 404, ""},
        {"/ws/v2/news/article/1001/11", 404, ""},
    };
    for (const auto& c : cases) {
        auto res = client.Get(c.path);
        ASSERT_TRUE(res) << c.path;
        EXPECT_EQ(res->status, c.status) << c.path;
        if (res->status == 200) {
            EXPECT_EQ(res->get_header_value("Content-Type"), c.type) << c.path;
            EXPECT_EQ(res->body.find("secret"), std::string::npos);
        }
    }
    EXPECT_EQ(service.baseUrl(), "http://127.0.0.1:" + std::to_string(service.port()));
    // Text replies carry the service's own address in place of the token.
    EXPECT_EQ(client.Get("/page.html")->body, "<img src=\"" + service.baseUrl() + "/a.png\">");
    service.stop();
    std::filesystem::remove_all(root);
    std::filesystem::remove(outside);
}

TEST(DemoServiceTest, SearchFindsFeedArticlesByTitleOrTextOnce) {
    auto root = testing_support::makeTempDir("demo-search");
    std::filesystem::create_directories(root / "ws/v2/news/sub_category/11");
    std::filesystem::create_directories(root / "ws/v2/news/sub_category/12");
    std::ofstream(root / "ws/v2/news/sub_category/11/0.json")
        << R"([{"article_id":"1","article_title":"Bridge reopens","article_text":"<p>Drivers return</p>"},
              {"article_id":"2","article_title":"Garden opens","article_text":"<p>Forty beds</p>"}])";
    std::ofstream(root / "ws/v2/news/sub_category/12/0.json")
        << R"([{"article_id":"1","article_title":"Bridge reopens","article_text":"again"}, 7, "x"])";
    std::ofstream(root / "ws/v2/news/sub_category/12/1.json") << "[{\"article_id\":";
    demo::DemoService service(root);
    ASSERT_TRUE(service.start());
    auto client = testing_support::loopbackClient(service.port());
    struct Case {
        const char* path;
        const char* ids;
    } cases[] = {
        {"/ws/v2/news/search/QZX/bridge", "1"}, {"/ws/v2/news/search/QZX/FORTY%20BEDS", "2"},
        {"/ws/v2/news/search/QZX/open", "1,2"}, {"/ws/v2/news/search/QZX/nothing", ""},
        {"/ws/v2/news/search/QZX/", ""},
    };
    for (const auto& c : cases) {
        auto res = client.Get(c.path);
        ASSERT_TRUE(res) << c.path;
        EXPECT_EQ(res->status, 200) << c.path;
        auto found = nlohmann::json::parse(res->body, nullptr, false);
        ASSERT_TRUE(found.is_array()) << c.path;
        std::string ids;
        for (const auto& a : found) ids += (ids.empty() ? "" : ",") + a.value("article_id", std::string());
        EXPECT_EQ(ids, c.ids) << c.path;
    }
    service.stop();
    std::filesystem::remove_all(root);
}
