/*
 * Runs a video screen from loading to dismissal, driven by callbacks from the movie player, the ad
 * sequence, a load timer and an alert. Appearing starts either the clip itself or the ad sequence,
 * which calls back when the clip may play; the clip's end asks for the post-roll, whose end closes
 * the screen. Movie and ads share one container, so its frame is switched between the two layouts.
 * Every way out meets in closeView, which acts once; closing_ then keeps late callbacks from
 * starting playback, and videoFullscreen_ keeps a full-screen change from being taken for leaving
 * the screen.
 */
#include "app/controller/video/VideoViewController.hpp"

#include "app/controller/video/VideoAdTag.hpp"
#include "app/model/AdConfiguration.hpp"
#include "app/util/AnalyticsEvents.hpp"
#include "app/util/AppNotifications.hpp"
#include "platform/analytics/AudienceMeasurement.hpp"
#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/MainThread.hpp"
#include "platform/media/MoviePlayerController.hpp"
#include "platform/media/VideoAds.hpp"
#include "platform/ui/AlertView.hpp"
#include "platform/ui/BarButtonItem.hpp"
#include "platform/ui/Geometry.hpp"

namespace app {
namespace {
using platform::media::AdEventType;
using platform::media::MovieFinishReason;
using platform::media::MoviePlaybackState;
using platform::ui::Rect;
namespace media = platform::media;

// Compared with menuType_ only to choose the wording of the error alert; playback is the same for
// every type.
constexpr std::int32_t kLiveStreamMenuType = 12;

void setExperienceActive(bool active) {
    platform::analytics::AudienceMeasurement::shared().setUserExperienceActive(active);
}
}  // namespace

VideoViewController::~VideoViewController() {
    if (timeoutCheck_) platform::RunLoop::main().cancel(timeoutCheck_);
}

// Needs the screen to be owned by a shared_ptr, as shared_from_this throws otherwise; it cannot be
// used from the constructor or destructor.
std::shared_ptr<VideoViewController> VideoViewController::self() {
    return std::static_pointer_cast<VideoViewController>(shared_from_this());
}

void VideoViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    // Without an article the screen closes before any subview or clipPlayer_ exists, which is why
    // methods that can run afterwards check those members for null.
    if (!article_) {
        closeView();
        return;
    }
    appDidBecomeActiveObserver_ = notifications::observe(notifications::kAppDidBecomeActive, [this](const auto&) {
        if (clipPlayer_) clipPlayer_->reattach();
    });
    adConfiguration_ = article_->adConfiguration();
    videoURL_ = video::videoURLFromText(article_->videoURL());
    intendToDismissFullscreen_ = false;
    cancelTimeoutCheck_ = false;
    isAlertShowing_ = false;

    const auto& root = view();
    root->setBackgroundColor(platform::ui::Color::black());
    loadingVideo_ =
        std::make_shared<platform::ui::ActivityIndicatorView>(platform::ui::ActivityIndicatorView::Style::WhiteLarge);
    loadingVideo_->setAutoresizingMask(
        platform::ui::AutoresizingFlexibleLeftMargin | platform::ui::AutoresizingFlexibleRightMargin |
        platform::ui::AutoresizingFlexibleTopMargin | platform::ui::AutoresizingFlexibleBottomMargin);
    toolbar_ = std::make_shared<platform::ui::Toolbar>(Rect{0, 0, root->bounds().width(), kToolbarHeight});
    toolbar_->setBarTintColor(platform::ui::Color::rgba(0, 0, 0, 0.5));
    toolbar_->setTintColor(platform::ui::Color::white());
    toolbar_->setAutoresizingMask(platform::ui::AutoresizingFlexibleWidth);
    doneButton_ = platform::ui::BarButtonItem::withSystemItem(platform::ui::BarButtonItem::SystemItem::Done,
                                                              [this](auto&) { onDoneClick(); });
    toolbar_->setItems({platform::ui::BarButtonItem::flexibleSpace(), doneButton_});
    // Built after the toolbar because the rectangle is measured from the toolbar's frame.
    moviePlayerContainer_ = std::make_shared<VideoPlayer>(getMoivePlayerContainerRect());
    moviePlayerContainer_->setAutoresizingMask(platform::ui::AutoresizingFlexibleWidth |
                                               platform::ui::AutoresizingFlexibleHeight);
    moviePlayerContainer_->setBackgroundColor(platform::ui::Color::black());
    // The ads play in the movie's own container, framed apart while they run.
    clipPlayer_ =
        std::make_shared<ClipWithAdsPlayer>(moviePlayerContainer_, std::weak_ptr<ClipWithAdsPlayerDelegate>(self()));
    // Order matters: later subviews lie in front, so the spinner shows over the picture and the
    // translucent toolbar stays on top.
    root->addSubview(moviePlayerContainer_);
    root->addSubview(loadingVideo_);
    root->addSubview(toolbar_);
}

