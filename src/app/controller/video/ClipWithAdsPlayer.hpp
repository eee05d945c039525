#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/model/AdConfiguration.hpp"
#include "platform/media/VideoAds.hpp"
#include "platform/ui/View.hpp"

namespace app {

class ClipWithAdsPlayer;

/// What a screen playing a clip between its ads hears. The clip itself is the screen's:
/// it starts the clip when told and says when the clip has ended.
class ClipWithAdsPlayerDelegate {
public:
    /// How a roll ended.
    enum class RollEnd {
        Played,    ///< the ad ran to its end
        NoAd,      ///< no unit, or the ad server gave no playable ad
        AdFailed,  ///< the ad's media failed while it ran
    };

    virtual ~ClipWithAdsPlayerDelegate() = default;
    /// The pre-roll is over (or there was none): the clip should play now.
    virtual void clipWithAdsPlayerPlayClip(ClipWithAdsPlayer& player, RollEnd preRoll) = 0;
    /// The post-roll is over (or there was none): the clip and its ads are done.
    virtual void clipWithAdsPlayerDidFinish(ClipWithAdsPlayer& player, RollEnd postRoll) = 0;
    /// An ad's manager is ready; the ad container may take the ad's frame.
    virtual void clipWithAdsPlayerAdLoaded(ClipWithAdsPlayer&) {}
    /// The ad has loaded and now plays in the ad container.
    virtual void clipWithAdsPlayerAdStarted(ClipWithAdsPlayer&) {}
    /// Every event of a running ad, before the player acts on it.
    virtual void clipWithAdsPlayerAdEvent(ClipWithAdsPlayer&, const platform::media::AdEvent&) {}
};

/// One clip framed by the video ads of an ad configuration: the pre-roll when the
/// configuration names a pre-roll unit, then the clip, then the post-roll when it names a
/// post-roll unit. A roll without a unit is skipped as a roll whose ad failed to load, and no
/// ad request goes out for it. The ads manager reports each ad's impression, quartiles and
/// errors to the ad server; a failing ad never keeps the clip from playing. The video screen
/// and the playlist both play their clips through one of these. Main thread only.
class ClipWithAdsPlayer : public platform::media::AdsLoaderDelegate,
                          public platform::media::AdsManagerDelegate,
                          public std::enable_shared_from_this<ClipWithAdsPlayer> {
public:
    /// `adContainer` is the view the ads play in; `delegate` is told how the sequence goes.
    ClipWithAdsPlayer(std::shared_ptr<platform::ui::View> adContainer,
                      std::weak_ptr<ClipWithAdsPlayerDelegate> delegate);
    ~ClipWithAdsPlayer() override;
    ClipWithAdsPlayer(const ClipWithAdsPlayer&) = delete;
    ClipWithAdsPlayer& operator=(const ClipWithAdsPlayer&) = delete;

    /// The configuration whose units frame the clips; none: no ads, and no requests at all.
    void setAdConfiguration(AdConfigurationPtr configuration);
    const AdConfigurationPtr& adConfiguration() const { return adConfiguration_; }

    /// Starts a clip's sequence: its pre-roll, or the clip at once when there is none.
    void start();
    /// The clip has ended: its post-roll, or the end of the sequence. Without a
    /// configuration nothing follows.
    void clipFinished();
    /// Asks for one roll's ad; a roll without a unit ends at once as one without an ad.
    void requestAdsIsPre(bool preRoll);

    /// The user moved away while an ad ran: the ad stops and its loader goes.
    void stopAd();
    /// Drops the loader and the ad, so nothing of the sequence is heard of again.
    void cancel();
    /// The screen leaves: a pending request's answer is not heard until `reattach`.
    void detach();
    /// The screen is back (or the app active again): answers are heard, a paused ad resumes.
    void reattach();

    const std::shared_ptr<platform::media::AdsLoader>& adsLoader() const { return adsLoader_; }
    const std::shared_ptr<platform::media::AdsManager>& adsManager() const { return adsManager_; }
    const std::shared_ptr<platform::media::AdDisplayContainer>& adDisplayContainer() const {
        return adDisplayContainer_;
    }
    bool currentAdIsPreRoll() const { return currentAdIsPreRoll_; }
    bool isAdPlaying() const { return adIsPlaying_; }
    bool isAdPaused() const { return adPaused_; }

    // The video-ads service's callbacks.
    void adsLoaded(platform::media::AdsLoader& loader,
                   const std::shared_ptr<platform::media::AdsManager>& manager) override;
    void failedWithErrorData(platform::media::AdsLoader& loader, const platform::Error& error) override;
    void didReceiveAdEvent(platform::media::AdsManager& manager, const platform::media::AdEvent& event) override;
    void didReceiveAdError(platform::media::AdsManager& manager, const platform::Error& error) override;

private:
    void unloadAdsManager();
    /// The current roll is over: the clip plays after a pre-roll, the sequence ends after a
    /// post-roll.
    void endRoll(ClipWithAdsPlayerDelegate::RollEnd how);

    std::shared_ptr<platform::ui::View> adContainer_;
    std::weak_ptr<ClipWithAdsPlayerDelegate> delegate_;
    AdConfigurationPtr adConfiguration_;
    std::optional<std::string> preRollUnit_, postRollUnit_;
    std::shared_ptr<platform::media::AdsLoader> adsLoader_;
    std::shared_ptr<platform::media::AdsManager> adsManager_;
    std::shared_ptr<platform::media::AdDisplayContainer> adDisplayContainer_;
    bool currentAdIsPreRoll_ = false;
    bool adIsPlaying_ = false;
    bool adPaused_ = false;
};

}  // namespace app
