/*
 * Fetches video ads and plays them, reporting progress to the ad servers and to the delegate.
 * AdsLoader follows a tag through its wrappers, gathering their URLs on the way, and hands the
 * delegate an AdsManager for the inline ad it reaches. The delegate then calls initialize, which
 * prepares the player, and start, which shows the ad and starts a timer for quartiles and the
 * marker. Delegate callbacks may destroy the manager, so code that goes on after one checks
 * destroyed_ or keeps a reference. Both classes must be owned by a shared_ptr.
 */
#include "platform/media/VideoAds.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>

#include <nlohmann/json.hpp>

#include "platform/foundation/Log.hpp"
#include "platform/foundation/MainThread.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/media/AudioSession.hpp"
#include "platform/media/MoviePlayerController.hpp"
#include "platform/media/MoviePlayerControls.hpp"
#include "platform/net/HttpClient.hpp"
#include "platform/ui/Font.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/SystemIntents.hpp"

namespace platform::media {
namespace {
// Applies to tracking requests and to ad documents alike; for a document, running out of time ends
// the chain with an error.
constexpr double kRequestTimeoutSeconds = 10;

// Tracking pixels are fire-and-forget: nobody waits for them and a failed one is not retried
// (the server may have counted it). It is logged, so an ad server's report that lacks a hit
// can be told from a hit never sent.
void fireAndForget(const std::string& url) {
    if (!isWebURL(url)) return;
    net::Request request;
    request.url = url;
    request.timeoutSeconds = kRequestTimeoutSeconds;
    // An answer from the local cache would mean that the server does not hear of this hit.
    request.cachePolicy = net::CachePolicy::ReloadIgnoringLocalCacheData;
    net::HttpClient::shared().send(std::move(request), [](net::Reply reply) {
        if (!reply)
            log("Video ads: a tracking request failed: " + reply.error().description);
        else if (!reply->isSuccess())
            log("Video ads: the ad server answered a tracking request with status " + std::to_string(reply->status));
    });
}

void callErrorURLs(const std::vector<std::string>& urls, int code) {
    for (const auto& url : urls) fireAndForget(vastErrorURL(url, code));
}

// How often the playhead is looked at, so a quartile can be reported up to about a tenth of a
// second late.
constexpr double kPlayheadPollSeconds = 0.1;
struct Quartile {
    double fraction;
    const char* event;
    AdEventType type;
};
// reportQuartiles walks this table by index and stops at the first entry not yet reached, so the
// fractions must stay in ascending order. For a 20-second ad they fall at 5, 10 and 15 seconds.
constexpr Quartile kQuartiles[] = {{0.25, "firstQuartile", AdEventType::FirstQuartile},
                                   {0.5, "midpoint", AdEventType::Midpoint},
                                   {0.75, "thirdQuartile", AdEventType::ThirdQuartile}};

// The marker sits in the ad view's bottom-left corner (under a letterboxed picture, in its
// bar), like the controls' bar of a clip, and stays small enough to hide little of the ad.
constexpr double kMarkerMargin = 8;
constexpr double kMarkerHeight = 20;
constexpr double kMarkerPadding = 8;

std::shared_ptr<ui::Label> makeAdMarker() {
    auto marker = std::make_shared<ui::Label>();
    marker->setFont(ui::Font::boldSystemFont(11));
    marker->setTextColor(ui::Color::white());
    marker->setTextAlignment(ui::TextAlignment::Center);
    // White on a translucent dark pill reads on any picture, bright or dark.
    marker->setBackgroundColor(ui::Color::rgba(0, 0, 0, 0.6));
    // Half the height as radius gives the pill its round ends.
    marker->layer().setCornerRadius(kMarkerHeight / 2);
    // Letting the top and right margins stretch keeps the marker in the bottom-left corner when
    // the view is resized.
    marker->setAutoresizingMask(ui::AutoresizingFlexibleTopMargin | ui::AutoresizingFlexibleRightMargin);
    return marker;
}

// The whole seconds left, rounded up: the last second reads 0:01, never 0:00 while the ad
// still plays. Without a known length the marker says only that this is an ad.
std::string adMarkerText(double duration, double position) {
    if (duration <= 0) return "Ad";
    // With 15 seconds in all and the playhead at 3.2, 11.8 are left and 12 are shown. The lower
    // bound of 0 covers a playhead that has run past the stated duration.
    return "Ad \u00b7 " + formatPlaybackTime(std::ceil(std::max(0.0, duration - position)));
}
}  // namespace

AdsManager::AdsManager(VastAd ad, std::shared_ptr<AdDisplayContainer> container)
    : ad_(std::move(ad)), container_(std::move(container)) {}

AdsManager::~AdsManager() {
    // destroy must not call send or anything else that uses shared_from_this, which throws once
    // the last owner is gone.
    destroy();
}

void AdsManager::initialize() {
    checkMainThread("AdsManager::initialize");
    // A second call would replace a player that may already be playing, and a destroyed manager
    // cannot be used again.
    if (player_ || destroyed_) return;
    player_ = std::make_unique<MoviePlayerController>(ad_.mediaFileURL);
    player_->setControlStyle(MovieControlStyle::None);
    // Without a container the player is still created, but its view is not placed anywhere.
    if (container_ && container_->adContainer()) {
        const auto& host = container_->adContainer();
        auto view = player_->view();
        view->setFrame(host->bounds());
        view->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
        host->addSubview(view);
    }
    auto& center = NotificationCenter::defaultCenter();
    std::weak_ptr<AdsManager> weak = weak_from_this();
    observers_.push_back(observeNotification(center, kMoviePlayerLoadStateDidChangeNotification, player_.get(), [weak] {
        auto self = weak.lock();
        // The load state can change many times; loaded_ limits the Loaded event to the first time
        // the ad is playable.
        if (!self || self->loaded_ || !self->player_) return;
        if (!(self->player_->loadState() & MovieLoadStatePlayable)) return;
        self->loaded_ = true;
        self->send(AdEventType::Loaded);
    }));
    observers_.push_back(observeNotification(center, kMoviePlayerPlaybackDidFinishNotification, player_.get(),
                                             [weak](const MoviePlaybackFinish& finish) {
                                                 if (auto self = weak.lock()) self->onPlaybackFinished(finish);
                                             }));
    // An ad has no controls for the user to resume it: it pauses while the app has no sound
    // and goes on by itself when the sound is back.
    player_->setPausesWhenSoundIsTaken(false);
    for (auto& token : AudioSession::observeSoundTaken([weak] {
             if (auto self = weak.lock()) self->pause();
         }))
        observers_.push_back(std::move(token));
    for (auto& token : AudioSession::observeSoundBack([weak] {
             if (auto self = weak.lock()) self->resume();
         }))
        observers_.push_back(std::move(token));
    // Comes last, so that the observers are in place before the player has anything to announce.
    player_->prepareToPlay();
}

void AdsManager::start() {
    checkMainThread("AdsManager::start");
    // Needs initialize first. Later calls do nothing, so the impression is not counted twice.
    if (!player_ || started_ || destroyed_) return;
    started_ = true;
    // Impressions have their own URL list and do not go through track, so the event is recorded by
    // hand.
    trackedEvents_.emplace_back("impression");
    for (const auto& url : ad_.impressions) fireAndForget(url);
    track("creativeView");
    track("start");
    player_->play();
    showMarker();
    send(AdEventType::Started);
    // The delegate may have destroyed the manager on hearing Started; a timer scheduled now would
    // outlive the cleanup.
    if (destroyed_) return;
    std::weak_ptr<AdsManager> weak = weak_from_this();
    playheadTimer_ = RunLoop::main().schedule(seconds(kPlayheadPollSeconds), seconds(kPlayheadPollSeconds), [weak] {
        auto self = weak.lock();
        if (!self) return;
        self->reportQuartiles(false);
        self->updateMarker();
    });
}

double AdsManager::adDuration() const {
    // The player's own measure wins over the length stated in the document. When both are unknown
    // the result is 0, and the quartiles then wait for the end of the ad.
    return player_ && player_->duration() > 0 ? player_->duration() : ad_.duration;
}

void AdsManager::reportQuartiles(bool ended) {
    auto keep = shared_from_this();
    const double duration = adDuration();
    const double position = player_ ? player_->currentPlaybackTime() : 0;
    // destroyed_ is read again on each round because the delegate may destroy the manager while it
    // handles a quartile.
    while (!destroyed_ && quartilesSent_ < static_cast<int>(std::size(kQuartiles))) {
        const auto& quartile = kQuartiles[quartilesSent_];
        // If a 20-second ad is first looked at after 11 seconds, the first quartile and the
        // midpoint go out together and the loop stops at 15. With ended set, all that remain are
        // sent whatever the position.
        if (!ended && (duration <= 0 || position < quartile.fraction * duration)) break;
        // Counted before anything is sent, so a call made from within the delegate's callback does
        // not send the same quartile again.
        ++quartilesSent_;
        track(quartile.event);
        send(quartile.type);
    }
}

void AdsManager::stopPlayheadTimer() {
    if (playheadTimer_) RunLoop::main().cancel(playheadTimer_);
    // Zero stands for no timer, which lets start's timer be stopped from both destroy and
    // onPlaybackFinished.
    playheadTimer_ = 0;
}

void AdsManager::showMarker() {
    marker_ = makeAdMarker();
    // As a subview of the player's view the marker moves with the picture. player_ must exist,
    // which start has checked.
    player_->view()->addSubview(marker_);
    updateMarker();
}

void AdsManager::updateMarker() {
    if (!marker_ || !player_) return;
    marker_->setText(adMarkerText(adDuration(), player_->currentPlaybackTime()));
    // The text changes while the ad plays, so the width is measured anew each time, with padding
    // on both sides.
    const double width = std::ceil(marker_->sizeThatFits({0, kMarkerHeight}).width) + 2 * kMarkerPadding;
    const double height = player_->view()->bounds().height();
    // Measured from the bottom edge: in a view 360 high the marker's top is at 360 - 8 - 20 = 332.
    marker_->setFrame({kMarkerMargin, height - kMarkerMargin - kMarkerHeight, width, kMarkerHeight});
}

void AdsManager::removeMarker() {
    if (marker_) marker_->removeFromSuperview();
    marker_.reset();
}

void AdsManager::pause() {
    // Both the app and the loss of sound can ask for a pause. An ad that is not playing ignores
    // the request, so its servers hear of one pause once.
    if (!player_ || !started_ || player_->playbackState() != MoviePlaybackState::Playing) return;
    player_->pause();
    track("pause");
    send(AdEventType::Pause);
}

void AdsManager::resume() {
    if (!player_ || !started_ || player_->playbackState() != MoviePlaybackState::Paused) return;
    player_->play();
    track("resume");
    send(AdEventType::Resume);
}

void AdsManager::destroy() {
    // Set first, because loops and callbacks further up the stack use it to see that they must
    // stop.
    destroyed_ = true;
    stopPlayheadTimer();
    removeMarker();
    // Observers and delegate go before the player is stopped, so that this stop is not taken for
    // an ad that ran to its end.
    observers_.clear();
    delegate_.reset();
    // The destructor calls destroy again after an explicit call; with player_ already empty this
    // part is skipped.
    if (player_) {
        player_->stop();
        player_->view()->removeFromSuperview();
        player_.reset();
    }
}

void AdsManager::clickThrough() {
    if (destroyed_ || ad_.clickThrough.empty()) return;
    send(AdEventType::Clicked);
    ui::SystemIntents::shared().openURL(ad_.clickThrough);
}

void AdsManager::track(std::string_view event) {
    // The name is recorded even if the ad has no URL for it, so the list shows what happened and
    // not what was requested.
    trackedEvents_.emplace_back(event);
    for (const auto& url : ad_.trackingURLs(event)) fireAndForget(url);
}

void AdsManager::send(AdEventType type) {
    auto keep = shared_from_this();  // the delegate may drop its manager while it handles the event
    if (auto delegate = delegate_.lock()) delegate->didReceiveAdEvent(*this, AdEvent{type});
}

void AdsManager::onPlaybackFinished(const MoviePlaybackFinish& finish) {
    auto keep = shared_from_this();
    // The timer and the marker go first, for a failed ad as well as a completed one, so neither is
    // left behind by the early return below.
    stopPlayheadTimer();
    removeMarker();
    // A playback error tells the ad's error URLs and the delegate, and no complete event follows.
    if (finish.reason == MovieFinishReason::PlaybackError) {
        callErrorURLs(ad_.errors, kVastErrorMediaDisplay);
        Error error{kAdsErrorDomain, kAdsErrorPlaybackFailed, "The ad's media could not be played: " + finish.error};
        if (auto delegate = delegate_.lock()) delegate->didReceiveAdError(*this, error);
        return;
    }
    // A short ad may end between two looks at the playhead: its quartiles still come first.
    if (started_) reportQuartiles(true);
    if (destroyed_) return;
    track("complete");
    send(AdEventType::Complete);
    // The delegate may destroy the manager on Complete, in which case the closing event is not
    // sent.
    if (!destroyed_) send(AdEventType::AllAdsCompleted);
}

void AdsLoader::requestAds(AdsRequest request) {
    checkMainThread("AdsLoader::requestAds");
    // Recorded before the check, so refused tags are in the list too.
    requestedTags_.push_back(request.adTagUrl);
    if (!isWebURL(request.adTagUrl)) {
        fail(Error{kAdsErrorDomain, kAdsErrorBadTag, "The ad tag is not an http(s) address"});
        return;
    }
    // The chain begins at depth 0 with an empty ad, which serves only to collect the wrappers'
    // URLs.
    fetch(request.adTagUrl, 0, VastAd{}, request.adDisplayContainer);
}

void AdsLoader::fetch(const std::string& tag, int depth, VastAd wrappers,
                      std::shared_ptr<AdDisplayContainer> container) {
    net::Request http;
    http.url = tag;
    http.timeoutSeconds = kRequestTimeoutSeconds;
    http.cachePolicy = net::CachePolicy::ReloadIgnoringLocalCacheData;
    // Caps a document at 1048576 bytes (1 MiB), as its size is up to the server.
    http.maxBodyBytes = 1u << 20;
    std::weak_ptr<AdsLoader> weak = weak_from_this();
    // The reply handler owns the collected URLs and the container but holds the loader weakly:
    // dropping the loader abandons the chain silently.
    net::HttpClient::shared().send(std::move(http), [weak, depth, wrappers = std::move(wrappers),
                                                     container = std::move(container)](net::Reply reply) mutable {
        auto self = weak.lock();
        if (!self) return;
        if (!reply) {
            // The error URLs of the wrappers followed so far are told. On the very first request
            // there are none yet, so just the delegate hears of the failure.
            self->failChain(
                Error{kAdsErrorDomain, kAdsErrorRequestFailed, "The ad request failed: " + reply.error().description},
                wrappers, kVastErrorWrapperTimeout);
            return;
        }
        if (!reply->isSuccess()) {
            self->failChain(Error{kAdsErrorDomain, kAdsErrorRequestFailed,
                                  "The ad server answered status " + std::to_string(reply->status)},
                            wrappers, kVastErrorWrapper);
            return;
        }
        self->onDocument(parseVast(reply->body), depth, std::move(wrappers), std::move(container));
    });
}

void AdsLoader::onDocument(Result<VastAd> ad, int depth, VastAd wrappers,
                           std::shared_ptr<AdDisplayContainer> container) {
    if (!ad) {
        const auto& info = ad.error().userInfo.json();
        // An inline ad refused for what it holds is told to its own server as to its wrappers'.
        if (const auto own = info.find(kVastErrorURLsKey); own != info.end() && own->is_array())
            for (const auto& url : *own)
                if (url.is_string()) wrappers.errors.push_back(url.get<std::string>());
        const auto vastCode = info.find(kVastErrorCodeKey);
        // The code the parser attached comes first. Otherwise a malformed document gives 100, and
        // other errors, such as a document without an ad, give 303.
        failChain(ad.error(), wrappers,
                  vastCode != info.end() && vastCode->is_number_integer() ? vastCode->get<int>()
                  : ad.error().code == kAdsErrorMalformedDocument         ? kVastErrorXmlParse
                                                                          : kVastErrorNoAdsAfterWrapper);
        return;
    }
    if (ad->isWrapper()) {
        const std::string next = ad->wrapperAdTagURI;
        // Merged before the depth check, so that a wrapper which goes too deep hears the error as
        // well.
        wrappers.mergeWrapper(*ad);
        // The first document has depth 0. Wrappers at depths 0 to 4 are followed, and one at depth
        // 5 fails because 5 + 1 exceeds the limit of 5. This also ends chains that point back to
        // themselves.
        if (depth + 1 > kMaxVastWrapperDepth) {
            failChain(Error{kAdsErrorDomain, kAdsErrorWrapperLimit,
                            "The ad server's wrappers go deeper than " + std::to_string(kMaxVastWrapperDepth)},
                      wrappers, kVastErrorWrapperLimit);
            return;
        }
        fetch(next, depth + 1, std::move(wrappers), std::move(container));
        return;
    }
    VastAd inlineAd = std::move(ad).value();
    // From here on the inline ad holds the URLs of the whole chain, and the manager needs no
    // knowledge of wrappers.
    inlineAd.mergeWrapper(wrappers);
    auto manager = std::make_shared<AdsManager>(std::move(inlineAd), container);
    // The delegate has to keep the manager: the loader holds no reference after this call, and
    // neither initialize nor start has been called.
    if (auto delegate = delegate_.lock()) delegate->adsLoaded(*this, manager);
}

void AdsLoader::failChain(Error error, const VastAd& wrappers, int vastCode) {
    // The servers are told here, while the delegate hears of it later through fail.
    callErrorURLs(wrappers.errors, vastCode);
    fail(std::move(error));
}

void AdsLoader::fail(Error error) {
    log("Video ads: " + error.description);
    // Always later, never inside requestAds: the caller finishes its own step first.
    dispatchMain([weak = weak_from_this(), error = std::move(error)] {
        auto self = weak.lock();
        if (!self) return;
        // The delegate is looked up on delivery, so one that is set right after requestAds still
        // receives the error.
        if (auto delegate = self->delegate_.lock()) delegate->failedWithErrorData(*self, error);
    });
}

}  // namespace platform::media