// Starts the sequence on each appearance, except without an article, while closing, or on return
// from full screen. With ads the clip is not started here: clipPlayer_ calls
// clipWithAdsPlayerPlayClip once the pre-roll is over or skipped.
void VideoViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    if (!article_ || closing_) return;
    if (videoFullscreen_) {
        // Back from the player's own full-screen mode: nothing starts again.
        videoFullscreen_ = false;
        return;
    }
    analytics::sendScreenView("Video");
    loadingVideo_->setCenter(view()->bounds().center());
    startSpinner();
    if (!adConfiguration_ || dontShowAd_) {
        playVideo(videoURL_);
        return;
    }
    clipPlayer_->setAdConfiguration(adConfiguration_);
    clipPlayer_->start();
}

void VideoViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    // The player's full-screen mode can make this view disappear while the clip goes on, so
    // playback, observers and the timer are torn down only when the screen itself is leaving. The
    // ad player is detached in both cases.
    if (!videoFullscreen_) {
        if (moviePlayerContainer_ && moviePlayerContainer_->hasPlayer()) moviePlayerContainer_->player().stop();
        playerObservers_.clear();
        appDidBecomeActiveObserver_.reset();
        if (timeoutCheck_) platform::RunLoop::main().cancel(timeoutCheck_);
        timeoutCheck_ = 0;
        if (clipPlayer_) clipPlayer_->stopAd();
    }
    if (clipPlayer_) clipPlayer_->detach();
}

unsigned VideoViewController::supportedInterfaceOrientations() const {
    return platform::ui::InterfaceOrientationMaskPortrait | platform::ui::InterfaceOrientationMaskLandscapeLeft |
           platform::ui::InterfaceOrientationMaskLandscapeRight;
}

void VideoViewController::requestAdsIsPre(bool preRoll) {
    if (clipPlayer_) clipPlayer_->requestAdsIsPre(preRoll);
}

std::shared_ptr<media::AdsLoader> VideoViewController::adsLoader() const {
    return clipPlayer_ ? clipPlayer_->adsLoader() : nullptr;
}

std::shared_ptr<media::AdsManager> VideoViewController::adsManager() const {
    return clipPlayer_ ? clipPlayer_->adsManager() : nullptr;
}

// The shared container takes the ad's 4:3 frame here; playVideo gives it back the clip's frame.
void VideoViewController::clipWithAdsPlayerAdLoaded(ClipWithAdsPlayer&) {
    moviePlayerContainer_->setFrame(adDisplayContainerFrame());
}

void VideoViewController::clipWithAdsPlayerAdStarted(ClipWithAdsPlayer&) {
    stopSpinner();
}

// Started and AllAdsCompleted bracket the measured viewing time. The duration sent with the
// completion is the clip's, not the ad's, and is 0 while no movie player exists; asking hasPlayer
// first avoids creating one just for the report.
void VideoViewController::clipWithAdsPlayerAdEvent(ClipWithAdsPlayer& player, const media::AdEvent& event) {
    if (event.type == AdEventType::Started) setExperienceActive(true);
    if (event.type != AdEventType::AllAdsCompleted) return;
    analytics::sendEvent(player.currentAdIsPreRoll() ? "Pre-Roll" : "Post-Roll", "COMPLETE",
                         article_ ? article_->articleTitle().value_or("") : "",
                         moviePlayerContainer_->hasPlayer() ? moviePlayerContainer_->player().duration() : 0.0);
    setExperienceActive(false);
}

