#include "platform/ads/BannerView.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/foundation/Bundle.hpp"
#include "platform/ui/Image.hpp"
#include "support/LoopbackServer.hpp"
#include "support/MainLoopTest.hpp"

namespace ads = platform::ads;

namespace {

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
        auto json = [](const char* body) {
            return [body](const httplib::Request&, httplib::Response& r) { r.set_content(body, "application/json"); };
        };
        const std::string png =
            testing_support::readFile(testing_support::sourcePath("demo/ads/banner/qzx_inline.png"));
        server_.server.Get("/ads/banner/good.json",
                           json(R"({"image": "art.png", "click": "https://shop.example.com"})"));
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
        server_.server.set_keep_alive_max_count(1);
        server_.start();
        platform::Bundle::main().setInfoOverride(ads::kAdServerInfoKey, server_.baseUrl() + "/ads");
    }
    void TearDown() override {
        platform::Bundle::main().setInfoOverride(ads::kAdServerInfoKey, nullptr);
        server_.stop();
        MainLoopTest::TearDown();
    }

    testing_support::LoopbackServer server_;
};

TEST_F(BannerViewTest, ServerAnswersBecomeCreativesOrFailures) {
    struct Case {
        std::string unit;
        long expectedError;  // 0: a creative arrives
    };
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
        ASSERT_TRUE(runUntil([&] { return outcome->received + outcome->failed > 0; })) << c.unit;
        EXPECT_FALSE(banner->isLoading());
        if (c.expectedError == 0) {
            EXPECT_EQ(outcome->received, 1) << c.unit << ": " << outcome->error.description;
            ASSERT_TRUE(banner->creativeImage()) << c.unit;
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
    banner->loadRequest(ads::AdRequest::request());
    ASSERT_TRUE(runUntil([&] { return outcome->failed > 0; }));
    runUntil([] { return false; }, 0.3);
    EXPECT_EQ(outcome->received, 0);
    EXPECT_EQ(outcome->failed, 1);

    // A banner released mid-load is not called back.
    banner->setAdUnitID("good");
    banner->loadRequest(ads::AdRequest::request());
    banner.reset();
    runUntil([] { return false; }, 0.3);
    EXPECT_EQ(outcome->received, 0);

    platform::Bundle::main().setInfoOverride(ads::kAdServerInfoKey, "file:///etc");
    auto other = std::make_shared<ads::BannerView>();
    other->setDelegate(outcome);
    other->setAdUnitID("good");
    other->loadRequest(ads::AdRequest::request());
    ASSERT_TRUE(runUntil([&] { return outcome->failed == 2; }));
    EXPECT_EQ(outcome->error.code, ads::kErrorNoServer);
}

}  // namespace
