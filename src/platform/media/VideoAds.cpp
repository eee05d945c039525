#include "platform/media/VideoAds.hpp"

#include "platform/foundation/Log.hpp"
#include "platform/foundation/MainThread.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/media/MoviePlayerController.hpp"
#include "platform/net/HttpClient.hpp"
#include "platform/ui/SystemIntents.hpp"

namespace platform::media {
namespace {
constexpr double kRequestTimeoutSeconds = 10;

// Tracking pixels are fire-and-forget: nobody waits for them and a failed one is not retried.
void fireAndForget(const std::string& url) {
    if (!isWebURL(url)) return;
    net::Request request;
    request.url = url;
    request.timeoutSeconds = kRequestTimeoutSeconds;
    request.cachePolicy = net::CachePolicy::ReloadIgnoringLocalCacheData;
    net::HttpClient::shared().send(std::move(request), [](net::Reply) {});
}
}  // namespace

AdsManager::AdsManager(VastAd ad, std::shared_ptr<AdDisplayContainer> container)
    : ad_(std::move(ad)), container_(std::move(container)) {}

AdsManager::~AdsManager() {
    destroy();
}

void AdsManager::initialize() {
    checkMainThread("AdsManager::initialize");
    if (player_ || destroyed_) return;
    player_ = std::make_unique<MoviePlayerController>(ad_.mediaFileURL);
    player_->setControlStyle(MovieControlStyle::None);
    if (container_ && container_->adContainer()) {
        const auto& host = container_->adContainer();
        auto view = player_->view();
        view->setFrame(host->bounds());
        view->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
        host->addSubview(view);
    }
    auto& center = NotificationCenter::defaultCenter();
    std::weak_ptr<AdsManager> weak = weak_from_this();
    observers_.push_back(
        center.addObserver(kMoviePlayerLoadStateDidChangeNotification, player_.get(), [weak](const Notification&) {
            auto self = weak.lock();
            if (!self || self->loaded_ || !self->player_) return;
            if (!(self->player_->loadState() & MovieLoadStatePlayable)) return;
            self->loaded_ = true;
            self->send(AdEventType::Loaded);
        }));
    observers_.push_back(center.addObserver(kMoviePlayerPlaybackDidFinishNotification, player_.get(),
                                            [weak](const Notification& notification) {
                                                if (auto self = weak.lock()) self->onPlaybackFinished(notification);
                                            }));
    player_->prepareToPlay();
}

void AdsManager::start() {
    checkMainThread("AdsManager::start");
    if (!player_ || started_ || destroyed_) return;
    started_ = true;
    for (const auto& url : ad_.impressions) fireAndForget(url);
    track("creativeView");
    track("start");
    player_->play();
    send(AdEventType::Started);
}

void AdsManager::pause() {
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
    destroyed_ = true;
    observers_.clear();
    delegate_.reset();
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

void AdsManager::track(std::string_view event) const {
    for (const auto& url : ad_.trackingURLs(event)) fireAndForget(url);
}

void AdsManager::send(AdEventType type) {
    auto keep = shared_from_this();  // the delegate may drop its manager while it handles the event
    if (auto delegate = delegate_.lock()) delegate->didReceiveAdEvent(*this, AdEvent{type});
}

void AdsManager::onPlaybackFinished(const Notification& notification) {
    auto keep = shared_from_this();
    const int reason = notification.userInfo.value(kMoviePlayerFinishReasonKey, 0);
    if (reason == static_cast<int>(MovieFinishReason::PlaybackError)) {
        Error error{kAdsErrorDomain, kAdsErrorPlaybackFailed,
                    "The ad's media could not be played: " + notification.userInfo.value("error", std::string())};
        if (auto delegate = delegate_.lock()) delegate->didReceiveAdError(*this, error);
        return;
    }
    track("complete");
    send(AdEventType::Complete);
    if (!destroyed_) send(AdEventType::AllAdsCompleted);
}

void AdsLoader::requestAds(AdsRequest request) {
    checkMainThread("AdsLoader::requestAds");
    requestedTags_.push_back(request.adTagUrl);
    if (!isWebURL(request.adTagUrl)) {
        fail(Error{kAdsErrorDomain, kAdsErrorBadTag, "The ad tag is not an http(s) address"});
        return;
    }
    net::Request http;
    http.url = request.adTagUrl;
    http.timeoutSeconds = kRequestTimeoutSeconds;
    http.cachePolicy = net::CachePolicy::ReloadIgnoringLocalCacheData;
    http.maxBodyBytes = 1u << 20;
    std::weak_ptr<AdsLoader> weak = weak_from_this();
    net::HttpClient::shared().send(std::move(http), [weak, container = request.adDisplayContainer](net::Reply reply) {
        auto self = weak.lock();
        if (!self) return;
        if (!reply) {
            self->fail(
                Error{kAdsErrorDomain, kAdsErrorRequestFailed, "The ad request failed: " + reply.error().description});
            return;
        }
        if (!reply->isSuccess()) {
            self->fail(Error{kAdsErrorDomain, kAdsErrorRequestFailed,
                             "The ad server answered status " + std::to_string(reply->status)});
            return;
        }
        auto ad = parseVast(reply->body);
        if (!ad) {
            self->fail(ad.error());
            return;
        }
        auto manager = std::make_shared<AdsManager>(std::move(ad).value(), container);
        if (auto delegate = self->delegate_.lock()) delegate->adsLoaded(*self, manager);
    });
}

void AdsLoader::fail(Error error) {
    log("Video ads: " + error.description);
    // Always later, never inside requestAds: the caller finishes its own step first.
    dispatchMain([weak = weak_from_this(), error = std::move(error)] {
        auto self = weak.lock();
        if (!self) return;
        if (auto delegate = self->delegate_.lock()) delegate->failedWithErrorData(*self, error);
    });
}

}  // namespace platform::media
