#include "app/util/ImageLoader.hpp"

#include <algorithm>
#include <atomic>
#include <memory>

#include <gtest/gtest.h>

#include "platform/ui/Image.hpp"
#include "support/LoopbackServer.hpp"
#include "support/MainLoopTest.hpp"

namespace {

class ImageLoaderTest : public testing_support::MainLoopTest {
protected:
    std::shared_ptr<platform::ui::Image> load(const std::string& url) {
        std::shared_ptr<platform::ui::Image> image;
        bool done = false;
        loader_.loadImage(url, [&](std::shared_ptr<platform::ui::Image> loaded) {
            EXPECT_TRUE(platform::isMainThread());
            image = std::move(loaded);
            done = true;
        });
        EXPECT_TRUE(runUntil([&] { return done; }));
        return image;
    }

    app::ImageLoader loader_;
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
    loader_.clearCache();
    EXPECT_TRUE(load(url)) << "from the URL cache";
    EXPECT_EQ(asked, 2);
    server.stop();
}

}  // namespace
