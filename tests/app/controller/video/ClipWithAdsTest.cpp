#include "StationPaths.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/AppTest.hpp"
#include "app/controller/playlist/PlaylistViewController.hpp"
#include "app/controller/video/VideoAdTag.hpp"
#include "app/controller/video/VideoViewController.hpp"
#include "app/model/AdConfiguration.hpp"
#include "app/model/Article.hpp"
#include "app/model/NavigationItem.hpp"
#include "app/model/Provider.hpp"
#include "app/store/PlaylistStore.hpp"
#include "app/store/RecordCatalogue.hpp"
#include "app/store/UserPreferences.hpp"
#include "app/util/AppNotifications.hpp"
#include "cli/demo/DemoMediaService.hpp"
#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/Date.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/foundation/TypedNotification.hpp"
#include "platform/media/MoviePlayerController.hpp"
#include "platform/net/HttpClient.hpp"
#include "platform/ui/AlertView.hpp"
#include "platform/ui/IndexPath.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/Window.hpp"

namespace {

// A clip framed by the ads of one ad configuration, played once on the video screen and once
// in the playlist: both screens must ask the ad server for the same units and show the same
// ads, whatever units the configuration lacks and whichever ads fail.
struct AdCase {
    const char* name;
    std::optional<std::string> preRoll, postRoll;
    std::multiset<std::string> requested;  // the units the ad server is asked for
    std::multiset<std::string> started;    // the ads that start playing
};

const AdCase kCases[] = {
    {"no pre-roll unit", std::nullopt, "/station/postroll", {"/station/postroll"}, {"/station/postroll"}},
    {"an empty post-roll unit", "/station/preroll", "", {"/station/preroll"}, {"/station/preroll"}},
    {"no ad in the reply", "/station/empty", "/station/broken", {"/station/empty", "/station/broken"}, {}},
    {"ad media that cannot play",
     "/station/badmedia-preroll",
     "/station/badmedia-postroll",
     {"/station/badmedia-preroll", "/station/badmedia-postroll"},
     {}},
};

class ClipWithAdsTest : public app_test::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        store().preferences().setUserHasViewedPlaylistTutorial(true);
    }

    void TearDown() override {
        window_.reset();
        AppTest::TearDown();
    }

    static nlohmann::json adConfiguration(const AdCase& c) {
        nlohmann::json ads{{"ad_config_id", "600"}};
        if (c.preRoll) ads["pre_roll"] = *c.preRoll;
        if (c.postRoll) ads["post_roll"] = *c.postRoll;
        return ads;
    }

    std::shared_ptr<platform::ui::Window> window() {
        window_ = std::make_shared<platform::ui::Window>(platform::ui::Screen::main().bounds());
        return window_;
    }

    // Plays the clip on the video screen until the screen has closed; whether the clip showed.
    bool playOnVideoScreen(const AdCase& c, const std::string& base) {
        store().catalogue().addAdConfiguration(app::AdConfiguration::adConfigurationWithData(adConfiguration(c)));
        store().catalogue().addNavigationItem(app::NavigationItem::navigationItemWithData(
            {{"navigation_id", "6"}, {"type", "video_stream"}, {"nav_name", "Newscasts"}, {"ad_configuration", "600"}},
            catalogue()));
        auto article = std::make_shared<app::Article>();
        article->setCatalogue(catalogue());
        article->setArticleTitle("Board meets");
        article->setNavigationID("6");
        article->setVideoURL(base + "/media/clips/school_board.webm");
        auto root = std::make_shared<platform::ui::ViewController>();
        window()->setRootViewController(root);
        window_->makeKeyAndVisible();
        auto screen = app::BaseViewController::baseViewController<app::VideoViewController>(context());
        screen->setArticle(article);
        root->presentViewController(screen, false);
        bool clipShown = false;
        EXPECT_TRUE(runUntil(
            [&] {
                clipShown = clipShown || (screen->moviePlayerContainer()->hasPlayer() &&
                                          screen->moviePlayerContainer()->player().framesShown() > 0);
                return screen->isClosing();
            },
            40));
        advance(1);
        EXPECT_FALSE(platform::ui::AlertView::topAlert());
        return clipShown;
    }

    // Plays the clip as the playlist's only item until the run has ended; whether it showed.
    bool playInPlaylist(const AdCase& c, const std::string& base) {
        store().setProvider(
            app::Provider::providerWithData({{"name", "QZX"}, {"ad_configuration", adConfiguration(c)}}, catalogue()));
        store().preferences().setPlaylistPlaysVideos(true);
        auto clip = app::Article::articleWithData({{"article_id", "9"},
                                                   {"sub_category_id", "11"},
                                                   {"article_title", "Board meets"},
                                                   {"video_url", base + "/media/clips/school_board.webm"}},
                                                  catalogue());
        store().catalogue().addArticle(clip);
        store().playlist().addItemToPlaylistWithArticle(clip, platform::Date());
        auto screen = app::BaseViewController::baseViewController<app::PlaylistViewController>(context());
        window()->setRootViewController(std::make_shared<platform::ui::NavigationController>(screen));
        window_->makeKeyAndVisible();
        advance(0.5);
        // The playlist clears its player when the clip ends, frame count included, and a busy
        // main thread can show the clip's frames and hear of its end in one turn of the loop:
        // the count is also read at each change of the player's state, the end's among them.
        if (!screen->overlayVideoPlayer()) {
            ADD_FAILURE() << "the playlist has no clip player";
            return false;
        }
        auto& player = screen->overlayVideoPlayer()->player();
        bool clipShown = false;
        auto stateChanged =
            platform::observeNotification(platform::NotificationCenter::defaultCenter(),
                                          platform::media::kMoviePlayerPlaybackStateDidChangeNotification, &player,
                                          [&] { clipShown = clipShown || player.framesShown() > 0; });
        screen->tableViewDidSelectRowAtIndexPath(*screen->playlistTableView(), platform::ui::IndexPath::forRow(0, 0));
        EXPECT_TRUE(runUntil(
            [&] {
                clipShown = clipShown || player.framesShown() > 0;
                return clipShown && screen->overlayView()->isHidden();
            },
            40));
        EXPECT_EQ(screen->playbackState(), 0);
        screen->viewWillDisappear(false);
        return clipShown;
    }

    std::shared_ptr<platform::ui::Window> window_;
};

