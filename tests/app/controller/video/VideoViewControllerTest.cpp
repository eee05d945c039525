#include "StationPaths.hpp"
#include "app/controller/video/VideoViewController.hpp"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/AppTest.hpp"
#include "app/controller/video/VideoAdTag.hpp"
#include "app/model/AdConfiguration.hpp"
#include "app/model/Article.hpp"
#include "app/model/NavigationItem.hpp"
#include "app/store/RecordCatalogue.hpp"
#include "app/util/AppNotifications.hpp"
#include "cli/demo/DemoMediaService.hpp"
#include "platform/foundation/Bundle.hpp"
#include "platform/media/MoviePlayerController.hpp"
#include "platform/media/MoviePlayerControls.hpp"
#include "platform/net/HttpClient.hpp"
#include "platform/ui/AlertView.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/Geometry.hpp"
#include "platform/ui/Render.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/Window.hpp"
#include "support/Golden.hpp"
#include "support/LoopbackServer.hpp"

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
        AppTest::TearDown();
    }

    // An article of navigation item "6" whose ad configuration has the given units.
    app::ArticlePtr article(const std::string& videoPath, const std::optional<std::string>& preRoll,
                            const std::optional<std::string>& postRoll) {
        nlohmann::json ads{{"ad_config_id", "600"}};
        if (preRoll) ads["pre_roll"] = *preRoll;
        if (postRoll) ads["post_roll"] = *postRoll;
        store().catalogue().addAdConfiguration(app::AdConfiguration::adConfigurationWithData(ads));
        store().catalogue().addNavigationItem(app::NavigationItem::navigationItemWithData(
            {{"navigation_id", "6"}, {"type", "video_stream"}, {"nav_name", "Newscasts"}, {"ad_configuration", "600"}},
            catalogue()));
        auto result = std::make_shared<app::Article>();
        result->setCatalogue(catalogue());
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
        screen_ = app::BaseViewController::baseViewController<VideoViewController>(context());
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
    // One frame is the sign: a main thread slowed down by a loaded machine shows only the
    // latest of the frames decoded meanwhile, so a short clip can end with few of them shown.
    ASSERT_TRUE(runUntil([&] { return screen->moviePlayerContainer()->player().framesShown() > 0; }));
    EXPECT_EQ(screen->moviePlayerContainer()->frame(), screen->getMoivePlayerContainerRect());
    EXPECT_FALSE(screen->adsManager());

    ASSERT_TRUE(runUntilDismissed());
    EXPECT_EQ(dismissedCount_, 1);
    EXPECT_EQ(root_->presentedViewController(), nullptr);

    // Tracking hits are fire-and-forget: the post-roll's "complete" may still be on its way
    // when the screen closes, so wait for every expected hit, then count each.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"/station/preroll", "impression"},  {"/station/preroll", "start"},  {"/station/preroll", "complete"},
        {"/station/postroll", "impression"}, {"/station/postroll", "start"}, {"/station/postroll", "complete"}};
    std::multiset<std::pair<std::string, std::string>> hits;
    const auto allArrived = [&] {
        hits.clear();
        for (const auto& hit : tracked()) hits.emplace(hit["unit"], hit["event"]);
        return std::all_of(expected.begin(), expected.end(), [&](const auto& one) { return hits.count(one) > 0; });
    };
    // Every hit the ad server saw, error hits and their codes included, tells a lost hit from
    // an ad that ended another way.
    EXPECT_TRUE(runUntil(allArrived)) << tracked().dump();
    for (const auto& [unit, event] : expected) EXPECT_EQ(hits.count({unit, event}), 1u) << unit << " " << event;
}

