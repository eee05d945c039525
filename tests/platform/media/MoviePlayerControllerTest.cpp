/*
 * Plays WebM clips and a live stream from a loopback HTTP server and checks the player's states,
 * notifications, embedded controls, full-screen moves and its answer to losing the sound. Tests
 * that play media build a player on a URL of the server started in SetUp, then turn the main loop
 * with runUntil until the player or the recorded notifications show what is awaited. Notifications
 * land in local vectors, filtered by the player that sent them, so their order and number can be
 * compared. Two plain tests at the end check time formatting and the playlist text without server
 * or loop.
 */
#include "StationPaths.hpp"
#include "platform/media/MoviePlayerController.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include <httplib.h>

#include "cli/demo/DemoMediaService.hpp"
#include "cli/demo/DemoService.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/foundation/TypedNotification.hpp"
#include "platform/media/AudioSession.hpp"
#include "platform/media/MoviePlayerControls.hpp"
#include "platform/media/SpeechSynthesizer.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/Geometry.hpp"
#include "platform/ui/GestureRecognizer.hpp"
#include "platform/ui/Window.hpp"
#include "support/MainLoopTest.hpp"

namespace {
using platform::media::MovieFinishReason;
using platform::media::MoviePlaybackState;
using platform::media::MoviePlayerController;
namespace media = platform::media;

// The demo station's clips and live stream served on loopback, and what each player posted.
// The live window moves on one segment for every segment a player has fetched, so a player
// always finds the next one listed, however slowly this machine decodes.
class MoviePlayerControllerTest : public testing_support::MainLoopTest {
protected:
    void SetUp() override {
        MainLoopTest::SetUp();
        // Runs ahead of the routes on the server's threads, hence the atomic counter. Returning
        // Unhandled lets the request go on to the media routes installed below; any other answer
        // would end it here.
        service_.server().set_pre_routing_handler([this](const httplib::Request& request, httplib::Response&) {
            // Only segment requests match this prefix. Reloads of /media/live/live.m3u8 do not, so
            // asking for the playlist again does not by itself move the window on.
            if (request.path.starts_with("/media/live/segment")) ++liveSegmentsFetched_;
            return httplib::Server::HandlerResponse::Unhandled;
        });
        // The count is passed as a callback, not as a number, so the service can read its current
        // value while the test plays. The routes are in place before start() lets requests in.
        demo::DemoMediaService::install(service_, [this] { return liveSegmentsFetched_.load(); });
        ASSERT_TRUE(service_.start());
    }

    // What one watched player posted: the names of all three kinds in order of arrival, and the
    // payloads of the finishes. `tokens` is the last member, so it is destroyed before the vectors
    // the observers write into.
    struct Seen {
        std::vector<std::string> names;
        std::vector<media::MoviePlaybackFinish> finishes;
        std::vector<platform::ObserverToken> tokens;
    };

    // Subscribes to this one player by naming it as the sender. The callbacks hold `seen` by
    // reference, so it must stay where it is for as long as they can be called.
    void watch(const MoviePlayerController& player, Seen& seen) {
        auto& center = platform::NotificationCenter::defaultCenter();
        // These two kinds are observed without a payload and share one callback shape; the finish
        // carries a MoviePlaybackFinish and is subscribed to separately below.
        for (const auto& kind :
             {media::kMoviePlayerPlaybackStateDidChangeNotification, media::kMoviePlayerLoadStateDidChangeNotification})
            seen.tokens.push_back(platform::observeNotification(
                center, kind, &player, [&seen, name = kind.name] { seen.names.push_back(name); }));
        seen.tokens.push_back(platform::observeNotification(
            center, media::kMoviePlayerPlaybackDidFinishNotification, &player,
            [&seen](const media::MoviePlaybackFinish& finish) {
                seen.names.push_back(media::kMoviePlayerPlaybackDidFinishNotification.name);
                seen.finishes.push_back(finish);
            }));
    }