TEST_F(ClipWithAdsTest, TheVideoScreenAndThePlaylistAskForAndShowTheSameAds) {
    // Each case has an ad server of its own, and every one stays up until the test ends: a
    // tracking call of one case still on its way cannot reach a later case's server on a
    // port the system gave out again.
    std::vector<std::unique_ptr<demo::DemoService>> servers;
    for (const bool playlist : {false, true}) {
        for (const auto& c : kCases) {
            SCOPED_TRACE(std::string(playlist ? "playlist: " : "video screen: ") + c.name);
            auto& media = *servers.emplace_back(std::make_unique<demo::DemoService>(STATION_DEMO_DIR));
            demo::DemoMediaService::install(media);
            ASSERT_TRUE(media.start());
            platform::Bundle::main().setInfoOverride(app::video::kVideoAdServerInfoKey, media.baseUrl());
            const bool clipShown =
                playlist ? playInPlaylist(c, media.baseUrl()) : playOnVideoScreen(c, media.baseUrl());
            EXPECT_TRUE(clipShown) << "the clip plays whatever the ads do";

            // Tracking calls go out without waiting for their answers, so an ad's start can
            // reach the server after the screen is done: the count waits for the expected
            // starts (a start too many that has arrived by then still shows).
            std::multiset<std::string> requested, started;
            auto heard = [&] {
                requested.clear();
                started.clear();
                auto reply = platform::net::HttpClient::shared().sendSync({media.baseUrl() + "/vast/tracking"});
                if (!reply) return false;
                for (const auto& hit : nlohmann::json::parse(reply->body)) {
                    if (hit["event"] == "ad-request" && hit.value("wrapper", 0) == 0) requested.insert(hit["unit"]);
                    if (hit["event"] == "start") started.insert(hit["unit"]);
                }
                return std::includes(started.begin(), started.end(), c.started.begin(), c.started.end());
            };
            EXPECT_TRUE(runUntil(heard));
            EXPECT_EQ(requested, c.requested);
            EXPECT_EQ(started, c.started);
        }
    }
}

}  // namespace
