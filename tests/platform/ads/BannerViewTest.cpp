/*
 * Runs BannerView against a loopback HTTP server, from loadRequest to the delegate callback. SetUp
 * registers one path per kind of answer and stores the server's address in the bundle info, so a
 * test picks an answer just by its ad unit ID. Callbacks arrive only while the main loop turns,
 * which is why the tests wait with runUntil and read the counts in Outcome afterwards. The last
 * test repeats the load inside an application and ends the process while the request is still
 * open.
 */
#include "platform/ads/BannerView.hpp"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/foundation/Bundle.hpp"
#include "platform/net/HttpClient.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Window.hpp"
#include "support/LoopbackServer.hpp"
#include "support/MainLoopTest.hpp"

namespace ads = platform::ads;

namespace {

// Counts callbacks instead of setting flags, so a repeated callback shows up as well as a missing
// one. The error is the last one reported and is not cleared by a later success.
struct Outcome : ads::BannerViewDelegate {
    void adViewDidReceiveAd(ads::BannerView&) override { ++received; }
    void adViewDidFailToReceiveAd(ads::BannerView&, const platform::Error& e) override {
        ++failed;
        error = e;
    }
    int received = 0;
    int failed = 0;
    platform::Error error;
};

class BannerViewTest : public testing_support::MainLoopTest {
protected:
    void SetUp() override {
        MainLoopTest::SetUp();
        // The handler keeps the pointer, not a copy of the text, so body must outlive the server;
        // string literals do.
        auto json = [](const char* body) {
            return [body](const httplib::Request&, httplib::Response& r) { r.set_content(body, "application/json"); };
        };
        // One real picture serves both image paths, whole as art.png and cut in half as half.png.
        // The handlers capture it by value because they run after SetUp has returned.
        const std::string png =
            testing_support::readFile(testing_support::sourcePath("demo/ads/banner/qzx_inline.png"));
        server_.server.Get("/ads/banner/good.json",
                           json(R"({"image": "art.png", "click": "https://shop.example.com"})"));
        // Registered with a plain space, since httplib matches the decoded path and not the
        // escaped one in the request line.
        server_.server.Get("/ads/banner/good unit.json", json(R"({"image": "art.png"})"));
        server_.server.Get("/ads/banner/garbled.json", json(R"({"image": )"));
        server_.server.Get("/ads/banner/broken.json", json(R"({"image": "half.png"})"));
        server_.server.Get("/ads/banner/down.json",
                           [](const httplib::Request&, httplib::Response& r) { r.status = 503; });
        server_.server.Get("/ads/banner/art.png",
                           [png](const httplib::Request&, httplib::Response& r) { r.set_content(png, "image/png"); });
        server_.server.Get("/ads/banner/half.png", [png](const httplib::Request&, httplib::Response& r) {
            r.set_content(png.substr(0, png.size() / 2), "image/png");
        });
        // Answers only after the test is over: a request that stays pending.
        server_.server.Get("/ads/banner/slow.json", [this](const httplib::Request&, httplib::Response& r) {
            slowAsked_ = true;
            std::this_thread::sleep_for(std::chrono::seconds(5));
            r.status = 503;
        });
        // One answer per connection, so an idle connection kept open by the client does not hold a
        // server thread.
        server_.server.set_keep_alive_max_count(1);
        server_.start();
        // The unit's path is added to this address: /ads plus /banner/good.json is the first path
        // registered above.
        platform::Bundle::main().setInfoOverride(ads::kAdServerInfoKey, server_.baseUrl() + "/ads");
    }
    void TearDown() override {
        server_.stop();
        MainLoopTest::TearDown();
    }

    testing_support::LoopbackServer server_;
    // Set on a server thread and polled by the test, hence atomic.
    std::atomic<bool> slowAsked_{false};
};

TEST_F(BannerViewTest, ServerAnswersBecomeCreativesOrFailures) {
    struct Case {
        std::string unit;
        long expectedError;  // 0: a creative arrives
    };
    // Each unit fails at a later or earlier stage. No path is registered for unknown, so it gets a
    // 404, which counts as no fill, while the 503 of down is a network error. The document of
    // garbled breaks off; that of broken is valid but its image is not. The empty unit is an
    // invalid request.
    const std::vector<Case> cases = {
        {"good", 0},
        {"good unit", 0},
        {"unknown", ads::kErrorNoFill},
        {"down", ads::kErrorNetwork},
        {"garbled", ads::kErrorBadResponse},
        {"broken", ads::kErrorBadImage},
        {"", ads::kErrorInvalidRequest},
    };
    for (const auto& c : cases) {
        auto banner = std::make_shared<ads::BannerView>(platform::ui::Rect(0, 0, 300, 250));
        auto outcome = std::make_shared<Outcome>();
        banner->setDelegate(outcome);
        banner->setAdSize(ads::kAdSizeMediumRectangle);
        banner->setAdUnitID(c.unit);
        banner->loadRequest(ads::AdRequest::request());
        EXPECT_EQ(outcome->received + outcome->failed, 0) << "never called back inside loadRequest";
        // Waits for either callback, so a wrong outcome fails at once with its counts instead of
        // running into the time limit.
        ASSERT_TRUE(runUntil([&] { return outcome->received + outcome->failed > 0; })) << c.unit;
        EXPECT_FALSE(banner->isLoading());
        if (c.expectedError == 0) {
            EXPECT_EQ(outcome->received, 1) << c.unit << ": " << outcome->error.description;
            ASSERT_TRUE(banner->creativeImage()) << c.unit;
            // The picture keeps its own 600 pixels although the banner is 300 wide.
            EXPECT_EQ(banner->creativeImage()->pixelWidth(), 600);
        } else {
            EXPECT_EQ(outcome->failed, 1) << c.unit;
            EXPECT_EQ(outcome->error.domain, ads::kErrorDomain);
            EXPECT_EQ(outcome->error.code, c.expectedError) << c.unit;
            EXPECT_FALSE(banner->creative());
        }
    }
}

TEST_F(BannerViewTest, NewerRequestSupersedesAndNoServerFails) {
    auto banner = std::make_shared<ads::BannerView>(platform::ui::Rect(0, 0, 320, 50));
    auto outcome = std::make_shared<Outcome>();
    banner->setDelegate(outcome);
    banner->setAdUnitID("good");
    banner->loadRequest(ads::AdRequest::request());
    banner->setAdUnitID("unknown");
    // The loop has not turned since the first load, so both requests are under way. The units
    // differ in outcome: good would raise received, unknown raises failed, and the counts
    // therefore show which request was answered.
    banner->loadRequest(ads::AdRequest::request());
    ASSERT_TRUE(runUntil([&] { return outcome->failed > 0; }));
    // The condition is never true, so this just turns the loop for 0.3 seconds and gives a late
    // answer to the first request time to show up.
    runUntil([] { return false; }, 0.3);
    EXPECT_EQ(outcome->received, 0);
    EXPECT_EQ(outcome->failed, 1);

    // A banner released mid-load is not called back.
    banner->setAdUnitID("good");
    banner->loadRequest(ads::AdRequest::request());
    banner.reset();
    runUntil([] { return false; }, 0.3);
    EXPECT_EQ(outcome->received, 0);

    // A file address is no usable ad server. The same Outcome is used again, so its failure count
    // goes from 1 to 2.
    platform::Bundle::main().setInfoOverride(ads::kAdServerInfoKey, "file:///etc");
    auto other = std::make_shared<ads::BannerView>();
    other->setDelegate(outcome);
    other->setAdUnitID("good");
    other->loadRequest(ads::AdRequest::request());
    ASSERT_TRUE(runUntil([&] { return outcome->failed == 2; }));
    EXPECT_EQ(outcome->error.code, ads::kErrorNoServer);
}

}  // namespace

// An app whose window shows a banner, as the app's screens do.
struct BannerHost : platform::ui::ApplicationDelegate {
    bool applicationDidFinishLaunchingWithOptions(platform::ui::Application&, const nlohmann::json&) override {
        window_ = std::make_shared<platform::ui::Window>(platform::ui::Rect(0, 0, 320, 480));
        banner = std::make_shared<ads::BannerView>(platform::ui::Rect(0, 0, 320, 50));
        // The slow path holds its answer back for five seconds, which leaves the request open when
        // the process exits.
        banner->setAdUnitID("slow");
        window_->addSubview(banner);
        return true;
    }
    std::shared_ptr<platform::ui::Window> window() const override { return window_; }
    std::shared_ptr<platform::ui::Window> window_;
    std::shared_ptr<ads::BannerView> banner;
};

TEST_F(BannerViewTest, QuittingWithABannerRequestPendingEndsCleanly) {
    // The banner lives in the application, which was made before the shared HTTP client, so
    // static destruction at exit takes the client first and the banner's cancellation after.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The threadsafe style starts the test program anew for the child, so SetUp runs there too and
    // the child has its own server threads. Waiting for slowAsked_ proves the request has reached
    // the server; if it never does, status 3 fails the test. The host is reset by hand because
    // std::exit does not destroy local variables, and this reference would otherwise keep the
    // banner alive past static destruction.
    EXPECT_EXIT(
        {
            auto& application = platform::ui::Application::shared();
            auto host = std::make_shared<BannerHost>();
            application.launch(host);
            host->banner->loadRequest(ads::AdRequest());
            const bool pending = runUntil([&] { return slowAsked_.load(); });
            host.reset();
            std::exit(pending ? 0 : 3);
        },
        testing::ExitedWithCode(0), "");
}