    // Joins the two parts as they are, so `path` has to begin with a slash.
    std::string url(const std::string& path) const { return service_.baseUrl() + path; }

    // Read by the server's threads: it outlives the service.
    std::atomic<long long> liveSegmentsFetched_{0};
    demo::DemoService service_{STATION_DEMO_DIR};
};

TEST_F(MoviePlayerControllerTest, DecodesAClipOverHttpToItsEnd) {
    MoviePlayerController player(url("/media/clips/school_board.webm"));
    Seen seen;
    watch(player, seen);
    player.play();
    // The state changes within play() itself: the loop has not turned yet, so this says nothing
    // about frames having been decoded.
    EXPECT_EQ(player.playbackState(), MoviePlaybackState::Playing);

    // The load state is a set of flags, so one bit is tested instead of comparing the whole value.
    ASSERT_TRUE(runUntil([&] { return (player.loadState() & media::MovieLoadStatePlaythroughOK) != 0; }));
    EXPECT_NEAR(player.duration(), 3.0, 0.2);
    ASSERT_TRUE(runUntil([&] { return player.currentPlaybackTime() > 1.0; }));
    // One second at 25 frames a second is about 25 frames; asking for more than 5 leaves room for
    // a slow machine.
    EXPECT_GT(player.framesShown(), 5u);
    ASSERT_TRUE(player.view()->image());
    EXPECT_EQ(player.view()->image()->pixelWidth(), 320);
    EXPECT_EQ(player.view()->image()->pixelHeight(), 180);

    ASSERT_TRUE(runUntil([&] { return !seen.finishes.empty(); }));
    // Asserted, not just expected, because the next lines index the first entry. A second finish
    // already posted by now would fail here.
    ASSERT_EQ(seen.finishes.size(), 1u);
    EXPECT_EQ(seen.finishes[0].reason, MovieFinishReason::PlaybackEnded);
    EXPECT_EQ(seen.finishes[0].error, "");
    EXPECT_EQ(player.playbackState(), MoviePlaybackState::Stopped);
    EXPECT_GT(player.framesShown(), 50u);  // 3 s at 25 frames a second, a few dropped at most
}

TEST_F(MoviePlayerControllerTest, PauseHoldsThePositionAndPlayGoesOn) {
    MoviePlayerController player(url("/media/clips/storm_watch.webm"));
    player.play();
    ASSERT_TRUE(runUntil([&] { return player.currentPlaybackTime() > 0.5; }));
    player.pause();
    EXPECT_EQ(player.playbackState(), MoviePlaybackState::Paused);
    // The condition is never true, so the loop runs for the full 0.3 s. Whatever still moves the
    // position just after pause() has settled before it is read as `held`.
    loop().runUntil([] { return false; }, platform::seconds(0.3));
    const double held = player.currentPlaybackTime();
    loop().runUntil([] { return false; }, platform::seconds(0.5));
    // Had the clip kept playing, the half second above would have moved the position by about 0.5,
    // ten times the tolerance.
    EXPECT_NEAR(player.currentPlaybackTime(), held, 0.05);
    player.play();
    // The target is measured from `held`, so the position has to advance after the second play();
    // standing still where it was paused is not enough.
    ASSERT_TRUE(runUntil([&] { return player.currentPlaybackTime() > held + 0.3; }));
}

// Both players are observed through the same notification center, and only the sender given in
// watch() keeps their notices apart. `other` is never played, so a single name in its list would
// mean it had received a notice of the broken one.
TEST_F(MoviePlayerControllerTest, MissingMediaFinishesWithAnErrorOnlyForItsOwnPlayer) {
    MoviePlayerController broken(url("/media/clips/missing.webm"));
    MoviePlayerController other(url("/media/clips/school_board.webm"));
    Seen brokenSeen, otherSeen;
    watch(broken, brokenSeen);
    watch(other, otherSeen);
    broken.play();
    // A failure arrives through the same finish notification as a normal end; only the reason and
    // the error text tell them apart.
    ASSERT_TRUE(runUntil([&] { return !brokenSeen.finishes.empty(); }));
    ASSERT_EQ(brokenSeen.finishes.size(), 1u);
    EXPECT_EQ(brokenSeen.finishes[0].reason, MovieFinishReason::PlaybackError);
    EXPECT_NE(brokenSeen.finishes[0].error, "") << "the decoder's message reaches the observer";
    EXPECT_EQ(broken.playbackState(), MoviePlaybackState::Stopped);
    EXPECT_TRUE(otherSeen.names.empty());
}

TEST_F(MoviePlayerControllerTest, PlaysTheLiveStream) {
    MoviePlayerController player(url("/media/live/live.m3u8"));
    player.play();
    // Seven segments fetched: at least one of them was listed only by a later playlist than
    // the first, so the player reloaded the playlist and followed the window.
    constexpr long long kFirstWindow = 6;
    // Both conditions sit in one wait because each proves something different: the frames show
    // that the stream is decoded, the segment count that the playlist was reloaded. The message
    // prints the player's state, since a timeout alone would not tell which half was missing.
    ASSERT_TRUE(runUntil([&] { return player.framesShown() > 10 && liveSegmentsFetched_ > kFirstWindow; }))
        << "frames shown " << player.framesShown() << ", segments fetched " << liveSegmentsFetched_ << ", load state "
        << player.loadState() << ", playback state " << static_cast<int>(player.playbackState());
    EXPECT_TRUE(player.loadState() & media::MovieLoadStatePlayable);
    EXPECT_EQ(player.playbackState(), MoviePlaybackState::Playing);
    // The live playlist has no end tag, so the stream does not finish of its own accord; Stopped
    // has to come from this call.
    player.stop();
    EXPECT_EQ(player.playbackState(), MoviePlaybackState::Stopped);
}

// The embedded controls as a viewer uses them: by taps on the window.
TEST_F(MoviePlayerControllerTest, EmbeddedControlsPauseSeekResumeAndGoFullScreenAndBack) {
    auto window = std::make_shared<platform::ui::Window>(platform::ui::Rect{0, 0, 375, 667});
    window->makeKeyAndVisible();
    // The host starts 100 points down the window, so view and window coordinates differ and a tap
    // aimed without conversion would miss.
    auto host = std::make_shared<platform::ui::View>(platform::ui::Rect{0, 100, 375, 300});
    window->addSubview(host);
    MoviePlayerController player(url("/media/clips/school_board.webm"));
    // The host's bounds, not its frame: the picture's frame is measured inside the host, so it
    // starts at 0,0 and not at 0,100.
    player.view()->setFrame(host->bounds());
    host->addSubview(player.view());
    std::vector<std::string> seen;
    std::vector<platform::ObserverToken> tokens;
    for (const auto& kind :
         {media::kMoviePlayerPlaybackStateDidChangeNotification, media::kMoviePlayerWillEnterFullscreenNotification,
          media::kMoviePlayerWillExitFullscreenNotification})
        tokens.push_back(platform::observeNotification(platform::NotificationCenter::defaultCenter(), kind, &player,
                                                       [&seen, name = kind.name] { seen.push_back(name); }));
    player.play();
    // controls() may still be null at first, so it is tested before isShown() is called on it.
    ASSERT_TRUE(runUntil([&] { return player.controls() && player.controls()->isShown(); }));
    auto controls = player.controls();
    EXPECT_EQ(controls->superview(), player.view().get());
    // Gives the middle of a view in window coordinates, as tapAt needs. Layout is brought up to
    // date first because entering and leaving full screen moves the buttons, and an old position
    // would put the tap elsewhere.
    const auto centre = [&](const std::shared_ptr<platform::ui::View>& view) {
        window->layoutIfNeeded();
        return view->convertPointTo(view->bounds().center(), nullptr);
    };

    // Drops the notice that play() caused, so the exact comparison below sees only what the tap
    // posted.
    seen.clear();
    window->tapAt(centre(controls->playPauseButton()));
    EXPECT_EQ(player.playbackState(), MoviePlaybackState::Paused);
    EXPECT_EQ(seen, std::vector<std::string>{media::kMoviePlayerPlaybackStateDidChangeNotification.name});
    // Brings the bar up to date with the paused clip before its seek bar and label are read.
    controls->refresh();
    EXPECT_FALSE(controls->seekBar()->isHidden()) << "a clip has a seek bar";
    EXPECT_EQ(controls->remainingLabel()->text().front(), '-');

    // Dragging the seek bar's thumb two thirds along moves the playhead there.
    const auto& seekBar = *controls->seekBar();
    const auto bar = seekBar.convertRectTo(seekBar.bounds(), nullptr);
    // The thumb's centre runs from half a thumb inside the left end to half a thumb inside the
    // right, one thumb less than the bar's width. With a bar 200 wide and a thumb of 20, travel is
    // 180: value 1 of 3 puts the centre at 10 + 60 = 70, and two thirds along is 10 + 120 = 130.
    const double travel = bar.width() - platform::ui::Slider::kThumbSize;
    const double thumbX =
        bar.x() + platform::ui::Slider::kThumbSize / 2 + travel * seekBar.value() / seekBar.maximumValue();
    // The swipe has to begin on the thumb where it stands now, which is why its position is worked
    // out from the slider's value.
    window->swipe({thumbX, bar.center().y},
                  {bar.x() + platform::ui::Slider::kThumbSize / 2 + travel * 2 / 3, bar.center().y}, 0.4, 8);
    // Two thirds of a three-second clip is about 2 s, so 1.5 allows for an inexact landing. The
    // clip is still paused, so playback cannot be what moves the position.
    ASSERT_TRUE(runUntil([&] { return player.currentPlaybackTime() > 1.5; }));

    window->tapAt(centre(controls->playPauseButton()));
    EXPECT_EQ(player.playbackState(), MoviePlaybackState::Playing);

    window->tapAt(centre(controls->fullscreenButton()));
    EXPECT_TRUE(player.isFullscreen());
    // Full screen takes the picture out of the host and puts it straight into the window; the same
    // button later returns it to the host.
    EXPECT_EQ(player.view()->superview(), window.get());
    EXPECT_EQ(player.view()->frame(), window->bounds());
    window->tapAt(centre(controls->fullscreenButton()));
    EXPECT_FALSE(player.isFullscreen());
    EXPECT_EQ(player.view()->superview(), host.get());
    EXPECT_EQ(player.view()->frame(), host->bounds());
    // Counted instead of compared as a whole, because `seen` also holds the playback state changes
    // posted since it was cleared.
    EXPECT_EQ(
        std::count(seen.begin(), seen.end(), std::string(media::kMoviePlayerWillEnterFullscreenNotification.name)), 1);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), std::string(media::kMoviePlayerWillExitFullscreenNotification.name)),
              1);

    // While it plays the bar hides by itself; a tap on the picture brings it back.
    ASSERT_TRUE(
        runUntil([&] { return !controls->isShown() || player.playbackState() != MoviePlaybackState::Playing; }));
    // The short clip may end before the bar hides, and the wait above accepts either outcome. The
    // tap is tried only if the clip is still playing.
    if (player.playbackState() == MoviePlaybackState::Playing) {
        window->tapAt(centre(player.view()));
        // Waits a little past the tap interval, so the tap on the picture has taken effect before
        // the bar is looked at.
        advance(platform::ui::TapGestureRecognizer::kTapInterval + 0.05);
        EXPECT_TRUE(controls->isShown());
    }
}