void VideoViewController::clipWithAdsPlayerPlayClip(ClipWithAdsPlayer&, RollEnd) {
    // Playing starts the spinner itself; a clip without an address shows its alert instead,
    // with no spinner turning behind it.
    playVideo(videoURL_);
}

void VideoViewController::clipWithAdsPlayerDidFinish(ClipWithAdsPlayer&, RollEnd) {
    // Cleared before closing so that viewWillDisappear does its full teardown instead of treating
    // the departure as a full-screen change.
    videoFullscreen_ = false;
    closeView();
}

void VideoViewController::observePlayer() {
    // One set of observers serves every playVideo call; a second set would report each event
    // twice. viewWillDisappear empties the list, after which the next playVideo registers again.
    if (!playerObservers_.empty()) return;
    auto& center = platform::NotificationCenter::defaultCenter();
    const void* player = &moviePlayerContainer_->player();
    // Only this screen's own player: another player's end or state (the playlist's, an
    // ad's) is not this clip's.
    auto add = [&](const auto& kind, auto callback) {
        playerObservers_.push_back(platform::observeNotification(center, kind, player, std::move(callback)));
    };
    add(media::kMoviePlayerPlaybackStateDidChangeNotification, [this] { onMoviePlaybackStateChanged(); });
    add(media::kMoviePlayerPlaybackDidFinishNotification,
        [this](const media::MoviePlaybackFinish& finish) { onMovieFinishedPlaying(finish); });
    add(media::kMoviePlayerWillEnterFullscreenNotification, [this] { onMovieEnterFullscreen(); });
    add(media::kMoviePlayerWillExitFullscreenNotification, [this] { onMovieExitFullscreen(); });
    add(media::kMoviePlayerLoadStateDidChangeNotification, [this] { onMovieLoadStateChanged(); });
}

// Reached directly when no ads are wanted, or from the ad sequence after the pre-roll. Without an
// address it shows the error alert and leaves the player untouched.
void VideoViewController::playVideo(const std::optional<std::string>& url) {
    if (closing_) return;
    if (!url) {
        showErrorAlertWithMessage("");
        return;
    }
    moviePlayerContainer_->setFrame(getMoivePlayerContainerRect());
    auto& player = moviePlayerContainer_->player();
    // Observed before the address is set and play is called, so that the first load and state
    // changes are not missed.
    observePlayer();
    // Each start gets its own full 15 seconds: a timer left from an earlier start would judge this
    // clip too soon. The callback holds the screen weakly, so a waiting timer does not keep a
    // closed screen alive.
    if (timeoutCheck_) platform::RunLoop::main().cancel(timeoutCheck_);
    timeoutCheck_ = platform::dispatchAfter(kLoadTimeoutSeconds, [weak = std::weak_ptr(self())] {
        if (auto screen = weak.lock()) screen->checkTimeout();
    });
    player.setContentURL(*url);
    player.setControlStyle(media::MovieControlStyle::Embedded);
    startSpinner();
    player.play();
}

void VideoViewController::checkTimeout() {
    // The timer has fired, so its id is spent; 0 means that no check is pending and there is
    // nothing to cancel.
    timeoutCheck_ = 0;
    if (cancelTimeoutCheck_) return;
    // The load state is a set of bits, so the one flag is masked out rather than compared with the
    // whole value.
    if (!(moviePlayerContainer_->player().loadState() & media::MovieLoadStatePlaythroughOK))
        showErrorAlertWithMessage("");
}

// The spinner started by playVideo turns until the player can play through; earlier load states
// leave it running.
void VideoViewController::onMovieLoadStateChanged() {
    auto& player = moviePlayerContainer_->player();
    if (!(player.loadState() & media::MovieLoadStatePlaythroughOK)) return;
    player.setControlStyle(media::MovieControlStyle::Embedded);
    stopSpinner();
}

