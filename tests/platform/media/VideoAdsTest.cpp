#include "StationPaths.hpp"
#include "platform/media/VideoAds.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <set>
#include <string_view>

#include "cli/demo/DemoMediaService.hpp"
#include "cli/demo/DemoService.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/media/AudioSession.hpp"
#include "platform/media/MoviePlayerController.hpp"
#include "platform/media/VastDocument.hpp"
#include "platform/net/HttpClient.hpp"
#include "platform/ui/Geometry.hpp"
#include "support/LoopbackServer.hpp"
#include "support/MainLoopTest.hpp"

namespace {
namespace media = platform::media;

TEST(VastDocumentTest, ReadsTheLinearAdAndFollowsOnlyWebAddresses) {
    auto ad = media::parseVast(testing_support::readFile(testing_support::fixturePath("media/vast/inline.xml")));
    ASSERT_TRUE(ad) << ad.error().description;
    EXPECT_EQ(ad->adId, "7731");
    EXPECT_EQ(ad->title, "Spring sale & more");
    EXPECT_DOUBLE_EQ(ad->duration, 15.5);
    // The flash file is of a type the player cannot decode; the file: one is never followed.
    EXPECT_EQ(ad->mediaFileURL, "http://ads.test/a.webm");
    EXPECT_EQ(ad->impressions, std::vector<std::string>{"http://ads.test/imp?a=1&b=2"});
    EXPECT_EQ(ad->trackingURLs("start"), std::vector<std::string>{"https://ads.test/t/start"});
    EXPECT_EQ(ad->trackingURLs("complete"),
              (std::vector<std::string>{"https://ads.test/t/complete", "https://other.test/done"}));
    EXPECT_TRUE(ad->trackingURLs("pause").empty());
    EXPECT_EQ(ad->tracking.size(), 3u);
    EXPECT_TRUE(ad->clickThrough.empty());
}

TEST(VastDocumentTest, DocumentsWithoutAPlayableAdAreErrors) {
    struct Case {
        std::string document;
        long code;
    };
    const std::vector<Case> cases = {
        {"", media::kAdsErrorMalformedDocument},
        {"<VAST version=\"2.0\"><Ad><InLine><Creatives>", media::kAdsErrorMalformedDocument},
        {"<html><body>ad</body></html>", media::kAdsErrorMalformedDocument},
        {testing_support::readFile(testing_support::fixturePath("media/vast/empty.xml")), media::kAdsErrorNoAd},
        {"<VAST><Ad><Wrapper><VASTAdTagURI>file:///etc/passwd</VASTAdTagURI></Wrapper></Ad></VAST>",
         media::kAdsErrorNoAd},
        {"<VAST><Ad><InLine><Creatives><Creative><NonLinearAds/></Creative></Creatives></InLine></Ad></VAST>",
         media::kAdsErrorNoAd},
        {"<VAST><Ad><InLine><Creatives><Creative><Linear><MediaFiles><MediaFile type=\"video/webm\">"
         "data:video/webm;base64,AAAA</MediaFile></MediaFiles></Linear></Creative></Creatives></InLine></Ad></VAST>",
         media::kAdsErrorNoPlayableMedia},
    };
    for (const auto& c : cases) {
        auto ad = media::parseVast(c.document);
        ASSERT_FALSE(ad) << c.document;
        EXPECT_EQ(ad.error().domain, media::kAdsErrorDomain);
        EXPECT_EQ(ad.error().code, c.code) << c.document;
    }
}

TEST(VastDocumentTest, AWrapperNamesTheNextDocumentAndAddsItsURLsToTheAd) {
    auto wrapper = media::parseVast(
        "<VAST version=\"2.0\"><Ad id=\"w\"><Wrapper><VASTAdTagURI> http://ads.test/next?a=1 </VASTAdTagURI>"
        "<Error>http://net.test/e?c=[ERRORCODE]</Error><Error>ftp://net.test/e</Error>"
        "<Impression>http://net.test/imp</Impression><Creatives><Creative><Linear><TrackingEvents>"
        "<Tracking event=\"start\">http://net.test/start</Tracking>"
        "<Tracking event=\"midpoint\">javascript:alert(1)</Tracking>"
        "</TrackingEvents></Linear></Creative></Creatives></Wrapper></Ad></VAST>");
    ASSERT_TRUE(wrapper) << wrapper.error().description;
    EXPECT_TRUE(wrapper->isWrapper());
    EXPECT_EQ(wrapper->wrapperAdTagURI, "http://ads.test/next?a=1");
    EXPECT_EQ(wrapper->errors, std::vector<std::string>{"http://net.test/e?c=[ERRORCODE]"});
    EXPECT_TRUE(wrapper->trackingURLs("midpoint").empty());

    auto parsed = media::parseVast(testing_support::readFile(testing_support::fixturePath("media/vast/inline.xml")));
    ASSERT_TRUE(parsed);
    media::VastAd ad = std::move(parsed).value();
    EXPECT_FALSE(ad.isWrapper());
    ad.mergeWrapper(*wrapper);
    EXPECT_EQ(ad.impressions, (std::vector<std::string>{"http://net.test/imp", "http://ads.test/imp?a=1&b=2"}));
    EXPECT_EQ(ad.trackingURLs("start"),
              (std::vector<std::string>{"http://net.test/start", "https://ads.test/t/start"}));
    EXPECT_EQ(ad.mediaFileURL, "http://ads.test/a.webm");

    EXPECT_EQ(media::vastErrorURL("http://n.test/e?c=[ERRORCODE]&d=%5BERRORCODE%5D", 303),
              "http://n.test/e?c=303&d=303");
}

// The ad marker a viewer sees in `view`: a shown view whose text starts with "Ad".
const platform::ui::View* shownAdMarker(const platform::ui::View& view) {
    if (view.isHidden() || view.alpha() <= 0) return nullptr;
    if (const auto text = view.dumpText(); text && text->rfind("Ad", 0) == 0) return &view;
    for (const auto& sub : view.subviews())
        if (const auto* marker = shownAdMarker(*sub)) return marker;
    return nullptr;
}

std::optional<std::string> shownAdMarkerText(const platform::ui::View& view) {
    const auto* marker = shownAdMarker(view);
    return marker ? marker->dumpText() : std::nullopt;
}

// An ad of the demo ad server requested, loaded, played to its end in a container view.
class VideoAdsTest : public testing_support::MainLoopTest,
                     public media::AdsLoaderDelegate,
                     public media::AdsManagerDelegate {
protected:
    void SetUp() override {
        MainLoopTest::SetUp();
        demo::DemoMediaService::install(service_);
        ASSERT_TRUE(service_.start());
    }

    void adsLoaded(media::AdsLoader&, const std::shared_ptr<media::AdsManager>& manager) override {
        manager_ = manager;
        events_.push_back("loaded-data");
    }
    void failedWithErrorData(media::AdsLoader&, const platform::Error& error) override {
        failure_ = error;
        events_.push_back("failed");
    }
    void didReceiveAdEvent(media::AdsManager& manager, const media::AdEvent& event) override {
        events_.push_back("event " + std::to_string(static_cast<int>(event.type)));
        if (container_) markers_[event.type] = shownAdMarkerText(*container_);
        if (event.type == media::AdEventType::Loaded) manager.start();
    }
    void didReceiveAdError(media::AdsManager&, const platform::Error& error) override {
        failure_ = error;
        events_.push_back("ad error");
    }

    std::string tag(const std::string& unit) const {
        return service_.baseUrl() + "/gampad/ads?sz=320x240&iu=" + unit + "&output=xml_vast2";
    }

    nlohmann::json tracked() {
        auto reply = platform::net::HttpClient::shared().sendSync({service_.baseUrl() + "/vast/tracking"});
        return reply ? nlohmann::json::parse(reply->body) : nlohmann::json();
    }

    std::shared_ptr<VideoAdsTest> self() {
        return {this, [](VideoAdsTest*) {}};
    }

    /// Requests the ad of `unit` for a 320x240 container and starts its manager: the container,
    /// or null when no manager came.
    std::shared_ptr<platform::ui::View> startAd(const std::string& unit) {
        loader_ = std::make_shared<media::AdsLoader>(media::AdsSettings{"ppid", "en"});
        loader_->setDelegate(owner_);
        auto container = std::make_shared<platform::ui::View>(platform::ui::Rect{0, 0, 320, 240});
        loader_->requestAds({tag(unit), std::make_shared<media::AdDisplayContainer>(container)});
        if (!runUntil([&] { return manager_ != nullptr || failure_; }) || !manager_) return nullptr;
        playAd(container);
        return container;
    }

    /// Plays `manager_`'s ad, made for `container`, noting the marker there at each event; the
    /// ad starts once it can play.
    void playAd(const std::shared_ptr<platform::ui::View>& container) {
        container_ = container;
        manager_->setDelegate(owner_);
        manager_->initialize();
    }

    demo::DemoService service_{STATION_DEMO_DIR};
    // The delegate the loader and manager of `startAd` hold weakly, alive for the whole test.
    std::shared_ptr<VideoAdsTest> owner_ = self();
    std::shared_ptr<media::AdsLoader> loader_;
    std::shared_ptr<media::AdsManager> manager_;
    std::optional<platform::Error> failure_;
    std::vector<std::string> events_;
    // The container `playAd` played in, and the marker it showed as each event came.
    std::shared_ptr<platform::ui::View> container_;
    std::map<media::AdEventType, std::optional<std::string>> markers_;
};

TEST_F(VideoAdsTest, PlaysTheAdInItsContainerAndTracksIt) {
    auto container = startAd("%2Fstation%2Fpreroll");
    ASSERT_TRUE(container);
    EXPECT_EQ(manager_->ad().mediaFileURL, service_.baseUrl() + "/media/ads/preroll.webm");
    ASSERT_EQ(container->subviews().size(), 1u);

    ASSERT_TRUE(runUntil([&] { return !events_.empty() && events_.back() == "event 0"; }));
    EXPECT_EQ(events_, (std::vector<std::string>{"loaded-data", "event 4", "event 9", "event 3", "event 5", "event 8",
                                                 "event 2", "event 0"}));
    EXPECT_FALSE(failure_);
    EXPECT_GT(manager_->player()->framesShown(), 0u);

    // The ad request and the impression, start, quartile and complete pixels.
    ASSERT_TRUE(runUntil([&] { return tracked().size() >= 7; }));
    auto hits = tracked();
    EXPECT_EQ(hits.size(), 7u);
    std::multiset<std::string> events;
    for (const auto& hit : hits) {
        events.insert(hit["event"].get<std::string>());
        EXPECT_EQ(hit["unit"], "/station/preroll");
    }
    for (const char* event :
         {"ad-request", "impression", "start", "firstQuartile", "midpoint", "thirdQuartile", "complete"})
        EXPECT_EQ(events.count(event), 1u) << event;

    manager_->clickThrough();
    EXPECT_EQ(events_.back(), "event 1");
    manager_->destroy();
    EXPECT_TRUE(container->subviews().empty());
}

// A viewer can tell the ad from the clip: from its start to its end the ad's picture carries
// a marker with the seconds left.
TEST_F(VideoAdsTest, TheAdMarkerShowsFromTheAdsStartToItsEnd) {
    auto container = startAd("%2Fstation%2Fpreroll");
    ASSERT_TRUE(container);
    ASSERT_TRUE(runUntil([&] { return markers_.count(media::AdEventType::AllAdsCompleted) > 0; }));
    EXPECT_EQ(markers_[media::AdEventType::Loaded], std::nullopt) << "not before the ad starts";
    ASSERT_TRUE(markers_[media::AdEventType::Started]);
    EXPECT_EQ(markers_[media::AdEventType::Started]->rfind("Ad \u00b7 0:0", 0), 0u);
    EXPECT_EQ(markers_[media::AdEventType::Complete], std::nullopt);
    // The ad's last picture stays until its manager goes, without the marker.
    EXPECT_EQ(container->subviews().size(), 1u);
    EXPECT_EQ(shownAdMarker(*container), nullptr);
}

// The marker counts the whole seconds left down as the playhead moves (looked at on the run
// loop's clock), sits small in the picture's bottom-left corner, and goes with a manager
// destroyed while its ad plays.
TEST_F(VideoAdsTest, TheAdMarkerCountsDownAndGoesWhenTheAdIsDestroyed) {
    media::VastAd ad;  // the demo's three-second clip, to count down from
    ad.mediaFileURL = service_.baseUrl() + "/media/clips/school_board.webm";
    ad.duration = 3;
    auto container = std::make_shared<platform::ui::View>(platform::ui::Rect{0, 0, 320, 240});
    manager_ = std::make_shared<media::AdsManager>(ad, std::make_shared<media::AdDisplayContainer>(container));
    playAd(container);
    std::vector<std::string> seen;
    ASSERT_TRUE(runUntil([&] {
        advance(0.1);
        const auto text = shownAdMarkerText(*container);
        if (text && (seen.empty() || seen.back() != *text)) seen.push_back(*text);
        // Ends at 0:02, or when the marker has gone again after the start.
        return text == "Ad \u00b7 0:02" || (!text && markers_.count(media::AdEventType::Started) > 0);
    }));
    // The clip's sound runs 18 ms past its third second: 0:04 shows only that long, if at all.
    if (!seen.empty() && seen.front() == "Ad \u00b7 0:04") seen.erase(seen.begin());
    // The marker is looked at between the loop's turns, which a loaded machine spaces out
    // enough to pass the whole third second unseen: what shows counts down and ends at 0:02.
    if (seen.size() == 2) {
        EXPECT_EQ(seen.front(), "Ad \u00b7 0:03");
    }
    ASSERT_FALSE(seen.empty());
    EXPECT_LE(seen.size(), 2u);
    EXPECT_EQ(seen.back(), "Ad \u00b7 0:02");
    const auto* marker = shownAdMarker(*container);
    ASSERT_NE(marker, nullptr);
    const auto frame = marker->frame();
    EXPECT_GT(frame.x(), 0);
    EXPECT_LT(frame.maxX(), 320 / 2);
    EXPECT_GT(frame.y(), 240 / 2);
    EXPECT_LT(frame.maxY(), 240);

    manager_->destroy();
    EXPECT_TRUE(container->subviews().empty());
    EXPECT_EQ(shownAdMarker(*container), nullptr);
}

// A tracking request that fails is logged, whether no server answered it or the server
// refused it, so a hit missing from the ad server's report can be told from one never sent.
TEST_F(VideoAdsTest, ATrackingRequestThatFailsIsLogged) {
    platform::LogCapture log;
    media::VastAd ad;
    ad.mediaFileURL = service_.baseUrl() + "/media/ads/preroll.webm";
    ad.impressions = {"http://127.0.0.1:" + std::to_string(testing_support::unusedLoopbackPort()) + "/imp",
                      service_.baseUrl() + "/no/such/pixel"};
    auto container = std::make_shared<platform::ui::View>(platform::ui::Rect{0, 0, 320, 240});
    manager_ = std::make_shared<media::AdsManager>(ad, std::make_shared<media::AdDisplayContainer>(container));
    playAd(container);
    const auto logged = [&](std::string_view text) {
        return std::any_of(log.lines().begin(), log.lines().end(),
                           [&](const std::string& line) { return line.find(text) != std::string::npos; });
    };
    ASSERT_TRUE(runUntil([&] {
        return logged("Video ads: a tracking request failed: ") &&
               logged("Video ads: the ad server answered a tracking request with status 404");
    })) << ::testing::PrintToString(log.lines());
    manager_->destroy();
}

// An ad whose media the player cannot play is an ad error that says why, in the player's words.
TEST_F(VideoAdsTest, AnAdWhoseMediaCannotBePlayedIsAnAdErrorWithThePlayersReason) {
    ASSERT_TRUE(startAd("%2Fstation%2Fbadmedia-preroll"));
    ASSERT_TRUE(runUntil([&] { return failure_.has_value(); }));
    EXPECT_EQ(events_.back(), "ad error");
    EXPECT_EQ(failure_->code, media::kAdsErrorPlaybackFailed);
    const std::string fixed = "The ad's media could not be played: ";
    EXPECT_EQ(failure_->description.rfind(fixed, 0), 0u) << failure_->description;
    EXPECT_GT(failure_->description.size(), fixed.size()) << "the player's reason follows";
    manager_->destroy();
}

// An ad has no controls: a call pauses it (its pause pixel fires) and it goes on by itself
// when the call ends, to its end.
TEST_F(VideoAdsTest, ACallPausesTheAdAndItGoesOnByItselfAfterwards) {
    auto loader = std::make_shared<media::AdsLoader>(media::AdsSettings{});
    auto owner = self();
    loader->setDelegate(owner);
    auto container = std::make_shared<platform::ui::View>(platform::ui::Rect{0, 0, 320, 240});
    loader->requestAds({tag("%2Fstation%2Fpostroll"), std::make_shared<media::AdDisplayContainer>(container)});
    ASSERT_TRUE(runUntil([&] { return manager_ != nullptr || failure_; }));
    ASSERT_TRUE(manager_);
    manager_->setDelegate(owner);
    manager_->initialize();
    const std::string started = "event " + std::to_string(static_cast<int>(media::AdEventType::Started));
    ASSERT_TRUE(runUntil([&] { return std::find(events_.begin(), events_.end(), started) != events_.end(); }));
    auto& session = media::AudioSession::shared();
    session.beginInterruption();
    EXPECT_EQ(manager_->player()->playbackState(), media::MoviePlaybackState::Paused);
    EXPECT_EQ(events_.back(), "event " + std::to_string(static_cast<int>(media::AdEventType::Pause)));
    session.endInterruption();
    EXPECT_EQ(manager_->player()->playbackState(), media::MoviePlaybackState::Playing);
    EXPECT_EQ(events_.back(), "event " + std::to_string(static_cast<int>(media::AdEventType::Resume)));
    ASSERT_TRUE(runUntil([&] { return events_.back() == "event 0"; })) << "the ad plays to its end";
    const auto& sent = manager_->trackedEvents();
    const auto at = [&](const char* event) { return std::find(sent.begin(), sent.end(), event) - sent.begin(); };
    EXPECT_LT(at("pause"), at("resume"));
    EXPECT_LT(at("resume"), at("complete"));
    EXPECT_LT(at("complete"), static_cast<long>(sent.size()));
}

TEST_F(VideoAdsTest, AWrappedPreRollIsFollowedToItsAdAndEveryNetworkHearsOfItInOrder) {
    auto loader = std::make_shared<media::AdsLoader>(media::AdsSettings{});
    auto owner = self();
    loader->setDelegate(owner);
    auto container = std::make_shared<platform::ui::View>(platform::ui::Rect{0, 0, 320, 240});
    loader->requestAds({tag("%2Fstation%2Fwrapped-preroll"), std::make_shared<media::AdDisplayContainer>(container)});
    ASSERT_TRUE(runUntil([&] { return manager_ != nullptr || failure_; }));
    ASSERT_TRUE(manager_) << failure_->description;
    EXPECT_EQ(manager_->ad().mediaFileURL, service_.baseUrl() + "/media/ads/preroll.webm");
    manager_->setDelegate(owner);
    manager_->initialize();
    ASSERT_TRUE(runUntil([&] { return !events_.empty() && events_.back() == "event 0"; }));
    EXPECT_EQ(manager_->trackedEvents(),
              (std::vector<std::string>{"impression", "creativeView", "start", "firstQuartile", "midpoint",
                                        "thirdQuartile", "complete"}));

    // The documents were asked for one after another, the outer wrapper first; each pixel
    // reached the ad's own server and both wrappers' networks.
    const std::size_t expected = 3 + 3 * 6;
    ASSERT_TRUE(runUntil([&] { return tracked().size() >= expected; }));
    const auto hits = tracked();
    EXPECT_EQ(hits.size(), expected);
    std::vector<int> documents;
    std::multiset<std::string> pixels;
    for (const auto& hit : hits) {
        const int wrapper = hit.value("wrapper", 0);
        if (hit["event"] == "ad-request")
            documents.push_back(wrapper);
        else
            pixels.insert(hit["event"].get<std::string>() + " " + std::to_string(wrapper));
    }
    EXPECT_EQ(documents, (std::vector<int>{2, 1, 0}));
    for (const char* event : {"impression", "start", "firstQuartile", "midpoint", "thirdQuartile", "complete"})
        for (int wrapper : {0, 1, 2})
            EXPECT_EQ(pixels.count(std::string(event) + " " + std::to_string(wrapper)), 1u) << event << wrapper;
}

TEST_F(VideoAdsTest, AChainTooDeepIsNoAdAndItsNetworksHearWhy) {
    auto loader = std::make_shared<media::AdsLoader>(media::AdsSettings{});
    auto owner = self();
    loader->setDelegate(owner);
    loader->requestAds({tag("%2Fstation%2Fdeepwrapped-preroll"), nullptr});
    ASSERT_TRUE(runUntil([&] { return failure_.has_value() || manager_; }));
    ASSERT_TRUE(failure_);
    EXPECT_EQ(failure_->code, media::kAdsErrorWrapperLimit);
    EXPECT_FALSE(manager_);
    // Five wrappers were followed; the sixth was not, and all six networks heard code 302.
    ASSERT_TRUE(runUntil([&] { return tracked().size() >= 6 + 6; }));
    int documents = 0;
    std::set<int> told;
    for (const auto& hit : tracked()) {
        if (hit["event"] == "ad-request") ++documents;
        if (hit["event"] == "error") {
            EXPECT_EQ(hit["code"], "302");
            told.insert(hit["wrapper"].get<int>());
        }
    }
    EXPECT_EQ(documents, 6);
    EXPECT_EQ(told, (std::set<int>{1, 2, 3, 4, 5, 6}));
}

// An inline ad the player refuses for what it holds is no ad, and its own server hears why
// with the VAST code, as every wrapper's network on the way to it does.
TEST_F(VideoAdsTest, ARefusedInlineAdCallsItsOwnErrorAddressWithTheVastCode) {
    struct Case {
        const char* unit;
        long code;
        const char* vastCode;
        std::set<int> told;  // 0: the inline ad's own server
    };
    const Case cases[] = {
        {"%2Fstation%2Fflvonly-preroll", media::kAdsErrorNoPlayableMedia, "403", {0}},
        {"%2Fstation%2Fnonlinear-preroll", media::kAdsErrorNoAd, "201", {0}},
        {"%2Fstation%2Fwrapped-flvonly-preroll", media::kAdsErrorNoPlayableMedia, "403", {0, 1, 2}},
    };
    auto loader = std::make_shared<media::AdsLoader>(media::AdsSettings{});
    loader->setDelegate(owner_);
    std::size_t seen = 0;
    for (const auto& c : cases) {
        failure_.reset();
        loader->requestAds({tag(c.unit), nullptr});
        ASSERT_TRUE(runUntil([&] { return failure_.has_value(); })) << c.unit;
        EXPECT_EQ(failure_->code, c.code) << c.unit;
        const std::size_t documents = c.told.size();
        ASSERT_TRUE(runUntil([&] { return tracked().size() >= seen + documents + c.told.size(); })) << c.unit;
        const auto hits = tracked();
        std::set<int> told;
        for (std::size_t i = seen; i < hits.size(); ++i) {
            if (hits[i]["event"] != "error") continue;
            EXPECT_EQ(hits[i]["code"], c.vastCode) << c.unit;
            told.insert(hits[i].value("wrapper", 0));
        }
        EXPECT_EQ(told, c.told) << c.unit;
        seen = hits.size();
    }
    EXPECT_FALSE(manager_);
}

TEST_F(VideoAdsTest, BrokenEmptyOrUnreachableRepliesAreLoadingFailures) {
    auto loader = std::make_shared<media::AdsLoader>(media::AdsSettings{});
    auto owner = self();
    loader->setDelegate(owner);
    const std::vector<std::pair<std::string, long>> cases = {
        {tag("%2Fstation%2Fbroken"), media::kAdsErrorMalformedDocument},
        {tag("%2Fstation%2Fempty"), media::kAdsErrorNoAd},
        {service_.baseUrl() + "/gampad/missing", media::kAdsErrorRequestFailed},
        {"file:///etc/passwd", media::kAdsErrorBadTag},
    };
    for (const auto& [url, code] : cases) {
        failure_.reset();
        loader->requestAds({url, nullptr});
        ASSERT_TRUE(runUntil([&] { return failure_.has_value(); })) << url;
        EXPECT_EQ(failure_->code, code) << url;
    }
    EXPECT_FALSE(manager_);
}

}  // namespace