TEST_F(VideoViewControllerTest, ABrokenOrEmptyAdReplyStillPlaysTheClip) {
    auto screen = present(article("/media/clips/school_board.webm", "/station/broken", "/station/empty"));
    ASSERT_TRUE(runUntil([&] { return screen->moviePlayerContainer()->player().framesShown() > 0; }));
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

// A clip server that can fail the ways a network does: a clip that is no video at all, and a
// clip whose connection drops half way through while it plays (and stays down).
class FailingClipServer {
public:
    FailingClipServer() {
        clip_ = testing_support::readFile(std::filesystem::path(STATION_DEMO_DIR) / "media/clips/storm_watch.webm");
        server_.server.Get("/noise.webm", [](const httplib::Request&, httplib::Response& response) {
            std::string noise(4096, '\0');
            for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 7919 + 13) % 251);
            response.set_content(noise, "video/webm");
        });
        server_.server.Get("/cut.webm", [this](const httplib::Request&, httplib::Response& response) {
            if (requests_++ > 0) {
                response.status = 503;  // the network stays down: a retry gets nowhere
                return;
            }
            response.set_content_provider(
                clip_.size(), "video/webm", [this](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                    const std::size_t half = clip_.size() / 2;
                    if (offset < half) return sink.write(clip_.data() + offset, std::min(length, half - offset));
                    std::unique_lock lock(mutex_);
                    cutSignal_.wait_for(lock, std::chrono::seconds(60), [this] { return cut_; });
                    return false;  // the connection drops
                });
        });
        server_.start();
    }
    ~FailingClipServer() {
        cutNow();
        server_.stop();
    }
    void cutNow() {
        {
            std::lock_guard lock(mutex_);
            cut_ = true;
        }
        cutSignal_.notify_all();
    }
    std::string url(const std::string& path) const { return server_.baseUrl() + path; }

private:
    std::string clip_;
    std::atomic<int> requests_{0};
    std::mutex mutex_;
    std::condition_variable cutSignal_;
    bool cut_ = false;
    testing_support::LoopbackServer server_;
};

// Whatever keeps a clip from being seen ends in the error alert for the kind of stream; its
// button closes the screen, once, and no post-roll is asked for behind the alert.
TEST_F(VideoViewControllerTest, EachWayAClipFailsShowsTheErrorAlertWhoseButtonCloses) {
    FailingClipServer clips;
    struct Case {
        const char* what;
        std::string url;
        std::int32_t menuType;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"no address", "", 0, "error_video_playback"},
        {"a missing clip", media_.baseUrl() + "/media/clips/missing.webm", 0, "error_video_playback"},
        {"a missing live stream", media_.baseUrl() + "/media/live/gone.m3u8", 12, "error_video_live_playback"},
        {"a file that is no video", clips.url("/noise.webm"), 0, "error_video_playback"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dismissedCount_ = 0;
        auto clip = article("/unused", std::nullopt, "/station/postroll");
        clip->setVideoURL(c.url);
        auto screen = present(clip, c.menuType);
        ASSERT_TRUE(runUntil([] { return platform::ui::AlertView::topAlert() != nullptr; }));
        auto alert = platform::ui::AlertView::topAlert();
        EXPECT_EQ(alert->title(), platform::localized("label_video_player"));
        EXPECT_EQ(alert->message(), platform::localized(c.message));
        EXPECT_FALSE(screen->isClosing()) << "the screen waits for the user";
        EXPECT_FALSE(screen->loadingVideo()->isAnimating());
        ASSERT_TRUE(alert->pressButton(platform::localized("label_dismiss")));
        advance(1);
        EXPECT_EQ(dismissedCount_, 1);
        EXPECT_EQ(root_->presentedViewController(), nullptr);
    }
    for (const auto& hit : tracked()) EXPECT_NE(hit["unit"], "/station/postroll") << hit.dump();
}

TEST_F(VideoViewControllerTest, ANetworkLostWhilePlayingShowsTheErrorAlert) {
    FailingClipServer clips;
    auto screen = present(article(clips.url("/cut.webm"), std::nullopt, std::nullopt));
    ASSERT_TRUE(runUntil([&] { return screen->moviePlayerContainer()->player().framesShown() > 0; }));
    EXPECT_FALSE(platform::ui::AlertView::topAlert());
    clips.cutNow();
    ASSERT_TRUE(runUntil([] { return platform::ui::AlertView::topAlert() != nullptr; }));
    EXPECT_EQ(platform::ui::AlertView::topAlert()->message(), platform::localized("error_video_playback"));
    EXPECT_FALSE(screen->isClosing()) << "a lost stream is not the end of the clip";
    ASSERT_TRUE(platform::ui::AlertView::topAlert()->pressButton(platform::localized("label_dismiss")));
    advance(1);
    EXPECT_EQ(dismissedCount_, 1);
}

