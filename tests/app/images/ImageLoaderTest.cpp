#include "app/images/ImageLoader.hpp"

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>

#include <cairo.h>
#include <gtest/gtest.h>

#include "platform/net/HttpClient.hpp"
#include "platform/net/UrlCache.hpp"
#include "platform/ui/Image.hpp"
#include "support/LoopbackServer.hpp"
#include "support/MainLoopTest.hpp"

namespace {

class ImageLoaderTest : public testing_support::MainLoopTest {
protected:
    std::shared_ptr<platform::ui::Image> load(const std::string& url) {
        std::shared_ptr<platform::ui::Image> image;
        bool done = false;
        loader_->loadImage(url, [&](std::shared_ptr<platform::ui::Image> loaded) {
            EXPECT_TRUE(platform::isMainThread());
            image = std::move(loaded);
            done = true;
        });
        EXPECT_TRUE(runUntil([&] { return done; }));
        return image;
    }

    // A client of the test's own, whose URL cache (in memory) no other test shares.
    std::shared_ptr<app::ImageLoader> loader_ = app::ImageLoader::create(
        std::make_shared<platform::net::HttpClient>(std::make_shared<platform::net::UrlCache>(4u << 20, 0, "")));
};

// A picture cut short in transit, sent with a year's freshness, must not stand in the URL
// cache: the next ask fetches it again, and only the decoded one is kept.
TEST_F(ImageLoaderTest, APictureThatDoesNotDecodeIsAskedForAgain) {
    const std::string png = testing_support::readFile(testing_support::fixturePath("engine/tile.png"));
    std::atomic<int> asked{0};
    testing_support::LoopbackServer server;
    server.server.Get("/pic.png", [&](const httplib::Request&, httplib::Response& response) {
        response.set_header("Cache-Control", "max-age=31536000");
        response.set_header("Connection", "close");  // stopping the server waits for no idle connection
        response.set_content(asked++ == 0 ? png.substr(0, png.size() / 2) : png, "image/png");
    });
    server.start();
    const auto url = server.baseUrl() + "/pic.png";

    EXPECT_FALSE(load(url));
    auto image = load(url);
    ASSERT_TRUE(image);
    EXPECT_GT(image->size().width, 0);
    EXPECT_EQ(asked, 2);
    loader_->clearCache();
    EXPECT_TRUE(load(url)) << "from the URL cache";
    EXPECT_EQ(asked, 2);
    server.stop();
}

// Pictures stay in memory up to a budget of bytes, not a number of pictures: a screen twice
// as large must not keep twice the memory. The least recently shown picture goes first.
TEST_F(ImageLoaderTest, TheMemoryCacheKeepsPicturesUpToItsBytesLeastRecentlyUsedFirst) {
    constexpr int kSide = 1200;  // 5.76 MB decoded: ten of them are more than the budget
    static_assert(10 * kSide * kSide * 4 > app::ImageLoader::kMaxCachedBytes);
    auto picture = platform::ui::Image::draw({kSide, kSide}, 1, [](cairo_t*) {});
    ASSERT_TRUE(picture);
    const std::string png = picture->pngData();
    std::map<std::string, int> asked;
    std::mutex askedMutex;
    testing_support::LoopbackServer server;
    server.server.Get(R"(/pic(\d+)\.png)", [&](const httplib::Request& request, httplib::Response& response) {
        {
            std::lock_guard lock(askedMutex);
            ++asked[request.path];
        }
        response.set_header("Cache-Control", "no-store");  // only the memory cache keeps it
        response.set_header("Connection", "close");
        response.set_content(png, "image/png");
    });
    server.start();
    auto url = [&](int i) { return server.baseUrl() + "/pic" + std::to_string(i) + ".png"; };
    auto requests = [&](int i) {
        std::lock_guard lock(askedMutex);
        return asked["/pic" + std::to_string(i) + ".png"];
    };

    for (int i = 0; i < 5; ++i) ASSERT_TRUE(load(url(i)));
    ASSERT_TRUE(load(url(0)));
    EXPECT_EQ(requests(0), 1) << "shown again from memory, and now the most recently used";
    for (int i = 5; i < 10; ++i) ASSERT_TRUE(load(url(i)));
    EXPECT_LE(loader_->cachedBytes(), app::ImageLoader::kMaxCachedBytes);
    EXPECT_GE(loader_->cachedBytes(), 8u * kSide * kSide * 4) << "only what did not fit went";
    ASSERT_TRUE(load(url(0)));
    EXPECT_EQ(requests(0), 1);
    ASSERT_TRUE(load(url(1)));
    EXPECT_EQ(requests(1), 2) << "the least recently used picture went first";
    server.stop();
}

}  // namespace
