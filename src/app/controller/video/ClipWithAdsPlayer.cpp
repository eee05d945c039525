/*
 * Plays the ads around a clip and tells its delegate when to play the clip and when the sequence
 * is over. Each roll goes from requestAdsIsPre to the loader, which answers with an ads manager or
 * an error; the manager's events then drive the ad. Rolls that end by themselves go through
 * endRoll, where currentAdIsPreRoll_ decides between starting the clip and finishing. The
 * configuration must be set before start, because the ad units are worked out from it in advance.
 */
#include "app/controller/video/ClipWithAdsPlayer.hpp"

#include "app/controller/video/VideoAdTag.hpp"

namespace app {
namespace media = platform::media;
using RollEnd = ClipWithAdsPlayerDelegate::RollEnd;

ClipWithAdsPlayer::ClipWithAdsPlayer(std::shared_ptr<platform::ui::View> adContainer,
                                     std::weak_ptr<ClipWithAdsPlayerDelegate> delegate)
    : adContainer_(std::move(adContainer)), delegate_(std::move(delegate)) {}

ClipWithAdsPlayer::~ClipWithAdsPlayer() {
    if (adsManager_) adsManager_->destroy();
}

void ClipWithAdsPlayer::setAdConfiguration(AdConfigurationPtr configuration) {
    adConfiguration_ = std::move(configuration);
    // Units come from the configuration held now: a unit of an earlier configuration would
    // show another station's (or another section's) ad.
    preRollUnit_ = adConfiguration_ ? video::adUnit(adConfiguration_->preRoll()) : std::nullopt;
    postRollUnit_ = adConfiguration_ ? video::adUnit(adConfiguration_->postRoll()) : std::nullopt;
}

void ClipWithAdsPlayer::start() {
    if (!adConfiguration_) {
        // endRoll reads this flag, so it must say pre-roll here for the clip to be started without
        // an ad.
        currentAdIsPreRoll_ = true;
        endRoll(RollEnd::NoAd);
        return;
    }
    requestAdsIsPre(true);
}

void ClipWithAdsPlayer::clipFinished() {
    if (adConfiguration_) requestAdsIsPre(false);
}

void ClipWithAdsPlayer::requestAdsIsPre(bool preRoll) {
    if (!adConfiguration_) return;
    currentAdIsPreRoll_ = preRoll;
    const auto& unit = preRoll ? preRollUnit_ : postRollUnit_;
    if (!unit) {
        // Asking without a unit would get the server's default ad, which nobody booked.
        endRoll(RollEnd::NoAd);
        return;
    }
    if (!adsLoader_) adsLoader_ = std::make_shared<media::AdsLoader>(video::videoAdsSettings());
    // Set on each request, not just for a new loader, because detach may have cleared it since the
    // last roll.
    adsLoader_->setDelegate(weak_from_this());
    adDisplayContainer_ = std::make_shared<media::AdDisplayContainer>(adContainer_);
    adsLoader_->requestAds({video::adTagURL(*unit, video::adCorrelator()), adDisplayContainer_});
}

// Acts only once a manager has arrived; a request still waiting for its answer is left alone,
// whereas cancel drops that too. Neither calls the delegate, so the caller decides what follows.
void ClipWithAdsPlayer::stopAd() {
    if (!adsLoader_ || !adsManager_) return;
    adsLoader_->setDelegate({});
    adsLoader_.reset();
    unloadAdsManager();
}

void ClipWithAdsPlayer::cancel() {
    if (adsLoader_) adsLoader_->setDelegate({});
    adsLoader_.reset();
    unloadAdsManager();
}

// Only the loader's answers are cut off; a manager already running keeps its delegate and goes on
// reporting events.
void ClipWithAdsPlayer::detach() {
    if (adsLoader_) adsLoader_->setDelegate({});
}

void ClipWithAdsPlayer::reattach() {
    if (adsLoader_ && !adsLoader_->hasDelegate()) adsLoader_->setDelegate(weak_from_this());
    if (adPaused_ && adsManager_) adsManager_->resume();
}

void ClipWithAdsPlayer::adsLoaded(media::AdsLoader&, const std::shared_ptr<media::AdsManager>& manager) {
    // The previous roll's manager is destroyed first, so that two never share the container. The
    // new one gets its delegate before it is initialized, so no event from that step is missed.
    unloadAdsManager();
    adsManager_ = manager;
    adsManager_->setDelegate(weak_from_this());
    adsManager_->initialize();
    if (auto delegate = delegate_.lock()) delegate->clipWithAdsPlayerAdLoaded(*this);
}

void ClipWithAdsPlayer::failedWithErrorData(media::AdsLoader&, const platform::Error&) {
    endRoll(RollEnd::NoAd);
}

void ClipWithAdsPlayer::didReceiveAdEvent(media::AdsManager& manager, const media::AdEvent& event) {
    if (auto delegate = delegate_.lock()) delegate->clipWithAdsPlayerAdEvent(*this, event);
    switch (event.type) {
        case media::AdEventType::AllAdsCompleted:
            // Unloaded before the roll ends, so the ad is gone when the delegate starts the clip.
            unloadAdsManager();
            endRoll(RollEnd::Played);
            break;
        case media::AdEventType::Loaded:
            // An ad is started only when it reports itself loaded, and the delegate hears of the
            // start after the flag is set.
            manager.start();
            adIsPlaying_ = true;
            if (auto delegate = delegate_.lock()) delegate->clipWithAdsPlayerAdStarted(*this);
            break;
        case media::AdEventType::Pause:
            adPaused_ = true;
            break;
        case media::AdEventType::Resume:
        case media::AdEventType::Started:
            adPaused_ = false;
            break;
        default:
            break;
    }
}

void ClipWithAdsPlayer::didReceiveAdError(media::AdsManager&, const platform::Error&) {
    // The failed ad's view would cover the clip: it goes first.
    unloadAdsManager();
    endRoll(RollEnd::AdFailed);
}

void ClipWithAdsPlayer::unloadAdsManager() {
    adIsPlaying_ = false;
    if (!adsManager_) return;
    adsManager_->destroy();
    adsManager_->setDelegate({});
    adsManager_.reset();
}

void ClipWithAdsPlayer::endRoll(RollEnd how) {
    // The locked pointer keeps the delegate alive through the callback. If it is already gone, the
    // sequence simply stops here.
    auto delegate = delegate_.lock();
    if (!delegate) return;
    // After the post-roll the clip has been seen, whatever became of the ad: the sequence
    // ends rather than playing the clip from the start again.
    if (currentAdIsPreRoll_)
        delegate->clipWithAdsPlayerPlayClip(*this, how);
    else
        delegate->clipWithAdsPlayerDidFinish(*this, how);
}

}  // namespace app