// A player gone while full screen takes its picture off the window with it: left there, the
// frozen picture would cover every screen after it.
TEST_F(MoviePlayerControllerTest, APlayerGoneWhileFullScreenLeavesNoPictureOverTheWindow) {
    auto window = std::make_shared<platform::ui::Window>(platform::ui::Rect{0, 0, 375, 667});
    window->makeKeyAndVisible();
    auto host = std::make_shared<platform::ui::View>(platform::ui::Rect{0, 100, 375, 300});
    window->addSubview(host);
    // Held outside the block so the view outlives its player and can still be asked for its
    // superview.
    std::shared_ptr<platform::ui::View> picture;
    {
        MoviePlayerController player;
        picture = player.view();
        host->addSubview(picture);
        player.setFullscreen(true);
        // Makes sure the picture really reached the window; otherwise the checks after the block
        // would not concern a full-screen player.
        ASSERT_EQ(picture->superview(), window.get());
    }
    EXPECT_EQ(picture->superview(), nullptr);
    // The one subview left is the host.
    EXPECT_EQ(window->subviews().size(), 1u);
}

// Its host laid out anew while the picture was full screen (the ad's frame given up for the
// clip's, the device turned): the picture comes back filling the host as it is now, not at the
// frame it had when it left (left so, it stood short of the host and, turned once more, took a
// negative height).
TEST_F(MoviePlayerControllerTest, FullScreenEndsWithThePictureFittedToItsHostAsItIsNow) {
    auto window = std::make_shared<platform::ui::Window>(platform::ui::Rect{0, 0, 375, 667});
    window->makeKeyAndVisible();
    auto host = std::make_shared<platform::ui::View>(platform::ui::Rect{0, 193, 375, 281.25});
    window->addSubview(host);
    MoviePlayerController player;
    const auto& picture = player.view();
    picture->setFrame(host->bounds());
    // The flexible mask lets the picture follow its host only while it is inside it. During full
    // screen its parent is the window, so a new host frame does not reach it and leaving has to
    // fit it again.
    picture->setAutoresizingMask(platform::ui::AutoresizingFlexibleWidth | platform::ui::AutoresizingFlexibleHeight);
    host->addSubview(picture);

    struct Case {
        const char* what;
        platform::ui::Rect hostFrame;
    };
    // Both steps use the same player and host, so the second starts from the frame the first one
    // left, going from 375x623 to 667x331.
    for (const Case& step :
         {Case{"the clip's frame after the ad's", {0, 44, 375, 623}}, Case{"turned on its side", {0, 44, 667, 331}}}) {
        SCOPED_TRACE(step.what);
        player.setFullscreen(true);
        ASSERT_EQ(picture->superview(), window.get());
        host->setFrame(step.hostFrame);
        player.setFullscreen(false);
        ASSERT_EQ(picture->superview(), host.get());
        // After the first step this means 0,0 with 375x623, not the 375x281.25 the picture had
        // when it first left.
        EXPECT_EQ(picture->frame(), host->bounds());
    }
}

