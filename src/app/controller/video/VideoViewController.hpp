#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/controller/base/BaseViewController.hpp"
#include "app/controller/video/ClipWithAdsPlayer.hpp"
#include "app/controller/video/VideoPlayer.hpp"
#include "app/model/Article.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/ui/ActivityIndicatorView.hpp"
#include "platform/ui/Geometry.hpp"
#include "platform/ui/NavigationBar.hpp"

namespace platform::media {
struct MoviePlaybackFinish;
}

namespace platform::ui {
class AlertView;
}

namespace app {

/// The full-screen modal player: one clip or live stream of an article, framed by a
/// pre-roll and a post-roll video ad when the article has an ad configuration. Posts the
/// video-dismissed notification once it has been closed. Main thread only.
class VideoViewController : public BaseViewController, public ClipWithAdsPlayerDelegate {
public:
    using BaseViewController::BaseViewController;
    /// Seconds after `playVideo` by which the player must report "playthrough OK".
    static constexpr double kLoadTimeoutSeconds = 15.0;
    static constexpr double kToolbarHeight = 44;

    ~VideoViewController() override;
    std::string className() const override { return "VideoViewController"; }

    const ArticlePtr& article() const { return article_; }
    void setArticle(ArticlePtr article) { article_ = std::move(article); }
    std::int32_t menuType() const { return menuType_; }
    void setMenuType(std::int32_t type) { menuType_ = type; }
    bool dontShowAd() const { return dontShowAd_; }
    void setDontShowAd(bool dont) { dontShowAd_ = dont; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    unsigned supportedInterfaceOrientations() const override;
    bool prefersStatusBarHidden() const override { return true; }

    void playVideo(const std::optional<std::string>& url);
    void requestAdsIsPre(bool preRoll);
    void onDoneClick();
    void closeView();
    /// Shows the error alert; the message passed in is not shown (the alert's text depends
    /// only on whether this is a live stream).
    void showErrorAlertWithMessage(const std::string& message);

    platform::ui::Rect getMoivePlayerContainerRect() const;
    platform::ui::Rect adDisplayContainerFrame() const;
    /// Lays the player out for the new size (the size-transition callback).
    void viewWillTransitionToSize(platform::ui::Size size) override;

    // The clip's ads.
    void clipWithAdsPlayerPlayClip(ClipWithAdsPlayer& player, RollEnd preRoll) override;
    void clipWithAdsPlayerDidFinish(ClipWithAdsPlayer& player, RollEnd postRoll) override;
    void clipWithAdsPlayerAdLoaded(ClipWithAdsPlayer& player) override;
    void clipWithAdsPlayerAdStarted(ClipWithAdsPlayer& player) override;
    void clipWithAdsPlayerAdEvent(ClipWithAdsPlayer& player, const platform::media::AdEvent& event) override;

    void alertViewClickedButtonAtIndex(platform::ui::AlertView& alert, int index) override;

    const std::shared_ptr<VideoPlayer>& moviePlayerContainer() const { return moviePlayerContainer_; }
    const std::shared_ptr<ClipWithAdsPlayer>& clipPlayer() const { return clipPlayer_; }
    std::shared_ptr<platform::media::AdsLoader> adsLoader() const;
    std::shared_ptr<platform::media::AdsManager> adsManager() const;
    const std::shared_ptr<platform::ui::AlertView>& alertView() const { return alertView_; }
    const std::shared_ptr<platform::ui::BarButtonItem>& doneButton() const { return doneButton_; }
    const std::shared_ptr<platform::ui::ActivityIndicatorView>& loadingVideo() const { return loadingVideo_; }
    const std::optional<std::string>& videoURL() const { return videoURL_; }
    bool isAlertShowing() const { return isAlertShowing_; }
    bool isClosing() const { return closing_; }
    bool isVideoPaused() const { return isVideoPaused_; }
    bool videoFullscreen() const { return videoFullscreen_; }

private:
    std::shared_ptr<VideoViewController> self();
    void observePlayer();
    void onMoviePlaybackStateChanged();
    void onMovieFinishedPlaying(const platform::media::MoviePlaybackFinish& finish);
    void onMovieLoadStateChanged();
    void onMovieEnterFullscreen();
    void onMovieExitFullscreen();
    /// Puts the player's picture back in the screen's frame when it covers the window.
    void leaveFullscreen();
    void checkTimeout();
    void startSpinner();
    void stopSpinner();
    void sendPlaybackEvent(const std::string& action);

    ArticlePtr article_;
    std::int32_t menuType_ = 0;
    bool dontShowAd_ = false;
    AdConfigurationPtr adConfiguration_;
    std::optional<std::string> videoURL_;
    bool isVideoPaused_ = false;
    bool videoFullscreen_ = false;
    bool intendToDismissFullscreen_ = false;
    bool cancelTimeoutCheck_ = false;
    bool isAlertShowing_ = false;
    bool closing_ = false;
    std::shared_ptr<platform::ui::AlertView> alertView_;
    std::shared_ptr<VideoPlayer> moviePlayerContainer_;
    std::shared_ptr<ClipWithAdsPlayer> clipPlayer_;
    std::shared_ptr<platform::ui::ActivityIndicatorView> loadingVideo_;
    std::shared_ptr<platform::ui::Toolbar> toolbar_;
    std::shared_ptr<platform::ui::BarButtonItem> doneButton_;
    platform::ObserverToken appDidBecomeActiveObserver_;
    std::vector<platform::ObserverToken> playerObservers_;
    platform::TimerId timeoutCheck_ = 0;
};

}  // namespace app