// The title goes out twice, as the first and the third argument; ad events carry the roll's name
// in the first place instead.
void VideoViewController::sendPlaybackEvent(const std::string& action) {
    const std::string title = article_ ? article_->articleTitle().value_or("") : "";
    analytics::sendEvent(title, action, title, moviePlayerContainer_->player().duration());
}

void VideoViewController::onMoviePlaybackStateChanged() {
    switch (moviePlayerContainer_->player().playbackState()) {
        case MoviePlaybackState::Stopped:
            setExperienceActive(false);
            sendPlaybackEvent("STOP");
            break;
        case MoviePlaybackState::Paused:
            isVideoPaused_ = true;
            setExperienceActive(false);
            sendPlaybackEvent("PAUSE");
            break;
        case MoviePlaybackState::Playing:
            // Only a return from pause counts as a resume. Playing, Paused, Playing sends nothing,
            // then PAUSE, then RESUME; the first start is silent.
            if (isVideoPaused_) {
                setExperienceActive(true);
                sendPlaybackEvent("RESUME");
            }
            isVideoPaused_ = false;
            break;
        default:
            break;
    }
}

// An error leads to the alert, while every other finish reason goes on to the post-roll, or closes
// the screen when ads are off. With ads off and an alert showing, closing is left to the alert's
// button.
void VideoViewController::onMovieFinishedPlaying(const media::MoviePlaybackFinish& finish) {
    if (finish.reason == MovieFinishReason::PlaybackError) {
        stopSpinner();
        showErrorAlertWithMessage(finish.error);
        // The alert's button closes the screen; a post-roll now would close it under the alert.
        return;
    }
    if (!dontShowAd_) {
        // Asked for before the full-screen flag is read: if the roll ends within this call,
        // clipWithAdsPlayerDidFinish has already cleared the flag and closed the screen, and the
        // block below is skipped.
        requestAdsIsPre(false);
        // The post-roll plays in the screen's own frame, which the full-screen picture covers.
        if (videoFullscreen_) {
            // Tells onMovieExitFullscreen that this exit is deliberate, so the screen stays open
            // for the post-roll.
            intendToDismissFullscreen_ = true;
            leaveFullscreen();
        }
    } else if (!isAlertShowing_) {
        closeView();
    }
}

void VideoViewController::onMovieEnterFullscreen() {
    videoFullscreen_ = true;
    intendToDismissFullscreen_ = true;
}

void VideoViewController::onMovieExitFullscreen() {
    // The player leaves full screen inside this screen's window, so no appearance of the
    // screen follows to clear the flag; left set, closing the screen would leave the clip
    // playing and observed.
    videoFullscreen_ = false;
    // Entering full screen sets the flag, so an ordinary enter and exit leaves the screen open.
    // Only an exit with no entry noted before it closes the screen.
    if (!intendToDismissFullscreen_) closeView();
}

void VideoViewController::onDoneClick() {
    closeView();
}

void VideoViewController::leaveFullscreen() {
    if (moviePlayerContainer_ && moviePlayerContainer_->hasPlayer())
        moviePlayerContainer_->player().setFullscreen(false);
}

// Done, the alert, the end of the clip and the end of the post-roll can all ask for this, some of
// them more than once.
void VideoViewController::closeView() {
    if (closing_) return;
    // Set before leaving full screen, because the exit notification may lead back here and must
    // find the close already under way.
    closing_ = true;
    // The full-screen picture lies on the window, not on this screen: it leaves with the screen.
    intendToDismissFullscreen_ = true;
    leaveFullscreen();
    cancelTimeoutCheck_ = true;
    if (timeoutCheck_) platform::RunLoop::main().cancel(timeoutCheck_);
    timeoutCheck_ = 0;
    // An ad answer arriving while the screen goes would start what nobody is there to see.
    if (clipPlayer_) clipPlayer_->detach();
    // Runs after the dismissal, or at once when nobody presented the screen. The notification goes
    // out even if the screen is gone by then; only cancelling the ads needs it alive.
    auto done = [weak = std::weak_ptr(self())] {
        notifications::postVideoViewControllerDismissed();
        if (auto screen = weak.lock(); screen && screen->clipPlayer_) screen->clipPlayer_->cancel();
    };
    // The screen that presented this one closes it, with whatever was presented over it since
    // (another video, a tutorial): asked of this screen, the dismissal would take only that
    // one away and leave this screen up, its Done spent.
    if (auto* presenter = presentingViewController())
        presenter->dismissViewController(true, done);
    else
        done();
}

