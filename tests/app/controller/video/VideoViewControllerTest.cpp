#include "StationPaths.hpp"
#include "app/controller/video/VideoViewController.hpp"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <set>

#include "app/AppTest.hpp"
#include "app/controller/video/VideoAdTag.hpp"
#include "app/model/AdConfiguration.hpp"
#include "app/model/NavigationItem.hpp"
#include "app/util/AppNotifications.hpp"
#include "cli/demo/DemoMediaService.hpp"
#include "platform/foundation/Bundle.hpp"
#include "platform/net/HttpClient.hpp"
#include "platform/ui/AlertView.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/Window.hpp"

namespace {
using app::VideoViewController;

// The video screen presented over a root screen, with the demo station's clips, live stream
// and video-ad server on loopback.
class VideoViewControllerTest : public app_test::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        demo::DemoMediaService::install(media_);
        ASSERT_TRUE(media_.start());
        platform::Bundle::main().setInfoOverride(app::video::kVideoAdServerInfoKey, media_.baseUrl());
        dismissed_ = app::notifications::observe(app::notifications::kVideoViewControllerDismissed,
                                                 [this](const auto&) { ++dismissedCount_; });
    }

    void TearDown() override {
        screen_.reset();
        window_.reset();
        platform::Bundle::main().setInfoOverride(app::video::kVideoAdServerInfoKey, nullptr);
        AppTest::TearDown();
    }

    // An article of navigation item "6" whose ad configuration has the given units.
    app::ArticlePtr article(const std::string& videoPath, const std::optional<std::string>& preRoll,
                            const std::optional<std::string>& postRoll) {
        nlohmann::json ads{{"ad_config_id", "600"}};
        if (preRoll) ads["pre_roll"] = *preRoll;
        if (postRoll) ads["post_roll"] = *postRoll;
        store().addAdConfiguration(app::AdConfiguration::adConfigurationWithData(ads));
        store().addNavigationItem(app::NavigationItem::navigationItemWithData({{"navigation_id", "6"},
                                                                               {"type", "video_stream"},
                                                                               {"nav_name", "Newscasts"},
                                                                               {"ad_configuration", "600"}}));
        auto result = std::make_shared<app::Article>();
        result->setArticleTitle("Storm watch");
        result->setNavigationID("6");
        result->setVideoURL(videoPath.starts_with("http") ? videoPath : media_.baseUrl() + videoPath);
        return result;
    }

    std::shared_ptr<VideoViewController> present(app::ArticlePtr article, std::int32_t menuType = 0) {
        root_ = std::make_shared<platform::ui::ViewController>();
        window_ = std::make_shared<platform::ui::Window>(platform::ui::Screen::main().bounds());
        window_->setRootViewController(root_);
        window_->makeKeyAndVisible();
        screen_ = app::BaseViewController::baseViewController<VideoViewController>();
        screen_->setArticle(std::move(article));
        screen_->setMenuType(menuType);
        root_->presentViewController(screen_, false);
        return screen_;
    }

    // Runs until the screen has asked to close, then lets its dismissal animation finish.
    bool runUntilDismissed(double seconds = 30) {
        if (!runUntil([&] { return screen_->isClosing(); }, seconds)) return false;
        advance(1);
        return dismissedCount_ > 0;
    }

    nlohmann::json tracked() {
        auto reply = platform::net::HttpClient::shared().sendSync({media_.baseUrl() + "/vast/tracking"});
        return reply ? nlohmann::json::parse(reply->body) : nlohmann::json::array();
    }

    demo::DemoService media_{STATION_DEMO_DIR};
    std::shared_ptr<platform::ui::ViewController> root_;
    std::shared_ptr<platform::ui::Window> window_;
    std::shared_ptr<VideoViewController> screen_;
    platform::ObserverToken dismissed_;
    int dismissedCount_ = 0;
};

