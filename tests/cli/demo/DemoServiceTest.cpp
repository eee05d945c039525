/*
 * Runs the demo station's HTTP service on a loopback port and checks what it sends over real
 * connections. Each test takes a folder to serve, starts the service, connects to the port it
 * reports, judges the replies and stops the service. The first three tests write small temporary
 * folders, so their expected replies follow from files seen in the test itself; the last serves
 * the folder at STATION_DEMO_DIR. The tests share no state, and a temporary folder is removed only
 * once the service reading it has stopped.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <fstream>
#include <string>
#include <thread>
#include <utility>

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include "StationPaths.hpp"
#include "cli/demo/DemoHostileReplies.hpp"
#include "cli/demo/DemoService.hpp"
#include "cli/demo/DemoTileService.hpp"
#include "support/LoopbackServer.hpp"
#include "support/MainLoopTest.hpp"
#include "support/RemoveFolder.hpp"

TEST(DemoServiceTest, ServesFolderAndRefusesEverythingElse) {
    auto root = testing_support::makeTempDir("demo-root");
    std::filesystem::create_directories(root / "news/provider");
    std::ofstream(root / "news/provider/QZX.json") << R"({"call_letters":"QZX"})";
    std::ofstream(root / "page.html") << "<img src=\"{{DEMO_BASE_URL}}/a.png\">";
    // The file lies beside the root, not in it, so the climbing paths below have a real target:
    // /../name goes up one level, and /news/%2e%2e/%2e%2e/name decodes to /news/../../name, which
    // ends at the same file. A 404 there means a refusal, not a missing file.
    auto outside = root.parent_path() / (root.filename().string() + "-secret.txt");
    std::ofstream(outside) << "secret";
    // The link's own name is inside the root and only its target is outside, so a check of the
    // request path's text alone would let it through.
    std::filesystem::create_symlink(outside, root / "link.txt");

    demo::DemoService service(root);
    ASSERT_TRUE(service.start());
    auto client = testing_support::loopbackClient(service.port());

    struct Case {
        std::string path;
        int status;
        // Compared only when the status is 200, so the refused paths leave it empty.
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
        // A httplib result is empty when the transport fails, so it has to be tested before the
        // reply is read through it.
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
    testing_support::removeFolder(root);
    std::filesystem::remove(outside);
}

// A client that connects and writes its request only later (a web engine's network process on
// a busy machine) is answered, though kept-alive connections wait only a second for their
// next request.
TEST(DemoServiceTest, AConnectionsFirstRequestMayComeLate) {
    auto root = testing_support::makeTempDir("demo-root");
    std::ofstream(root / "page.html") << "<p>late</p>";
    demo::DemoService service(root);
    ASSERT_TRUE(service.start());
    const int sock = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(service.port()));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(connect(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    // At 1.5 s the wait is past the one-second limit for a next request, so a server that held a
    // first request to that limit would have closed the connection by now.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    // "Connection: close" has the server end the connection after its reply, and that is what ends
    // the read loop below: recv then returns 0.
    const std::string request = "GET /page.html HTTP/1.1\r\nHost: demo\r\nConnection: close\r\n\r\n";
    ASSERT_EQ(send(sock, request.data(), request.size(), MSG_NOSIGNAL), static_cast<ssize_t>(request.size()));
    // With a server that neither answers nor closes, recv fails after 60 s and the test ends in a
    // failed check instead of hanging.
    timeval bound{60, 0};
    setsockopt(sock, SOL_SOCKET, SO_RCVTIMEO, &bound, sizeof bound);
    std::string answer;
    char buffer[4096];
    for (ssize_t n; (n = recv(sock, buffer, sizeof buffer, 0)) > 0;) answer.append(buffer, static_cast<size_t>(n));
    close(sock);
    EXPECT_EQ(answer.rfind("HTTP/1.1 200 OK", 0), 0u) << "the connection was closed unanswered: " << answer;
    EXPECT_NE(answer.find("<p>late</p>"), std::string::npos);
    service.stop();
    testing_support::removeFolder(root);
}

TEST(DemoServiceTest, SearchFindsFeedArticlesByTitleOrTextOnce) {
    auto root = testing_support::makeTempDir("demo-search");
    std::filesystem::create_directories(root / "ws/v2/news/sub_category/11");
    std::filesystem::create_directories(root / "ws/v2/news/sub_category/12");
    std::ofstream(root / "ws/v2/news/sub_category/11/0.json")
        << R"([{"article_id":"1","article_title":"Bridge reopens","article_text":"<p>Drivers return</p>"},
              {"article_id":"2","article_title":"Garden opens","article_text":"<p>Forty beds</p>"}])";
    // Article 1 stands in both categories, so a search that did not drop repeats would list it
    // twice. The 7 and the "x" are not article objects and must not spoil the search.
    std::ofstream(root / "ws/v2/news/sub_category/12/0.json")
        << R"([{"article_id":"1","article_title":"Bridge reopens","article_text":"again"}, 7, "x"])";
    // This page breaks off inside its JSON, yet every search below must still answer 200 with the
    // matches of the other pages.
    std::ofstream(root / "ws/v2/news/sub_category/12/1.json") << "[{\"article_id\":";
    demo::DemoService service(root);
    ASSERT_TRUE(service.start());
    auto client = testing_support::loopbackClient(service.port());
    struct Case {
        const char* path;
        // Expected article_id values, joined by commas in the order of the reply. "open" gives 1,2
        // because it occurs within both "reopens" and "opens"; "FORTY BEDS" finds article 2 by its
        // text, in another letter case.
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
        // With exceptions off, a malformed body becomes a discarded value, which is not an array,
        // so the next check fails and names the path.
        auto found = nlohmann::json::parse(res->body, nullptr, false);
        ASSERT_TRUE(found.is_array()) << c.path;
        std::string ids;
        for (const auto& a : found) ids += (ids.empty() ? "" : ",") + a.value("article_id", std::string());
        EXPECT_EQ(ids, c.ids) << c.path;
    }
    service.stop();
    testing_support::removeFolder(root);
}

// A run told that some services misbehave gets their hostile replies on those services'
// routes only: the rest of the demo answers as ever.
TEST(DemoServiceTest, HostileServicesMisbehaveOnTheirOwnRoutesOnly) {
    demo::DemoService service(STATION_DEMO_DIR);
    demo::DemoHostility hostility;
    hostility.tiles = demo::HostileReply::Endless;
    hostility.news = demo::HostileReply::GzipBomb;
    service.setHostility(hostility);
    demo::DemoTileService::install(service);
    ASSERT_TRUE(service.start());
    auto client = testing_support::loopbackClient(service.port());

    constexpr std::size_t kEnough = 4u << 20;  // past every reply the demo sends
    const std::pair<std::string, bool> cases[] = {
        {"/tilesvc/tile/radar/0/20261216080000/3/1/2.png", true},
        {"/tilesvc/tile/0117/0/20261216080000/0/0/0.png", false},  // a feature layer's document
        {"/ws/v2/news/navigation_articles/1/0", true},
        {"/ws/v2/news/sub_category/31/0", true},
        {"/ws/v2/news/provider/QZX", false},
    };
    for (const auto& [path, hostile] : cases) {
        std::size_t received = 0;
        // Returning false makes httplib cancel the request and hand back an empty result. A reply
        // that reaches 4194304 bytes (4 << 20) is cut off there, while an ordinary one ends
        // earlier and leaves a result to read.
        auto res = client.Get(path, [&](const char*, std::size_t length) {
            received += length;
            return received < kEnough;
        });
        EXPECT_EQ(!res, hostile) << path << ": a reply that ends is no hostile one";
        if (res) {
            EXPECT_EQ(res->status, 200) << path;
        }
    }
    service.stop();
}