// Without its ads the clip still plays: an ad server that cannot be reached, or an ad whose
// media cannot be played (the ad's error address hears the VAST code 405). A failed pre-roll
// goes on to the clip; a failed post-roll closes the screen after it.
TEST_F(VideoViewControllerTest, AdsThatFailInEitherRollStillPlayTheClipAndThenClose) {
    for (const bool unreachable : {true, false}) {
        SCOPED_TRACE(unreachable ? "ad server unreachable" : "ad media unplayable");
        dismissedCount_ = 0;
        if (unreachable)
            platform::Bundle::main().setInfoOverride(
                app::video::kVideoAdServerInfoKey,
                "http://127.0.0.1:" + std::to_string(testing_support::unusedLoopbackPort()));
        else
            platform::Bundle::main().setInfoOverride(app::video::kVideoAdServerInfoKey, media_.baseUrl());
        auto screen = present(
            article("/media/clips/school_board.webm", "/station/badmedia-preroll", "/station/badmedia-postroll"));
        ASSERT_TRUE(runUntil([&] { return screen->moviePlayerContainer()->player().framesShown() > 0; }));
        EXPECT_FALSE(screen->adsManager()) << "a failed ad leaves nothing over the clip";
        EXPECT_EQ(screen->moviePlayerContainer()->frame(), screen->getMoivePlayerContainerRect());
        ASSERT_TRUE(runUntilDismissed());
        EXPECT_EQ(dismissedCount_, 1);
        EXPECT_FALSE(platform::ui::AlertView::topAlert());
    }
    // Error addresses are called without waiting for their answers: the screen can be gone
    // before the post-roll's call has reached the server.
    std::multiset<std::pair<std::string, std::string>> errors;
    runUntil([&] {
        errors.clear();
        for (const auto& hit : tracked())
            if (hit["event"] == "error") errors.emplace(hit["unit"], hit.value("code", ""));
        return errors.size() >= 2;
    });
    EXPECT_EQ(errors, (std::multiset<std::pair<std::string, std::string>>{{"/station/badmedia-preroll", "405"},
                                                                          {"/station/badmedia-postroll", "405"}}));
}

TEST_F(VideoViewControllerTest, TheControlsPauseResumeAndGoFullScreenAndBackWithoutClosing) {
    auto screen = present(article("/media/clips/storm_watch.webm", std::nullopt, std::nullopt));
    auto& player = screen->moviePlayerContainer()->player();
    ASSERT_TRUE(
        runUntil([&] { return player.framesShown() > 0 && player.controls() && player.controls()->isShown(); }));
    auto controls = player.controls();
    auto tap = [&](const std::shared_ptr<platform::ui::View>& view) {
        window_->layoutIfNeeded();
        window_->tapAt(view->convertPointTo(view->bounds().center(), nullptr));
    };
    tap(controls->playPauseButton());
    EXPECT_EQ(player.playbackState(), platform::media::MoviePlaybackState::Paused);
    EXPECT_TRUE(screen->isVideoPaused());
    tap(controls->playPauseButton());
    EXPECT_EQ(player.playbackState(), platform::media::MoviePlaybackState::Playing);
    EXPECT_FALSE(screen->isVideoPaused());

    tap(controls->fullscreenButton());
    EXPECT_TRUE(player.isFullscreen());
    EXPECT_TRUE(screen->videoFullscreen());
    tap(controls->fullscreenButton());
    EXPECT_FALSE(player.isFullscreen());
    advance(1);
    EXPECT_FALSE(screen->isClosing()) << "back from full screen, the screen stays";
    EXPECT_EQ(root_->presentedViewController(), screen.get());
    EXPECT_EQ(player.view()->superview(), screen->moviePlayerContainer().get());
    EXPECT_EQ(player.playbackState(), platform::media::MoviePlaybackState::Playing);

    // Done after the round trip closes the screen and stops its clip.
    screen->onDoneClick();
    advance(1);
    EXPECT_EQ(dismissedCount_, 1);
    EXPECT_EQ(player.playbackState(), platform::media::MoviePlaybackState::Stopped);
}