TEST_F(VideoViewControllerTest, PlaysPreRollClipAndPostRollThenClosesWithTheDismissedNotice) {
    auto screen = present(article("/media/clips/school_board.webm", "/station/preroll", "/station/postroll"));
    ASSERT_TRUE(screen->adsLoader());
    EXPECT_NE(screen->adsLoader()->requestedTags().front().find("iu=%2Fstation%2Fpreroll&"), std::string::npos);

    // The clip itself plays in the screen's own player, in the movie frame below the toolbar.
    ASSERT_TRUE(runUntil([&] { return screen->moviePlayerContainer()->player().framesShown() > 10; }, 20));
    EXPECT_EQ(screen->moviePlayerContainer()->frame(), screen->getMoivePlayerContainerRect());
    EXPECT_FALSE(screen->adsManager());

    ASSERT_TRUE(runUntilDismissed());
    EXPECT_EQ(dismissedCount_, 1);
    EXPECT_EQ(root_->presentedViewController(), nullptr);

    ASSERT_TRUE(runUntil([&] { return tracked().size() >= 6; }));
    std::multiset<std::pair<std::string, std::string>> hits;
    for (const auto& hit : tracked()) hits.emplace(hit["unit"], hit["event"]);
    for (const char* unit : {"/station/preroll", "/station/postroll"}) {
        for (const char* event : {"impression", "start", "complete"})
            EXPECT_EQ(hits.count({unit, event}), 1u) << unit << " " << event;
    }
}

TEST_F(VideoViewControllerTest, ABrokenOrEmptyAdReplyStillPlaysTheClip) {
    auto screen = present(article("/media/clips/school_board.webm", "/station/broken", "/station/empty"));
    ASSERT_TRUE(runUntil([&] { return screen->moviePlayerContainer()->player().framesShown() > 10; }, 20));
    EXPECT_FALSE(platform::ui::AlertView::topAlert());
    // The clip ends, the post-roll has no ad: the screen closes.
    ASSERT_TRUE(runUntilDismissed());
    EXPECT_EQ(dismissedCount_, 1);
}

TEST_F(VideoViewControllerTest, NoPlaythroughAfterFifteenSecondsShowsTheErrorForTheKindOfStream) {
    // A server that takes the connection and never answers.
    const int silent = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(silent, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(silent, 4), 0);
    socklen_t length = sizeof address;
    ::getsockname(silent, reinterpret_cast<sockaddr*>(&address), &length);
    const std::string url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/live.m3u8";

    for (const auto& [menuType, key] : {std::pair{12, "error_video_live_playback"}, {0, "error_video_playback"}}) {
        dismissedCount_ = 0;
        auto screen = present(article(url, std::nullopt, std::nullopt), menuType);
        advance(14.9);
        EXPECT_FALSE(platform::ui::AlertView::topAlert());
        advance(0.2);
        auto alert = platform::ui::AlertView::topAlert();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->title(), platform::localized("label_video_player"));
        EXPECT_EQ(alert->message(), platform::localized(key));
        ASSERT_TRUE(alert->pressButton(platform::localized("label_dismiss")));
        advance(1);
        EXPECT_EQ(dismissedCount_, 1);
        EXPECT_EQ(root_->presentedViewController(), nullptr);
    }
    ::close(silent);
}

TEST(VideoAdTagTest, EscapesTheUnitAndKeepsTheTemplate) {
    platform::Bundle::main().setInfoOverride(app::video::kVideoAdServerInfoKey, "http://ads.test/");
    EXPECT_EQ(app::video::adTagURL("/1234/qzx&vpos=midroll#x", 1700000000),
              "http://ads.test/gampad/ads?sz=320x240&iu=%2F1234%2Fqzx%26vpos%3Dmidroll%23x&ciu_szs&impl=s&gdfp_req=1"
              "&env=vp&output=xml_vast2&vpos=preroll&unviewed_position_start=1&url=[referrer_url]"
              "&correlator=1700000000");
    platform::Bundle::main().setInfoOverride(app::video::kVideoAdServerInfoKey, nullptr);
    EXPECT_FALSE(app::video::adUnit(std::string()));
    EXPECT_FALSE(app::video::adUnit(std::nullopt));
    EXPECT_EQ(app::video::videoURLFromText("http://a.test/clip%2520one.webm"), "http://a.test/clip one.webm");
}

}  // namespace
