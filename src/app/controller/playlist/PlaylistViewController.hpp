#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/controller/base/BaseViewController.hpp"
#include "app/controller/playlist/PlaylistArticleReader.hpp"
#include "app/controller/playlist/PlaylistArticleTableViewCell.hpp"
#include "app/controller/playlist/PlaylistCheckedRows.hpp"
#include "app/controller/playlist/PlaylistClipPlayer.hpp"
#include "app/controller/playlist/PlaylistEntryFetcher.hpp"
#include "app/controller/playlist/PlaylistFooterToolbar.hpp"
#include "app/controller/playlist/PlaylistNowPlayingCard.hpp"
#include "app/controller/playlist/PlaylistRowDrag.hpp"
#include "app/controller/playlist/PlaylistStates.hpp"
#include "app/controller/playlist/PlaylistTableSource.hpp"
#include "app/controller/playlist/PlaylistTutorial.hpp"
#include "app/controller/video/ClipWithAdsPlayer.hpp"
#include "app/controller/video/VideoPlayer.hpp"
#include "app/model/AdConfiguration.hpp"
#include "app/model/Article.hpp"
#include "app/util/AppNotifications.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/media/SpeechSynthesizer.hpp"
#include "platform/ui/Geometry.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/NavigationBar.hpp"
#include "platform/ui/TableView.hpp"