// A call (an interruption of the app's sound) and the app going to the background both
// pause a playing clip and a speaking synthesizer; neither goes on by itself when the sound
// is back: the user resumes.
TEST_F(MoviePlayerControllerTest, TakingTheSoundAwayPausesClipsAndSpeechUntilTheUserGoesOn) {
    // The smallest delegate that lets the launch succeed; the test needs a launched application to
    // send to the background and back.
    struct Launched : platform::ui::ApplicationDelegate {
        bool applicationDidFinishLaunchingWithOptions(platform::ui::Application&, const nlohmann::json&) override {
            return true;
        }
    };
    auto& application = platform::ui::Application::shared();
    application.launch(std::make_shared<Launched>());
    auto& session = media::AudioSession::shared();
    std::vector<media::AudioSessionInterruptionType> interruptions;
    auto interruptionToken = platform::observeNotification(
        platform::NotificationCenter::defaultCenter(), media::kAudioSessionInterruptionNotification, &session,
        [&](media::AudioSessionInterruptionType type) { interruptions.push_back(type); });
    // The same checks run for both ways of losing the sound, each time with a new player and
    // synthesizer.
    for (const bool call : {true, false}) {
        SCOPED_TRACE(call ? "a call" : "the background");
        MoviePlayerController player(url("/media/clips/storm_watch.webm"));
        auto speech = std::make_shared<media::SpeechSynthesizer>();
        player.play();
        // The text is long enough for speech to be still under way when the clip has passed 0.2 s,
        // which the assertion below confirms before the sound is taken away.
        speech->speakUtterance(std::make_shared<media::SpeechUtterance>(
            "Storm watch for the county tonight. Heavy rain and hail are expected after midnight, and crews "
            "are ready to clear the roads before the morning commute."));
        ASSERT_TRUE(runUntil([&] { return player.currentPlaybackTime() > 0.2; }));
        ASSERT_TRUE(speech->isSpeaking());

        if (call)
            session.beginInterruption();
        else
            application.enterBackground();
        // Checked without turning the loop, so both pauses must happen inside the call that takes
        // the sound away.
        EXPECT_EQ(player.playbackState(), MoviePlaybackState::Paused);
        EXPECT_TRUE(speech->isPaused());
        if (call)
            session.endInterruption();
        else
            application.enterForeground();
        // Gives an unwanted automatic resume a full second to show itself.
        advance(1);
        EXPECT_EQ(player.playbackState(), MoviePlaybackState::Paused) << "the sound is back; the clip waits";
        EXPECT_TRUE(speech->isPaused());

        // The clip and the speech are resumed separately; neither call restarts the other.
        player.play();
        EXPECT_TRUE(speech->continueSpeaking());
        EXPECT_EQ(player.playbackState(), MoviePlaybackState::Playing);
        EXPECT_FALSE(speech->isPaused());
        const double at = player.currentPlaybackTime();
        EXPECT_TRUE(runUntil([&] { return player.currentPlaybackTime() > at + 0.2; })) << "the clip goes on";
        // Ends both before the next round, so nothing from the call is still sounding when the
        // background is tried.
        player.stop();
        speech->stopSpeakingAtBoundary(media::SpeechBoundary::Immediate);
    }
    // Only the call interrupted the session; its notices said when it began and when it ended.
    EXPECT_EQ(interruptions,
              (std::vector<media::AudioSessionInterruptionType>{media::AudioSessionInterruptionType::Began,
                                                                media::AudioSessionInterruptionType::Ended}));
    // The application is shared by the whole process, so the launch is undone here and not left to
    // later tests.
    application.reset();
}