// Done while the clip plays full screen closes the screen with its picture: the picture lay
// on the window and once stayed there, frozen, over every screen after it.
TEST_F(VideoViewControllerTest, DoneWhileFullScreenTakesThePictureAwayWithTheScreen) {
    auto screen = present(article("/media/clips/storm_watch.webm", std::nullopt, std::nullopt));
    auto& player = screen->moviePlayerContainer()->player();
    ASSERT_TRUE(runUntil([&] { return player.framesShown() > 0 && player.controls(); }));
    player.setFullscreen(true);
    ASSERT_EQ(player.view()->superview(), window_.get());

    screen->onDoneClick();
    advance(1);
    EXPECT_EQ(dismissedCount_, 1);
    EXPECT_FALSE(player.isFullscreen());
    EXPECT_EQ(player.view()->superview(), screen->moviePlayerContainer().get());
    EXPECT_EQ(window_->subviews().size(), 1u) << "only the root screen is left on the window";
    EXPECT_EQ(player.playbackState(), platform::media::MoviePlaybackState::Stopped);
}

// A screen presented over the video screen (another video from the side menu, the playlist's
// tutorial) does not keep it up: whatever closes the video screen while it is covered (its
// error alert's button, which lies over every screen; the end of a clip playing full screen)
// takes both away. The video screen once closed only the screen over it, and its Done did
// nothing after that.
TEST_F(VideoViewControllerTest, ClosedWhileAnotherScreenIsOverItTheVideoScreenLeavesWithIt) {
    struct Case {
        const char* what;
        std::string path;
        std::function<void(VideoViewController&)> beforeCovered;
        std::function<void(VideoViewController&)> close;
    };
    const auto pressDismiss = [](VideoViewController& screen) {
        ASSERT_TRUE(screen.alertView());
        ASSERT_TRUE(screen.alertView()->pressButton(platform::localized("label_dismiss")));
    };
    const auto playFullScreen = [this](VideoViewController& screen) {
        auto& player = screen.moviePlayerContainer()->player();
        ASSERT_TRUE(runUntil([&] { return player.framesShown() > 0 && player.controls(); }));
        player.setFullscreen(true);
    };
    const auto waitForTheEnd = [this](VideoViewController& screen) {
        ASSERT_TRUE(runUntil([&] { return screen.isClosing(); }));
    };
    const std::vector<Case> cases = {
        {"the error alert's button", "", [](VideoViewController&) {}, pressDismiss},
        {"the end of a clip playing full screen", "/media/clips/storm_watch.webm", playFullScreen, waitForTheEnd},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dismissedCount_ = 0;
        auto clip = article("/unused", std::nullopt, std::nullopt);
        clip->setVideoURL(c.path.empty() ? "" : media_.baseUrl() + c.path);
        auto screen = present(clip);
        c.beforeCovered(*screen);
        auto over = std::make_shared<platform::ui::ViewController>();
        root_->presentViewController(over, true);
        advance(1);
        ASSERT_EQ(screen->presentedViewController(), over.get());

        c.close(*screen);
        advance(1);
        EXPECT_EQ(root_->presentedViewController(), nullptr);
        EXPECT_EQ(over->presentingViewController(), nullptr);
        EXPECT_EQ(dismissedCount_, 1);
        EXPECT_EQ(window_->subviews().size(), 1u) << "only the root screen is left on the window";
    }
}