void VideoViewController::showErrorAlertWithMessage(const std::string&) {
    // Nothing is loading any more: no spinner turns behind the error.
    stopSpinner();
    // An older alert is taken down first, without animation, so that two errors, such as a timeout
    // followed by a playback failure, do not stack.
    if (alertView_ && alertView_->isVisible()) alertView_->dismissWithClickedButtonIndex(0, false);
    const char* messageKey = menuType_ == kLiveStreamMenuType ? "error_video_live_playback" : "error_video_playback";
    alertView_ =
        platform::ui::AlertView::create(platform::localized("label_video_player"), platform::localized(messageKey),
                                        self(), platform::localized("label_dismiss"));
    alertView_->show();
    isAlertShowing_ = true;
}

void VideoViewController::alertViewClickedButtonAtIndex(platform::ui::AlertView& alert, int index) {
    isAlertShowing_ = false;
    const auto title = alert.buttonTitleAtIndex(index);
    // Buttons are recognised by their localized title, not their index, so the label key used to
    // create the alert must remain one of these two or the button will no longer close the screen.
    if (title == platform::localized("label_dismiss") || title == platform::localized("label_ok")) closeView();
}

// All the space below the toolbar: a 320 by 480 view with the toolbar at y 0 gives {0, 44, 320,
// 436}. Before the toolbar exists its top is taken as 0.
Rect VideoViewController::getMoivePlayerContainerRect() const {
    const auto bounds = const_cast<VideoViewController*>(this)->view()->bounds();
    const double top = (toolbar_ ? toolbar_->frame().y() : 0) + kToolbarHeight;
    return {0, top, bounds.width(), bounds.height() - top};
}

// A full-width 4:3 frame centred vertically: 320 by 480 gives height 240 and y 240 - 120 = 120.
Rect VideoViewController::adDisplayContainerFrame() const {
    const auto bounds = const_cast<VideoViewController*>(this)->view()->bounds();
    const double w = bounds.width();
    return {0, bounds.height() * 0.5 - w * 0.75 * 0.5, w, w * 0.75};
}

void VideoViewController::viewWillTransitionToSize(platform::ui::Size size) {
    BaseViewController::viewWillTransitionToSize(size);
    // A display container together with a manager means an ad holds the shared container, so the
    // ad's layout applies. In landscape the ad takes all the room under the toolbar: 480 by 320
    // gives {0, 44, 480, 276}.
    if (clipPlayer_ && clipPlayer_->adDisplayContainer() && clipPlayer_->adsManager()) {
        const bool portrait = size.width < size.height;
        moviePlayerContainer_->setFrame(portrait ? adDisplayContainerFrame()
                                                 : Rect{0, kToolbarHeight, size.width, size.height - kToolbarHeight});
        return;
    }
    moviePlayerContainer_->setFrame(getMoivePlayerContainerRect());
}

// Safe to call repeatedly and before viewDidLoad: viewWillAppear and playVideo may both ask, and
// an already turning spinner is left alone.
void VideoViewController::startSpinner() {
    if (loadingVideo_ && !loadingVideo_->isAnimating()) loadingVideo_->startAnimating();
}

void VideoViewController::stopSpinner() {
    if (loadingVideo_ && loadingVideo_->isAnimating()) loadingVideo_->stopAnimating();
}

}  // namespace app