namespace app {

/// The playlist: the articles the user saved, read aloud one after another (or their clips
/// played, with video ads when the user has switched videos on), and edited (select, delete,
/// reorder), every change stored through the settings store. Main thread only.
class PlaylistViewController : public BaseViewController,
                               public ClipWithAdsPlayerDelegate,
                               public platform::ads::BannerViewDelegate {
public:
    using BaseViewController::BaseViewController;
    static constexpr double kRowHeight = 81;
    static constexpr double kTableViewTopMargin = PlaylistNowPlayingCard::kTableViewTopMargin;
    static constexpr double kFooterToolbarHeight = PlaylistFooterToolbar::kHeight;
    static constexpr double kBannerHeight = 50;
    static constexpr double kToolbarIconSide = PlaylistFooterToolbar::kIconSide;
    /// The fixed line height of the now-playing card's title.
    static constexpr double kOverlayTitleLineHeight = PlaylistNowPlayingCard::kTitleLineHeight;
    /// Seconds between moving to another item and starting it.
    static constexpr double kResumeDelay = 2.0;
    /// The speech rate of an article (the platform's scale: 0.5 is normal).
    static constexpr float kSpeechRate = PlaylistArticleReader::kSpeechRate;
    /// A dragged row's picture grows to this size and nearly full opacity as it is lifted,
    /// and shrinks and fades back into its row when dropped, each over the duration.
    static constexpr double kLiftAnimationDuration = PlaylistRowDrag::kLiftAnimationDuration;
    static constexpr double kLiftScale = PlaylistRowDrag::kLiftScale;
    static constexpr double kLiftedAlpha = PlaylistRowDrag::kLiftedAlpha;

    ~PlaylistViewController() override;
    std::string className() const override { return "PlaylistViewController"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    /// The navigation bar gets its place only when the stack lays out: the list follows it.
    void viewDidLayoutSubviews() override;
    void updateUI() override;
    void reloadView();

    // Playback.
    void resumePlayback();
    void pausePlayback();
    void playItemAtIndex(std::int32_t index);
    void playAudioForArticle(const ArticlePtr& article);
    void playVideoForArticle(const ArticlePtr& article);
    void playVideo(const std::optional<std::string>& address);
    void incrementCurrentlySelectedItemAndContinue();
    void decrementCurrentlySelectedItemAndContinue();
    void setPlayPauseButtonState(PlaylistPlaybackState state);
    void showOverlay(bool show);
    void showOverlayWithArticle(bool show, const ArticlePtr& article);
    void showLoadingOverlay(bool show, bool animating);
    void updateOverlaySize();
    void onPlayPauseButtonClick();
    void onNextButtonClick();
    void onPreviousButtonClick();
    void onOverlayViewBackgroundClick();

    // Editing.
    void onEditClick();
    void cancelOutOfEditMode();
    void setToolbarState(PlaylistToolbarState state);
    void onSelectAllButtonClick();
    void onDeleteButtonClick();
    bool allItemsChecked() const;
    /// One step of a drag: the table's long press, or the drag handle's (through its notice).
    void longPressGestureRecognized(platform::ui::GestureRecognizer* recognizer);
    /// A picture of the view, casting a shadow to its left, for a lifted row.
    static std::shared_ptr<platform::ui::ImageView> customSnapshotFromView(platform::ui::View& view);
    void playlistArticleTableViewCellDeleteArticle(const ArticlePtr& article);

    // The list's rows, asked through the table's source (PlaylistTableSource).
    int tableViewNumberOfRowsInSection(platform::ui::TableView&, int);
    std::shared_ptr<platform::ui::TableViewCell> tableViewCellForRowAtIndexPath(
        platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath);
    void tableViewMoveRowAtIndexPathToIndexPath(platform::ui::TableView&, const platform::ui::IndexPath& from,
                                                const platform::ui::IndexPath& to);
    double tableViewHeightForRowAtIndexPath(platform::ui::TableView&, const platform::ui::IndexPath&);
    void tableViewDidSelectRowAtIndexPath(platform::ui::TableView&, const platform::ui::IndexPath& indexPath);
    platform::ui::TableViewCellEditingStyle tableViewEditingStyleForRowAtIndexPath(platform::ui::TableView&,
                                                                                   const platform::ui::IndexPath&);

    // Ads.
    void clipWithAdsPlayerPlayClip(ClipWithAdsPlayer& player, RollEnd preRoll) override;
    void clipWithAdsPlayerDidFinish(ClipWithAdsPlayer& player, RollEnd postRoll) override;
    void clipWithAdsPlayerAdLoaded(ClipWithAdsPlayer& player) override;
    void clipWithAdsPlayerAdStarted(ClipWithAdsPlayer& player) override;

    void adViewDidReceiveAd(platform::ads::BannerView&) override { showBannerAd(true); }
    void adViewDidFailToReceiveAd(platform::ads::BannerView&, const platform::Error&) override { showBannerAd(false); }

    platform::ui::Rect playlistTableViewFrame() const;

    // What tests and the runner look at.
    const nlohmann::json& playlistItems() const { return playlistItems_; }
    std::int32_t currentlySelectedItem() const { return currentlySelectedItem_; }
    /// The lifted row's picture while a row is dragged.
    const std::shared_ptr<platform::ui::ImageView>& reorderSnapshot() const { return rowDrag_->snapshot(); }
    const ArticlePtr& currentArticle() const { return currentArticle_; }
    PlaylistPlaybackState playbackState() const { return playbackState_; }
    PlaylistToolbarState playlistToolbarState() const { return playlistToolbarState_; }
    const std::shared_ptr<platform::ui::TableView>& playlistTableView() const { return playlistTableView_; }
    const std::shared_ptr<platform::ui::Label>& noPlaylistItemsLabel() const { return noPlaylistItemsLabel_; }
    std::shared_ptr<platform::ui::BarButtonItem> toolbarPreviousButton() const {
        return toolbar_ ? toolbar_->previousButton() : nullptr;
    }
    std::shared_ptr<platform::ui::BarButtonItem> toolbarPlayPauseButton() const {
        return toolbar_ ? toolbar_->playPauseButton() : nullptr;
    }
    std::shared_ptr<platform::ui::BarButtonItem> toolbarNextButton() const {
        return toolbar_ ? toolbar_->nextButton() : nullptr;
    }
    std::shared_ptr<platform::ui::BarButtonItem> toolbarSelectAllButton() const {
        return toolbar_ ? toolbar_->selectAllButton() : nullptr;
    }
    std::shared_ptr<platform::ui::BarButtonItem> toolbarDeleteButton() const {
        return toolbar_ ? toolbar_->deleteButton() : nullptr;
    }
    const std::shared_ptr<platform::ui::BarButtonItem>& editButton() const { return editButton_; }
    std::shared_ptr<platform::ui::Toolbar> footerToolbar() const { return toolbar_ ? toolbar_->toolbar() : nullptr; }
    std::shared_ptr<platform::ui::View> overlayView() const { return card_ ? card_->overlayView() : nullptr; }
    std::shared_ptr<platform::ui::Label> overlayTitleLabel() const { return card_ ? card_->titleLabel() : nullptr; }
    std::shared_ptr<platform::ui::View> loadingOverlay() const { return card_ ? card_->loadingOverlay() : nullptr; }
    std::shared_ptr<platform::media::SpeechSynthesizer> speechSynthesizer() const {
        return articleReader_ ? articleReader_->synthesizer() : nullptr;
    }
    std::shared_ptr<VideoPlayer> overlayVideoPlayer() const { return clip_ ? clip_->view() : nullptr; }
    const std::map<std::string, std::string>& checkedArticles() const { return checkedRows_.checkedArticles(); }
    std::shared_ptr<platform::media::AdsLoader> adsLoader() const;

private:
    std::shared_ptr<PlaylistViewController> self();
    ArticlePtr articleForEntry(std::size_t index) const;
    std::string keyForEntry(const nlohmann::json& entry) const;
    std::size_t itemCount() const { return playlistItems_.is_array() ? playlistItems_.size() : 0; }
    void createPlaylistTableView();
    void createNoPlaylistItemsLabel();
    void createFooterToolbar();
    void createOverlayView();
    void createLoadingOverlayView();
    void createClipPlayer();
    void dropClipPlayer();
    VideoPlayer* clipView() const { return clip_ ? clip_->view().get() : nullptr; }
    void stopSpeech();
    void stopClip();
    void dropAdsIfPlaying();
    void moveTo(std::int32_t index);
    void endRun();
    void scheduleResume();
    void cancelResume();
    bool adIsPlaying() const { return clipWithAds_ && clipWithAds_->isAdPlaying(); }
    /// After an ad, or instead of one: the ad's place is empty again and play/pause answers.
    void adGone();
    /// The end of an item read aloud moves on, as a clip's end does.
    void onSpeechEvent(PlaylistArticleReader::Event event);
    void onMovieFinishedPlaying();
    void onMoviePlaybackStateChanged();
    void onVideoViewControllerDismissed();
    void tableViewCellCheckedStatusChanged(const notifications::CheckedRow& row);
    void updateNextPrevious();
    void updateEditButton();
    void storeOrder();
    /// Fetches the stored entries' articles that no feed of this run has brought, so the
    /// list shows every stored story whatever the front page loaded; the list is reloaded as
    /// they arrive while nothing plays and the list is not being edited.
    void fetchEntriesNotHeld();
    void onEntryArticleFetched(bool fetched);

    std::shared_ptr<platform::ui::TableView> playlistTableView_;
    nlohmann::json playlistItems_ = nlohmann::json::array();
    std::shared_ptr<platform::ui::Label> noPlaylistItemsLabel_;
    std::unique_ptr<PlaylistFooterToolbar> toolbar_;
    std::shared_ptr<platform::ui::BarButtonItem> editButton_;
    std::vector<std::shared_ptr<platform::ui::BarButtonItem>> leftMenuButtonItems_;
    AdConfigurationPtr adConfiguration_;
    PlaylistTutorial tutorial_;

    std::int32_t currentlySelectedItem_ = 0;
    ArticlePtr currentArticle_;
    PlaylistPlaybackState playbackState_ = kPlaylistNotPlaying;
    bool nextOrPreviousClicked_ = false;
    bool shouldAutoResumePlayback_ = false;
    bool overlayBackgroundClicked_ = false;
    bool viewWillDisappear_ = false;
    bool onScreen_ = false;
    /// Reads items without a clip aloud while the screen is on screen.
    std::shared_ptr<PlaylistArticleReader> articleReader_;
    /// The clip player, while the screen is on screen.
    std::unique_ptr<PlaylistClipPlayer> clip_;
    std::shared_ptr<ClipWithAdsPlayer> clipWithAds_;
    platform::TimerId resumeTimer_ = 0;
    std::shared_ptr<PlaylistEntryFetcher> entryFetcher_;

    std::unique_ptr<PlaylistNowPlayingCard> card_;
    /// The table's and the rows' delegate and data source, which hands everything to this screen.
    std::shared_ptr<PlaylistTableSource> tableSource_;

    PlaylistToolbarState playlistToolbarState_ = kPlaylistToolbarNormal;
    PlaylistCheckedRows checkedRows_;
    std::shared_ptr<platform::ui::LongPressGestureRecognizer> playlistLongPressGestureRecognizer_;
    std::shared_ptr<PlaylistRowDrag> rowDrag_ = std::make_shared<PlaylistRowDrag>();
    std::vector<platform::ObserverToken> observers_;
};

}  // namespace app