// Turned to landscape during the pre-roll, the ad takes the screen below the toolbar; the
// clip after it has the movie frame of the turned screen; back in portrait the ad box would be
// 4:3 again. Screens that do not turn keep the device upright.
TEST_F(VideoViewControllerTest, TurnedToLandscapeTheAdAndTheClipFillTheTurnedScreen) {
    auto screen = present(article("/media/clips/storm_watch.webm", "/station/preroll", std::nullopt));
    ASSERT_TRUE(runUntil([&] { return screen->adsManager() != nullptr; }));
    auto& application = platform::ui::Application::shared();
    ASSERT_TRUE(application.rotateToInterfaceOrientation(platform::ui::InterfaceOrientation::LandscapeLeft));
    EXPECT_EQ(window_->bounds().size, (platform::ui::Size{667, 375}));
    EXPECT_EQ(screen->moviePlayerContainer()->frame(), (platform::ui::Rect{0, 44, 667, 375 - 44}));
    ASSERT_TRUE(runUntil([&] { return screen->moviePlayerContainer()->player().framesShown() > 0; }));
    EXPECT_EQ(screen->moviePlayerContainer()->frame(), (platform::ui::Rect{0, 44, 667, 375 - 44}));
    EXPECT_EQ(screen->moviePlayerContainer()->player().view()->frame().size, (platform::ui::Size{667, 375 - 44}));
    ASSERT_TRUE(application.rotateToInterfaceOrientation(platform::ui::InterfaceOrientation::Portrait));
    EXPECT_EQ(screen->moviePlayerContainer()->frame(), screen->getMoivePlayerContainerRect());
    EXPECT_EQ(screen->getMoivePlayerContainerRect(), (platform::ui::Rect{0, 44, 375, 667 - 44}));

    screen->onDoneClick();
    advance(1);
    EXPECT_FALSE(application.rotateToInterfaceOrientation(platform::ui::InterfaceOrientation::LandscapeLeft))
        << "the screen under it stays upright";
    EXPECT_EQ(window_->bounds().size, (platform::ui::Size{375, 667}));
}

// The embedded controls over a clip paused at its start: play button, elapsed time, seek
// bar, remaining time and full-screen button on their translucent bar over the picture.
TEST_F(VideoViewControllerTest, GoldenControlsOverAPausedClip) {
    auto screen = present(article("/media/clips/storm_watch.webm", std::nullopt, std::nullopt));
    auto& player = screen->moviePlayerContainer()->player();
    ASSERT_TRUE(runUntil([&] { return player.framesShown() > 0 && player.controls(); }));
    player.pause();
    // A seek while paused shows the picture it lands on.
    const auto before = player.framesShown();
    player.setCurrentPlaybackTime(0);
    ASSERT_TRUE(runUntil([&] { return player.framesShown() > before; }));
    player.controls()->show();
    EXPECT_FALSE(player.controls()->isHidden());
    EXPECT_FALSE(screen->loadingVideo()->isAnimating());
    auto image = platform::ui::renderViewToImage(*window_, 1);
    ASSERT_TRUE(image);
    // Only the control bar is compared: the test clip's picture has a patch of snow that
    // differs from frame to frame, and a seek lands on whichever frame decodes first.
    const auto bounds = window_->bounds();
    auto bar = image->cropped({0, bounds.height() - 120, bounds.width(), 120});
    ASSERT_TRUE(bar);
    EXPECT_TRUE(testing_support::matchesGolden(*bar, "app/video_controls", 16, 0.01));
}

TEST(VideoAdTagTest, EscapesTheUnitAndKeepsTheTemplate) {
    platform::Bundle::main().setInfoOverride(app::video::kVideoAdServerInfoKey, "http://ads.test/");
    EXPECT_EQ(app::video::adTagURL("/1234/qzx&vpos=midroll#x", 1700000000),
              "http://ads.test/gampad/ads?sz=320x240&iu=%2F1234%2Fqzx%26vpos%3Dmidroll%23x&ciu_szs&impl=s&gdfp_req=1"
              "&env=vp&output=xml_vast2&vpos=preroll&unviewed_position_start=1&url=[referrer_url]"
              "&correlator=1700000000");
    EXPECT_FALSE(app::video::adUnit(std::string()));
    EXPECT_FALSE(app::video::adUnit(std::nullopt));
    EXPECT_EQ(app::video::videoURLFromText("http://a.test/clip%2520one.webm"), "http://a.test/clip one.webm");
}

}  // namespace