// Hours appear only when there are any, and the minutes are then padded: 3725 is 3600 + 2 * 60 +
// 5, read as 1:02:05, with the minus sign asked for by the second argument. A negative time reads
// as zero.
TEST(MoviePlayerControlsTest, TimesReadAsMinutesAndSeconds) {
    EXPECT_EQ(media::formatPlaybackTime(0), "0:00");
    EXPECT_EQ(media::formatPlaybackTime(65.4), "1:05");
    EXPECT_EQ(media::formatPlaybackTime(3725, true), "-1:02:05");
    EXPECT_EQ(media::formatPlaybackTime(-3), "0:00");
}

// After segment3 the loop starts again at segment0, whose timestamps jump back; the discontinuity
// tag between them tells the player to expect that. The missing end tag marks the stream as live,
// so players keep reloading the playlist.
TEST(DemoMediaServiceTest, LivePlaylistSlidesWithADiscontinuityWhereTheLoopRestarts) {
    const std::string playlist = demo::DemoMediaService::livePlaylist(3);
    EXPECT_NE(playlist.find("#EXT-X-MEDIA-SEQUENCE:3\n"), std::string::npos);
    EXPECT_NE(playlist.find("segment3.ts\n#EXT-X-DISCONTINUITY\n#EXTINF:2.0,\nsegment0.ts\n"), std::string::npos);
    EXPECT_EQ(playlist.find("#EXT-X-ENDLIST"), std::string::npos);
}

}  // namespace
