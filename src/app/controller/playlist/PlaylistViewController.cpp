/*
 * Runs the playlist: lists the stored entries, reads articles aloud or plays their clips, with ads
 * around clips when configured, and lets rows be reordered, checked and deleted. Taps lead to
 * resumePlayback, which continues what is paused or starts the current entry; events of the
 * reader, clip and ad players then decide whether to move on. playlistItems_ is a working copy of
 * the stored list, into which currentlySelectedItem_ points. Stopping a player can itself raise an
 * event, so nextOrPreviousClicked_ and overlayBackgroundClicked_ record that the user caused the
 * stop. Speech and clip players exist only from viewDidAppear to viewWillDisappear.
 */
#include "app/controller/playlist/PlaylistViewController.hpp"
#include "app/controller/playlist/PlaylistEntryFields.hpp"

#include <algorithm>

#include "app/context/AppContext.hpp"
#include "app/controller/base/FeedRowSupport.hpp"
#include "app/controller/video/VideoAdTag.hpp"
#include "app/images/ImageLoader.hpp"
#include "app/rest/APIManager.hpp"
#include "app/store/PlaylistStore.hpp"
#include "app/store/RecordCatalogue.hpp"
#include "app/store/SettingsManager.hpp"
#include "app/store/UserPreferences.hpp"
#include "app/text/StringUtils.hpp"
#include "app/util/AnalyticsEvents.hpp"
#include "app/util/AppNotifications.hpp"
#include "platform/foundation/Bundle.hpp"
#include "platform/media/MoviePlayerController.hpp"
#include "platform/ui/BarButtonItem.hpp"
#include "platform/ui/Font.hpp"
#include "platform/ui/Geometry.hpp"
#include "platform/ui/GestureRecognizer.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/NavigationItem.hpp"
#include "platform/ui/TableViewCell.hpp"
#include "platform/ui/View.hpp"

namespace app {
namespace {
using platform::ui::Color;
using platform::ui::Rect;
namespace media = platform::media;

std::shared_ptr<platform::ui::Image> named(const char* name) {
    return platform::ui::Image::named(name);
}
}  // namespace

// The table and the banner can be held elsewhere and outlive the screen, so both are told to stop
// asking it. A resumeTimer_ of 0 means that no start is pending.
PlaylistViewController::~PlaylistViewController() {
    if (resumeTimer_) platform::RunLoop::main().cancel(resumeTimer_);
    if (playlistTableView_) {
        playlistTableView_->setDataSource({});
        playlistTableView_->setDelegate({});
    }
    if (bannerAdView()) bannerAdView()->setDelegate({});
}

// Needs the screen to be owned by a std::shared_ptr already, so it must not be called from the
// constructor or the destructor.
std::shared_ptr<PlaylistViewController> PlaylistViewController::self() {
    return std::static_pointer_cast<PlaylistViewController>(shared_from_this());
}

// Returns null for an index past the end as well as for an entry the catalogue has no article for,
// so callers must check. A negative row cast to std::size_t becomes a huge number and is turned
// away by the same test.
ArticlePtr PlaylistViewController::articleForEntry(std::size_t index) const {
    if (index >= itemCount()) return nullptr;
    const auto& entry = playlistItems_[index];
    return store().catalogue().getArticleWithArticleID(playlistEntryText(entry, "article_id"),
                                                       playlistEntryText(entry, "subcategory_id"));
}

std::string PlaylistViewController::keyForEntry(const nlohmann::json& entry) const {
    return PlaylistCheckedRows::keyForEntry(entry);
}

// View set-up --------------------------------------------------------------------------

void PlaylistViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    playbackState_ = kPlaylistNotPlaying;
    playlistToolbarState_ = kPlaylistToolbarNormal;
    playlistLongPressGestureRecognizer_ = std::make_shared<platform::ui::LongPressGestureRecognizer>(
        [this](auto& recognizer) { longPressGestureRecognized(&recognizer); });
    nextOrPreviousClicked_ = false;
    checkedRows_.clear();
    currentlySelectedItem_ = 0;
    // Taken before createFooterToolbar, whose switch to the normal state writes these items back
    // to the bar.
    leftMenuButtonItems_ = navigationItem().leftBarButtonItems();
    auto editImage = named("edit_icon");
    editButton_ = platform::ui::BarButtonItem::withImage(
        editImage ? editImage->withRenderingMode(platform::ui::ImageRenderingMode::AlwaysTemplate) : nullptr,
        platform::ui::BarButtonItem::Style::Plain, [this](auto&) { onEditClick(); });
    navigationItem().setRightBarButtonItem(editButton_);

    // The order matters. The label and the card take their size from the table; the toolbar's
    // first state hooks the long press onto the table; closing the card updates the toolbar's
    // buttons; and the loading box and the ad player both need the card.
    createPlaylistTableView();
    createNoPlaylistItemsLabel();
    createFooterToolbar();
    createOverlayView();
    createLoadingOverlayView();
    clipWithAds_ =
        std::make_shared<ClipWithAdsPlayer>(card_->adContainer(), std::weak_ptr<ClipWithAdsPlayerDelegate>(self()));

    // The callbacks capture a bare this, so the observations must not outlast the screen; their
    // tokens stay in observers_ along with it.
    auto add = [this](const char* name, platform::NotificationCenter::Callback callback) {
        observers_.push_back(notifications::observe(name, std::move(callback)));
    };
    add(notifications::kAppDidBecomeActive, [this](const auto&) { clipWithAds_->reattach(); });
    // A recognizer posted by a row goes through the same handler as the table's own long press, so
    // both ways of dragging share one set of rules.
    observers_.push_back(notifications::observe(
        notifications::kTableViewCellMove, [this](const std::shared_ptr<platform::ui::GestureRecognizer>& recognizer) {
            longPressGestureRecognized(recognizer.get());
        }));
    observers_.push_back(notifications::observe(
        notifications::kTableViewCellChecked,
        [this](const notifications::CheckedRow& row) { tableViewCellCheckedStatusChanged(row); }));
    add(notifications::kVideoViewControllerDismissed, [this](const auto&) { onVideoViewControllerDismissed(); });
    // Comes last, when the screen under the tutorial is fully built.
    tutorial_.presentOnFirstUse(*this);
}

// Computed afresh at each call, because the banner can come and go. With a view 700 high and a
// content top of 64, 636 remain, from which the margin, the footer and a visible banner are taken.
// The const_cast only serves to reach view() from a const method.
Rect PlaylistViewController::playlistTableViewFrame() const {
    auto* screen = const_cast<PlaylistViewController*>(this);
    const auto frame = screen->view()->frame();
    // The screen's view reaches under the navigation bar; the list starts below it.
    const double top = contentTop();
    const bool bannerShown = bannerAdView() && !bannerAdView()->isHidden();
    return {frame.x(), top + kTableViewTopMargin, frame.width(),
            frame.height() - top - kFooterToolbarHeight - kTableViewTopMargin - (bannerShown ? kBannerHeight : 0)};
}

void PlaylistViewController::createPlaylistTableView() {
    playlistTableView_ = std::make_shared<platform::ui::TableView>(playlistTableViewFrame());
    playlistTableView_->setAutoresizingMask(platform::ui::AutoresizingFlexibleWidth |
                                            platform::ui::AutoresizingFlexibleHeight);
    playlistTableView_->setBackgroundColor(Color::clear());
    playlistTableView_->setSeparatorStyle(platform::ui::TableViewCellSeparatorStyle::SingleLine);
    playlistTableView_->setSeparatorColor(uiMode()->settingHeaderBGColor());
    playlistTableView_->setSeparatorInset({10, 10, 10, 10});
    // The table gets weak pointers only, so the tableSource_ member is what keeps the source
    // alive.
    tableSource_ = std::make_shared<PlaylistTableSource>(self());
    playlistTableView_->setDelegate(std::weak_ptr<platform::ui::TableViewDelegate>(tableSource_));
    playlistTableView_->setDataSource(std::weak_ptr<platform::ui::TableViewDataSource>(tableSource_));
    // The width is read when a cell is made, not when the factory is registered, so cells made
    // after a resize fit the table as it is then.
    playlistTableView_->registerCellFactory(PlaylistArticleTableViewCell::kReuseIdentifier, [this] {
        return std::make_shared<PlaylistArticleTableViewCell>(context()->imagesHandle(), uiMode(),
                                                              playlistTableView_->bounds().width(), kRowHeight);
    });
    view()->addSubview(playlistTableView_);
}

// The label is not added to the view here: updateUI makes it the table's background while the list
// is empty and takes it away again otherwise.
void PlaylistViewController::createNoPlaylistItemsLabel() {
    noPlaylistItemsLabel_ = std::make_shared<platform::ui::Label>();
    noPlaylistItemsLabel_->setText(platform::localized("message_no_playlist_items"));
    noPlaylistItemsLabel_->setTextColor(uiMode()->playlistTableViewCellLabelColor());
    noPlaylistItemsLabel_->setNumberOfLines(0);
    noPlaylistItemsLabel_->setTextAlignment(platform::ui::TextAlignment::Center);
    noPlaylistItemsLabel_->setFont(platform::ui::Font::named("OpenSans", 18));
    // Leaves 16 on either side: a table 320 wide gives a label 288 wide placed at x 16. The height
    // is what the wrapped text needs at that width.
    const double width = playlistTableView_->frame().width() - 32;
    const double height = noPlaylistItemsLabel_->sizeThatFits({width, playlistTableView_->frame().height()}).height;
    noPlaylistItemsLabel_->setFrame({16, 16, width, height});
}

void PlaylistViewController::createFooterToolbar() {
    // The actions are matched by position: previous, play/pause, next, select all, delete.
    // Swapping two of them would compile and connect the wrong buttons.
    toolbar_ = std::make_unique<PlaylistFooterToolbar>(
        view()->bounds(), *uiMode(),
        PlaylistFooterToolbar::Actions{[this] { onPreviousButtonClick(); }, [this] { onPlayPauseButtonClick(); },
                                       [this] { onNextButtonClick(); }, [this] { onSelectAllButtonClick(); },
                                       [this] { onDeleteButtonClick(); }});
    // Also sets the title and adds the long press to the table, so the recognizer and the table
    // must exist by now.
    setToolbarState(kPlaylistToolbarNormal);
    view()->addSubview(toolbar_->toolbar());
}

// The card's own play button shares the toolbar's handler, so both follow the same rules about ads
// and empty lists.
void PlaylistViewController::createOverlayView() {
    card_ = std::make_unique<PlaylistNowPlayingCard>(
        playlistTableViewFrame(), uiMode(), [this] { onOverlayViewBackgroundClick(); },
        [this] { onPlayPauseButtonClick(); });
    view()->addSubview(card_->overlayView());
    // Closes the card before the loading box and the ad player exist; showLoadingOverlay and
    // dropAdsIfPlaying check for that and return early.
    showOverlayWithArticle(false, nullptr);
}

void PlaylistViewController::createLoadingOverlayView() {
    card_->createLoadingBox();
    view()->addSubview(card_->loadingOverlay());
    showLoadingOverlay(false, false);
}

// Appearing and leaving ----------------------------------------------------------------

void PlaylistViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    analytics::sendScreenView("Playlist");
    viewWillDisappear_ = false;
    onScreen_ = true;
    // Undoes the detach made when the screen was last left.
    clipWithAds_->reattach();
    // The playlist's own ad configuration wins, and the provider's general one is the fallback. If
    // neither exists the pointer stays null, and playVideoForArticle then plays clips without ads.
    auto provider = store().provider();
    adConfiguration_ = provider ? provider->playlistAdConfiguration() : nullptr;
    if (!adConfiguration_ && provider) adConfiguration_ = provider->adConfiguration();
    clipWithAds_->setAdConfiguration(adConfiguration_);
    // Made before reloadView, whose updateUI measures the table again and so leaves room for a
    // visible banner.
    createFootBannerAd(adConfiguration_, std::weak_ptr<platform::ads::BannerViewDelegate>(self()),
                       kFooterToolbarHeight);
    showOverlayWithArticle(false, nullptr);
    reloadView();
    // Runs after the list is shown, so the user sees the held entries at once and the fetched ones
    // are added by a later reload.
    fetchEntriesNotHeld();
}

// The fetcher is made on the first visit and used again afterwards. Its callback can come long
// after the request, so it holds the screen weakly and does nothing once the screen is gone.
void PlaylistViewController::fetchEntriesNotHeld() {
    if (!entryFetcher_) {
        entryFetcher_ = std::make_shared<PlaylistEntryFetcher>([weak = std::weak_ptr(self())](bool fetched) {
            if (auto screen = weak.lock()) screen->onEntryArticleFetched(fetched);
        });
    }
    entryFetcher_->fetch(store().playlist().entriesNotHeld(), context()->api());
}

void PlaylistViewController::onEntryArticleFetched(bool fetched) {
    // A reload resets the player and the edit marks: an article that arrives meanwhile shows
    // at the next visit.
    if (!fetched || !onScreen_ || playbackState_ != kPlaylistNotPlaying || playlistTableView_->isEditing()) return;
    reloadView();
}

void PlaylistViewController::viewDidLayoutSubviews() {
    BaseViewController::viewDidLayoutSubviews();
    // Returns early when the frame already fits, so a layout pass that changes nothing does not
    // set the frame and lay out the card again.
    if (!playlistTableView_ || playlistTableView_->frame() == playlistTableViewFrame()) return;
    playlistTableView_->setFrame(playlistTableViewFrame());
    updateOverlaySize();
}

void PlaylistViewController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    // viewWillDisappear drops the reader, so each visit makes a new one. Speech events may arrive
    // late, which is why the callback holds the screen weakly.
    if (!articleReader_) {
        articleReader_ =
            PlaylistArticleReader::create([weak = std::weak_ptr(self())](PlaylistArticleReader::Event event) {
                if (auto screen = weak.lock()) screen->onSpeechEvent(event);
            });
    }
    createClipPlayer();
}

// Takes its frame from the card's picture, which updateUI has laid out by the time the screen
// appears. The callback may hold a bare this because the screen owns the player. Any event other
// than Finished is treated as a change of state.
void PlaylistViewController::createClipPlayer() {
    if (clip_) return;
    clip_ = std::make_unique<PlaylistClipPlayer>(card_->pictureView()->frame(), *card_->panel(),
                                                 [this](PlaylistClipPlayer::Event event) {
                                                     if (event == PlaylistClipPlayer::Event::Finished)
                                                         onMovieFinishedPlaying();
                                                     else
                                                         onMoviePlaybackStateChanged();
                                                 });
}

// After this clip_ is null until the next appearance, so code that can run in between has to test
// it.
void PlaylistViewController::dropClipPlayer() {
    clip_.reset();
}

void PlaylistViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    // The flags change before anything is stopped, so events raised by the stopping below already
    // find the screen leaving.
    viewWillDisappear_ = true;
    onScreen_ = false;
    // A pending move to the next item dies with the visit: it would start an item nobody sees.
    cancelResume();
    stopSpeech();
    stopClip();
    // The next visit begins with the first entry again.
    currentlySelectedItem_ = 0;
    // The players are stopped before they are dropped. Closing the card below stops them once
    // more, which does nothing when they are null.
    articleReader_.reset();
    dropClipPlayer();
    setPlayPauseButtonState(kPlaylistNotPlaying);
    showOverlayWithArticle(false, nullptr);
    dropAdsIfPlaying();
    clipWithAds_->detach();
}

// Loading the list and the look ---------------------------------------------------------

void PlaylistViewController::reloadView() {
    // Replaces the working copy with the stored list, so a change that is to survive a reload must
    // have reached the store first.
    playlistItems_ = store().playlist().playlistArray();
    // Anything that is not an array becomes an empty one, so counting, indexing and erasing below
    // need no further type checks.
    if (!playlistItems_.is_array()) playlistItems_ = nlohmann::json::array();
    playlistTableView_->reloadData();
    setPlayPauseButtonState(kPlaylistNotPlaying);
    showLoadingOverlay(false, false);
    // A selection past the end goes back to the first entry: with 3 entries, index 4 is greater
    // than 2 and becomes 0. The test for an empty list comes first because itemCount() - 1 would
    // wrap around at zero.
    if (itemCount() > 0 && static_cast<std::size_t>(currentlySelectedItem_) > itemCount() - 1)
        currentlySelectedItem_ = 0;
    updateUI();
}

void PlaylistViewController::updateUI() {
    BaseViewController::updateUI();
    // The base class can ask for an update before viewDidLoad has built the table, when there is
    // nothing to update here.
    if (!playlistTableView_) return;
    const bool empty = itemCount() == 0;
    if (!empty) {
        // Brings the selection into range before it is used to look up the current article, since
        // rows may have been deleted since the last update.
        if (currentlySelectedItem_ < 0 || static_cast<std::size_t>(currentlySelectedItem_) >= itemCount())
            currentlySelectedItem_ = 0;
        playlistTableView_->setBackgroundView(nullptr);
        currentArticle_ = articleForEntry(static_cast<std::size_t>(currentlySelectedItem_));
    } else {
        playlistTableView_->setBackgroundView(noPlaylistItemsLabel_);
    }
    updateEditButton();
    // Both stay off until an item opens the card; updateNextPrevious then switches on those that
    // have somewhere to go.
    toolbar_->nextButton()->setEnabled(false);
    toolbar_->previousButton()->setEnabled(false);
    toolbar_->playPauseButton()->setEnabled(!empty);

    const auto mode = uiMode();
    toolbar_->applyTheme(*mode);
    noPlaylistItemsLabel_->setTextColor(mode->playlistTableViewCellLabelColor());
    card_->applyTheme(*mode);
    // The banner may have appeared or gone since the last update, so the table is measured again
    // before the card is fitted to it.
    playlistTableView_->setFrame(playlistTableViewFrame());
    updateOverlaySize();
}

// The card is fitted to the table's actual frame, so call this after the table has been resized,
// not before.
void PlaylistViewController::updateOverlaySize() {
    card_->layOut(playlistTableView_->frame(), clipView());
}

// Playback -----------------------------------------------------------------------------

void PlaylistViewController::setPlayPauseButtonState(PlaylistPlaybackState state) {
    // The state is stored first because updateEditButton reads it. Change the state through this
    // method, or the icon and the edit button fall out of step with it.
    playbackState_ = state;
    toolbar_->showPlayPause(state);
    updateEditButton();
}

void PlaylistViewController::updateEditButton() {
    // A paused item leaves the list reachable: the edit button closes its card first.
    if (!editButton_) return;
    // Editing is possible with the card closed, or with it open over a paused item when neither an
    // ad nor the loading box is up. While an article is read aloud the button is off; pausing
    // turns it on. An empty list keeps it off in either case.
    const bool idle = !card_ || card_->overlayView()->isHidden() ||
                      (playbackState_ == kPlaylistNotPlaying && !adIsPlaying() && card_->isLoadingBoxHidden());
    editButton_->setEnabled(idle && itemCount() > 0);
}

// The reader is missing before the first appearance and between visits, and stopping is then
// simply skipped.
void PlaylistViewController::stopSpeech() {
    if (articleReader_) articleReader_->stop();
}

void PlaylistViewController::stopClip() {
    if (clip_) clip_->player().stop();
}

void PlaylistViewController::dropAdsIfPlaying() {
    // The presence of an ads manager is the sign that there is an ad to stop; without one the card
    // is left as it is.
    if (!clipWithAds_ || !clipWithAds_->adsManager()) return;
    clipWithAds_->stopAd();
    card_->hideAd();
}

void PlaylistViewController::tableViewDidSelectRowAtIndexPath(platform::ui::TableView&,
                                                              const platform::ui::IndexPath& indexPath) {
    // While the card is open, a tap on a row must not replace the item being played.
    if (!card_->overlayView()->isHidden()) return;
    // Forgets an earlier outside tap, which would otherwise keep this item's end from moving on to
    // the next.
    overlayBackgroundClicked_ = false;
    // resumePlayback continues whatever is paused, so an earlier item has to be stopped first or
    // it would go on in place of the chosen one.
    stopClip();
    stopSpeech();
    currentlySelectedItem_ = indexPath.row;
    currentArticle_ = articleForEntry(static_cast<std::size_t>(indexPath.row));
    resumePlayback();
}

void PlaylistViewController::onPlayPauseButtonClick() {
    // An ad cannot be paused from here: taps are ignored until it has ended.
    if (itemCount() == 0 || adIsPlaying()) return;
    if (playbackState_ != kPlaylistNotPlaying)
        pausePlayback();
    else
        resumePlayback();
}

// Tries three things in turn: continue a paused clip if the current article has a video, continue
// paused speech if it has none, or start the selected entry from the beginning. The choice rests
// on currentArticle_, so callers that change the selection must update the article before calling.
void PlaylistViewController::resumePlayback() {
    const bool video = currentArticle_ && currentArticle_->hasVideo();
    if (video && clip_ && clip_->player().playbackState() == media::MoviePlaybackState::Paused) {
        clip_->player().play();
        setPlayPauseButtonState(kPlaylistPlaying);
        return;
    }
    if (!video && articleReader_ && articleReader_->isPaused()) {
        articleReader_->continueReading();
        setPlayPauseButtonState(kPlaylistPlaying);
        return;
    }
    // Nothing was paused, so a fresh start follows, with the selection brought into range first.
    if (itemCount() == 0) return;
    if (currentlySelectedItem_ < 0 || static_cast<std::size_t>(currentlySelectedItem_) >= itemCount())
        currentlySelectedItem_ = 0;
    playItemAtIndex(currentlySelectedItem_);
    setPlayPauseButtonState(kPlaylistPlaying);
}

void PlaylistViewController::pausePlayback() {
    // The state changes before the player is paused. The Paused event that follows acts only while
    // the state is kPlaylistPlaying, so it finds nothing left to do.
    setPlayPauseButtonState(kPlaylistNotPlaying);
    if (currentArticle_ && currentArticle_->hasVideo()) {
        if (clip_) clip_->player().pause();
    } else if (articleReader_) {
        articleReader_->pause();
    }
}

void PlaylistViewController::playItemAtIndex(std::int32_t index) {
    // Item i plays its own article, whatever was current before.
    auto article = articleForEntry(static_cast<std::size_t>(index));
    // Set before the start because, with ads, the clip begins later: clipWithAdsPlayerPlayClip
    // then takes the address from currentArticle_.
    currentArticle_ = article;
    showOverlayWithArticle(true, article);
    if (article && article->hasVideo())
        playVideoForArticle(article);
    else if (article)
        playAudioForArticle(article);
    updateNextPrevious();
}

// With 3 entries, index 0 allows only next, index 1 allows both and index 2 only previous. The
// test for an empty list keeps itemCount() - 1 from wrapping around.
void PlaylistViewController::updateNextPrevious() {
    const bool any = itemCount() > 0;
    toolbar_->previousButton()->setEnabled(any && currentlySelectedItem_ > 0);
    toolbar_->nextButton()->setEnabled(any && currentlySelectedItem_ >= 0 &&
                                       static_cast<std::size_t>(currentlySelectedItem_) < itemCount() - 1);
}

void PlaylistViewController::playAudioForArticle(const ArticlePtr& article) {
    if (articleReader_) articleReader_->read(*article);
}

void PlaylistViewController::playVideoForArticle(const ArticlePtr& article) {
    // With ads the clip does not start here. The ad player is started behind the loading box and
    // calls back through clipWithAdsPlayerPlayClip when the clip is due, which leads to playVideo.
    // Play/pause stays off meanwhile, as there is no clip yet to pause.
    if (adConfiguration_ && store().preferences().playlistPlaysVideos()) {
        toolbar_->playPauseButton()->setEnabled(false);
        card_->showLoadingBox();
        clipWithAds_->start();
        return;
    }
    playVideo(article->videoURL());
}

void PlaylistViewController::playVideo(const std::optional<std::string>& address) {
    if (!clip_) return;
    auto& player = clip_->player();
    // An address is set only when the player holds none. onMovieFinishedPlaying empties it, so the
    // following clip can bring its own.
    if (player.contentURL().empty()) {
        if (auto url = video::videoURLFromText(address)) player.setContentURL(*url);
    }
    // The preference decides whether the card shows the clip or the picture; the player is started
    // either way.
    card_->showClip(store().preferences().playlistPlaysVideos(), clipView());
    player.setControlStyle(media::MovieControlStyle::None);
    player.play();
    // Turned back on here because the loading box or an ad may have switched it off.
    toolbar_->playPauseButton()->setEnabled(true);
    setPlayPauseButtonState(kPlaylistPlaying);
}

void PlaylistViewController::cancelResume() {
    if (resumeTimer_) platform::RunLoop::main().cancel(resumeTimer_);
    // Back to 0, so a spent or cancelled timer is not cancelled a second time.
    resumeTimer_ = 0;
}

void PlaylistViewController::scheduleResume() {
    // At most one start is pending: two quick taps on next leave only the second one's timer, so
    // the entry passed over is not started by its own.
    cancelResume();
    resumeTimer_ = platform::dispatchAfter(kResumeDelay, [weak = std::weak_ptr(self())] {
        auto screen = weak.lock();
        if (!screen) return;
        // This timer has fired, so its number is cleared before resumePlayback can lead to another
        // cancel.
        screen->resumeTimer_ = 0;
        // A move made while the playlist is not on screen (a video closed elsewhere) changes
        // the current item but starts nothing nobody would see or expect to hear.
        if (screen->onScreen_) screen->resumePlayback();
    });
}

// Callers check the range and stop the players first. The loading box covers the pause before the
// start. shouldAutoResumePlayback_ tells the Cancelled speech event that a new item is waiting,
// and the article is set before the timer, since resumePlayback chooses between clip and speech by
// it.
void PlaylistViewController::moveTo(std::int32_t index) {
    currentlySelectedItem_ = index;
    shouldAutoResumePlayback_ = true;
    showLoadingOverlay(true, true);
    currentArticle_ = articleForEntry(static_cast<std::size_t>(index));
    scheduleResume();
}

// Used at either end of the list: the selection returns to the first entry and the card closes.
// shouldAutoResumePlayback_ is cleared so that a late Cancelled event does not start that entry.
void PlaylistViewController::endRun() {
    currentlySelectedItem_ = 0;
    shouldAutoResumePlayback_ = false;
    showLoadingOverlay(false, true);
    currentArticle_ = articleForEntry(0);
    setPlayPauseButtonState(kPlaylistNotPlaying);
    showOverlayWithArticle(false, nullptr);
}

// Everything is stopped before the move, so the delayed resumePlayback starts the new entry
// instead of continuing the old one. With 3 entries, index 1 moves to 2, while index 2 ends the
// run. The early return for an empty list also protects itemCount() - 1.
void PlaylistViewController::incrementCurrentlySelectedItemAndContinue() {
    if (itemCount() == 0) return;
    stopSpeech();
    stopClip();
    dropAdsIfPlaying();
    if (currentlySelectedItem_ >= 0 && static_cast<std::size_t>(currentlySelectedItem_) < itemCount() - 1)
        moveTo(currentlySelectedItem_ + 1);
    else
        endRun();
}

// Mirrors the step forward. Going back from the first entry ends the run rather than wrapping to
// the last.
void PlaylistViewController::decrementCurrentlySelectedItemAndContinue() {
    if (itemCount() == 0) return;
    stopSpeech();
    stopClip();
    dropAdsIfPlaying();
    if (currentlySelectedItem_ > 0)
        moveTo(currentlySelectedItem_ - 1);
    else
        endRun();
}

void PlaylistViewController::onNextButtonClick() {
    // Raised before the players are stopped: the Finished or Cancelled event that stopping may
    // bring is then not taken for a natural end, which would skip a further entry.
    nextOrPreviousClicked_ = true;
    incrementCurrentlySelectedItemAndContinue();
}

void PlaylistViewController::onPreviousButtonClick() {
    nextOrPreviousClicked_ = true;
    decrementCurrentlySelectedItemAndContinue();
}

void PlaylistViewController::onOverlayViewBackgroundClick() {
    // Set before the card closes, so that an end event caused by the stopping does not move on and
    // open the next item. Choosing a row clears it.
    overlayBackgroundClicked_ = true;
    showOverlayWithArticle(false, nullptr);
}

// Opening only refreshes the buttons. Closing is the common way to end playback: it drops the
// pending start, the loading box, speech, clip and ad together, so callers need not stop them one
// by one.
void PlaylistViewController::showOverlay(bool show) {
    // Done first because updateEditButton looks at whether the card is hidden.
    card_->overlayView()->setHidden(!show);
    if (show) {
        updateEditButton();
        updateNextPrevious();
        return;
    }
    // A closed card stays closed: the start of an item still waiting from a move would open it
    // again under the user's hand.
    cancelResume();
    showLoadingOverlay(false, false);
    stopSpeech();
    stopClip();
    setPlayPauseButtonState(kPlaylistNotPlaying);
    dropAdsIfPlaying();
    toolbar_->previousButton()->setEnabled(false);
    toolbar_->nextButton()->setEnabled(false);
    updateEditButton();
}

// Closing with a null article empties the title and leaves the picture as it was.
void PlaylistViewController::showOverlayWithArticle(bool show, const ArticlePtr& article) {
    showOverlay(show);
    const std::string title = article ? article->articleTitle().value_or("") : "";
    // Titles can carry HTML entities, which a label would show literally: "Q&amp;A" becomes "Q&A".
    card_->setTitle(string::stringByDecodingHTMLEntities(title));
    if (article) {
        // The clip takes the picture's place only if the article has a video and the preference
        // allows it; otherwise the article's image is loaded.
        const bool clip = article->hasVideo() && store().preferences().playlistPlaysVideos();
        card_->showClip(clip, clipView());
        if (!clip) context()->images().setImage(card_->pictureView(), article->imageURL(), feed::missingImage());
    }
    updateOverlaySize();
}

void PlaylistViewController::showLoadingOverlay(bool show, bool animating) {
    if (!card_ || !card_->hasLoadingBox()) return;  // the overlay is first hidden before the box is built
    if (show) {
        card_->showLoadingBox();
        editButton_->setEnabled(false);
        toolbar_->playPauseButton()->setEnabled(false);
        return;
    }
    card_->hideLoadingBox(animating);
    // The edit button is left to updateEditButton, which also weighs the card and the playback
    // state; only play/pause depends on the list alone.
    toolbar_->playPauseButton()->setEnabled(itemCount() > 0);
}

// The end of an item -------------------------------------------------------------------

void PlaylistViewController::onSpeechEvent(PlaylistArticleReader::Event event) {
    using Event = PlaylistArticleReader::Event;
    switch (event) {
        case Event::Started:
            // Speech has really begun, so the card is made sure to be open and the loading box
            // shown by a move can go.
            showOverlay(true);
            showLoadingOverlay(false, true);
            return;
        case Event::Finished:
            // Only an end the user did not cause moves on. After next or previous the move has
            // already been made, and after an outside tap none is wanted. The mark is used up
            // here, so it affects a single end.
            if (!nextOrPreviousClicked_ && !overlayBackgroundClicked_) incrementCurrentlySelectedItemAndContinue();
            nextOrPreviousClicked_ = false;
            return;
        case Event::Paused:
            // Paused by the system (see onMoviePlaybackStateChanged): the button offers play.
            if (playbackState_ == kPlaylistPlaying) setPlayPauseButtonState(kPlaylistNotPlaying);
            return;
        case Event::Continued:
            showLoadingOverlay(false, true);
            return;
        case Event::Cancelled:
            // A cancel matters only after next or previous; one caused by closing the card changes
            // nothing. If moveTo chose a new entry it starts right away, while after endRun the
            // cleared flag keeps it silent.
            if (!nextOrPreviousClicked_) return;
            nextOrPreviousClicked_ = false;
            if (shouldAutoResumePlayback_) resumePlayback();
            return;
    }
}

void PlaylistViewController::onMovieFinishedPlaying() {
    // Emptied so that playVideo accepts the address of the next clip.
    if (clip_) clip_->player().setContentURL({});
    // With ads the item is not over yet: a post-roll may follow, and clipWithAdsPlayerDidFinish
    // does the moving on.
    if (store().preferences().playlistPlaysVideos() && adConfiguration_) {
        clipWithAds_->clipFinished();
        return;
    }
    // This end came from next or previous, which has moved already; moving again would skip an
    // entry.
    if (nextOrPreviousClicked_ && !viewWillDisappear_) {
        nextOrPreviousClicked_ = false;
        return;
    }
    if (!overlayBackgroundClicked_) incrementCurrentlySelectedItemAndContinue();
    nextOrPreviousClicked_ = false;
}

void PlaylistViewController::onMoviePlaybackStateChanged() {
    if (!clip_) return;
    const auto state = clip_->player().playbackState();
    // The loading box stays until the clip really plays, not merely until play was asked for.
    if (state == media::MoviePlaybackState::Playing) showLoadingOverlay(false, true);
    // Paused by the system (a call, the app leaving the foreground): the button offers play,
    // so one tap goes on instead of a first tap that pauses what is already paused.
    if (state == media::MoviePlaybackState::Paused && playbackState_ == kPlaylistPlaying)
        setPlayPauseButtonState(kPlaylistNotPlaying);
}

void PlaylistViewController::onVideoViewControllerDismissed() {
    // Closing the video screen counts as the end of the current entry, so it takes the same path
    // as a finished item.
    incrementCurrentlySelectedItemAndContinue();
}

// Video ads ----------------------------------------------------------------------------

std::shared_ptr<media::AdsLoader> PlaylistViewController::adsLoader() const {
    return clipWithAds_ ? clipWithAds_->adsLoader() : nullptr;
}

// Shared by both ad endings: the clip about to play, and the whole run of clip and ads being over.
void PlaylistViewController::adGone() {
    card_->hideAd();
    toolbar_->playPauseButton()->setEnabled(true);
}

void PlaylistViewController::clipWithAdsPlayerAdLoaded(ClipWithAdsPlayer&) {
    // The ad gets the clip's frame, so it appears in the same place on the card.
    if (clip_) card_->frameAd(clip_->view()->frame());
}

void PlaylistViewController::clipWithAdsPlayerAdStarted(ClipWithAdsPlayer&) {
    // Matches onPlayPauseButtonClick, which ignores taps while an ad plays.
    toolbar_->playPauseButton()->setEnabled(false);
    card_->showAd();
}

// The clip plays whatever became of the ad before it, so the RollEnd value is not looked at. The
// ad is taken away first, then playVideo shows the clip.
void PlaylistViewController::clipWithAdsPlayerPlayClip(ClipWithAdsPlayer&, RollEnd) {
    adGone();
    playVideo(currentArticle_ ? currentArticle_->videoURL() : std::nullopt);
}

// Only a NoAd ending looks at the user's marks, since there the clip's own end may have come from
// a tap. Any other ending goes straight on to the next entry.
void PlaylistViewController::clipWithAdsPlayerDidFinish(ClipWithAdsPlayer&, RollEnd postRoll) {
    adGone();
    if (postRoll == RollEnd::NoAd) {
        // No post-roll came: a pending next or previous, or an outside tap, already decided.
        if (overlayBackgroundClicked_) return;
        if (nextOrPreviousClicked_) {
            nextOrPreviousClicked_ = false;
            return;
        }
    }
    // The clip has been seen: a failing post-roll moves on rather than playing it again.
    incrementCurrentlySelectedItemAndContinue();
}

// Editing ------------------------------------------------------------------------------

void PlaylistViewController::onEditClick() {
    // A paused item's card would cover the rows being edited: it closes as an outside tap does.
    if (!card_->overlayView()->isHidden()) onOverlayViewBackgroundClick();
    // The toggle comes first because the toolbar's state on the next line is read back from the
    // table.
    playlistTableView_->setEditing(!playlistTableView_->isEditing(), true);
    setToolbarState(playlistTableView_->isEditing() ? kPlaylistToolbarEditing : kPlaylistToolbarNormal);
    // The reload waits a quarter of a second, so it does not cut into the animated change that has
    // just begun.
    platform::dispatchAfter(0.25, [weak = std::weak_ptr(self())] {
        if (auto screen = weak.lock()) screen->reloadView();
    });
}

// Used once the last entry has been deleted; unlike onEditClick it does not toggle, so calling it
// outside edit mode is harmless.
void PlaylistViewController::cancelOutOfEditMode() {
    playlistTableView_->setEditing(false, true);
    setToolbarState(kPlaylistToolbarNormal);
}

void PlaylistViewController::setToolbarState(PlaylistToolbarState state) {
    playlistToolbarState_ = state;
    // The left items are saved only when there are some: entering edit mode twice would otherwise
    // save the bar already emptied below and lose the menu button.
    if (state == kPlaylistToolbarEditing) {
        // The side menu places its button and logo after the view has loaded: what the bar holds
        // now is what leaving edit mode brings back.
        if (!navigationItem().leftBarButtonItems().empty())
            leftMenuButtonItems_ = navigationItem().leftBarButtonItems();
        toolbar_->showItems(state);
        navigationItem().setTitle("");
        navigationItem().setLeftBarButtonItems({});
        // Rows move by their drag handles while editing, so the long press is taken off to keep
        // the two from working on the list at once.
        if (playlistTableView_) playlistTableView_->removeGestureRecognizer(playlistLongPressGestureRecognizer_.get());
    } else {
        toolbar_->showItems(state);
        navigationItem().setTitle(platform::localized("title_playlist"));
        navigationItem().setLeftBarButtonItems(leftMenuButtonItems_);
        if (playlistTableView_) playlistTableView_->addGestureRecognizer(playlistLongPressGestureRecognizer_);
    }
}

bool PlaylistViewController::allItemsChecked() const {
    return checkedRows_.allChecked(playlistItems_);
}

void PlaylistViewController::tableViewCellCheckedStatusChanged(const notifications::CheckedRow& row) {
    bool checked = row.isChecked;
    // Without both ids no key can be formed, so the row counts as unchecked. Otherwise the key is
    // the subcategory, a dash and the article: "7" and "42" give "7-42".
    if (row.articleID.empty() || row.subcategoryID.empty())
        checked = false;
    else
        checkedRows_.setChecked(row.subcategoryID + "-" + row.articleID, checked);
    toolbar_->deleteButton()->setEnabled(checked);
    // Worked out after the check is stored, so checking the last open row turns the button to
    // deselect at once.
    toolbar_->selectAllButton()->setTitle(
        platform::localized(allItemsChecked() ? "label_deselect_all" : "label_select_all"));
}

void PlaylistViewController::onSelectAllButtonClick() {
    // Read before the checks change. With 2 of 3 rows checked the tap checks all three; with all 3
    // checked it clears them. The title then names the opposite action.
    const bool uncheck = allItemsChecked();
    checkedRows_.setAll(playlistItems_, !uncheck);
    toolbar_->selectAllButton()->setTitle(platform::localized(uncheck ? "label_select_all" : "label_deselect_all"));
    // Visible cells learn of their new marks only by being filled again.
    playlistTableView_->reloadData();
}

void PlaylistViewController::onDeleteButtonClick() {
    std::vector<platform::ui::IndexPath> rows;
    // Goes from the last entry to the first, so erasing one does not shift those still to be
    // visited. With rows 0 and 2 of 3 checked, 2 goes first and then 0, and both numbers in the
    // list for the table still refer to the rows as displayed. Testing before the decrement ends
    // the unsigned loop at 0.
    for (std::size_t i = itemCount(); i-- > 0;) {
        const auto key = keyForEntry(playlistItems_[i]);
        if (!checkedRows_.isChecked(key)) continue;
        // The article is looked up before the erase, as afterwards index i would name another
        // entry or none.
        if (auto article = articleForEntry(i)) store().playlist().removePlaylistItemWithArticle(article);
        playlistItems_.erase(i);
        rows.push_back(platform::ui::IndexPath::forRow(static_cast<int>(i), 0));
        checkedRows_.forget(key);
    }
    if (rows.empty()) return;
    // If the table does not carry out the row deletion, a full reload brings it back in line with
    // the entries.
    if (!playlistTableView_->deleteRowsAtIndexPaths(rows, platform::ui::TableViewRowAnimation::Fade))
        playlistTableView_->reloadData();
    // Half a second lets the fade finish before the empty message appears and edit mode ends. Both
    // calls hold the screen weakly, as it may be closed in the meantime.
    if (itemCount() == 0) {
        std::weak_ptr<PlaylistViewController> weak = self();
        platform::dispatchAfter(0.5, [weak] {
            if (auto screen = weak.lock()) screen->reloadView();
        });
        platform::dispatchAfter(0.5, [weak] {
            if (auto screen = weak.lock()) screen->cancelOutOfEditMode();
        });
    }
}

// Called for a single row through the table source. The position is searched for by both ids,
// because the cell passes only its article and rows may have moved since it was filled.
void PlaylistViewController::playlistArticleTableViewCellDeleteArticle(const ArticlePtr& article) {
    if (!article) return;
    std::optional<std::size_t> row;
    for (std::size_t i = 0; i < itemCount(); ++i) {
        const auto& entry = playlistItems_[i];
        if (playlistEntryText(entry, "article_id") == article->articleID().value_or("") &&
            playlistEntryText(entry, "subcategory_id") == article->subcategoryID().value_or(""))
            row = i;
    }
    store().playlist().removePlaylistItemWithArticle(article);
    // A stale check of a row that is gone would keep "select all" from ever seeing all checked.
    checkedRows_.forget(PlaylistStore::playlistKey(article->subcategoryID(), article->articleID()));
    // An article not in the working copy is still removed from the store above; only the table has
    // nothing to delete.
    if (row) {
        playlistItems_.erase(*row);
        if (!playlistTableView_->deleteRowsAtIndexPaths({platform::ui::IndexPath::forRow(static_cast<int>(*row), 0)},
                                                        platform::ui::TableViewRowAnimation::Left))
            playlistTableView_->reloadData();
    }
    // Brings the selection back into range and shows the empty message if this was the last entry.
    updateUI();
}

// Hands over the whole working copy, so one call is enough after a drag with many exchanges.
void PlaylistViewController::storeOrder() {
    store().playlist().setPlaylistArray(playlistItems_);
}

// Handles a whole drag, one state per call: Began lifts a row, Changed moves the picture and
// exchanges rows, and any other state, also that of a null recognizer, ends the drag. The touch is
// needed twice: in table coordinates to find the row, and in the screen's view to notice the
// table's edges.
void PlaylistViewController::longPressGestureRecognized(platform::ui::GestureRecognizer* recognizer) {
    using State = platform::ui::GestureRecognizer::State;
    const State state = recognizer ? recognizer->state() : State::Possible;
    const auto touch = recognizer ? recognizer->locationInView(playlistTableView_.get()) : platform::ui::Point{};
    const auto inView = recognizer ? recognizer->locationInView(view().get()) : platform::ui::Point{};
    std::optional<std::int32_t> under;
    const double contentY = touch.y;
    if (contentY >= 0 && kRowHeight > 0) {
        // Works because all rows have the same height and no header lies above them. Were
        // kRowHeight 80, a touch at 170 would give 2.125 and so row 2. A touch below the last row
        // gives none.
        const auto row = static_cast<std::size_t>(contentY / kRowHeight);
        if (row < itemCount()) under = static_cast<std::int32_t>(row);
    }
    if (state == State::Began) {
        if (!under) return;
        // The source is set even if the row has no visible cell; then only the picture is missing.
        rowDrag_->setSource(under);
        if (auto cell = playlistTableView_->cellForRowAtIndexPath(platform::ui::IndexPath::forRow(*under, 0)))
            rowDrag_->lift(*playlistTableView_, cell, touch.y);
        return;
    }
    if (state == State::Changed) {
        rowDrag_->follow(touch.y);
        const auto table = playlistTableView_->frame();
        // Within 100 of the table's upper or lower edge, the row under the finger is scrolled
        // towards the middle so the drag can go on. For a table at y 64 and 500 high, that is
        // above 164 or below 464.
        if (under && (inView.y < table.y() + 100 || inView.y > table.y() + table.height() - 100))
            playlistTableView_->scrollToRowAtIndexPath(platform::ui::IndexPath::forRow(*under, 0),
                                                       platform::ui::TableViewScrollPosition::Middle, true);
        const auto source = rowDrag_->source();
        if (source && under && *under != *source) {
            // The entries change before the table is told, so any row it asks for during the move
            // comes from the new order.
            std::swap(playlistItems_[static_cast<std::size_t>(*source)],
                      playlistItems_[static_cast<std::size_t>(*under)]);
            playlistTableView_->moveRowAtIndexPathToIndexPath(platform::ui::IndexPath::forRow(*source, 0),
                                                              platform::ui::IndexPath::forRow(*under, 0));
            if (*source != currentlySelectedItem_ && currentlySelectedItem_ != 0)
                currentlySelectedItem_ = *source;
            else
                currentlySelectedItem_ = 0;
            updateNextPrevious();
            // The dragged entry now sits in the row under the finger. Without this step the next
            // Changed event would compare with the old row and exchange the two again.
            rowDrag_->setSource(under);
        }
        return;
    }
    std::shared_ptr<platform::ui::TableViewCell> cell;
    // The cell is null when the row has scrolled out of sight; drop then only fades the picture.
    if (const auto source = rowDrag_->source())
        cell = playlistTableView_->cellForRowAtIndexPath(platform::ui::IndexPath::forRow(*source, 0));
    // The order is stored when the row is dropped, not when the drop has settled: a screen
    // left meanwhile keeps it.
    storeOrder();
    // Cleared before the drop, so a row filled from now on is not hidden as the lifted one.
    rowDrag_->setSource(std::nullopt);
    rowDrag_->drop(cell);
}

std::shared_ptr<platform::ui::ImageView> PlaylistViewController::customSnapshotFromView(platform::ui::View& view) {
    return PlaylistRowDrag::customSnapshotFromView(view);
}

// Table --------------------------------------------------------------------------------

int PlaylistViewController::tableViewNumberOfRowsInSection(platform::ui::TableView&, int) {
    return static_cast<int>(itemCount());
}

double PlaylistViewController::tableViewHeightForRowAtIndexPath(platform::ui::TableView&,
                                                                const platform::ui::IndexPath&) {
    // Must stay the same for all rows, as longPressGestureRecognized finds the row by dividing by
    // this height.
    return kRowHeight;
}

std::shared_ptr<platform::ui::TableViewCell> PlaylistViewController::tableViewCellForRowAtIndexPath(
    platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath) {
    // The cast gives null for a missing cell as well as for one of another type, and a new cell is
    // made in both cases.
    auto cell = std::dynamic_pointer_cast<PlaylistArticleTableViewCell>(
        tableView.dequeueReusableCellWithIdentifier(PlaylistArticleTableViewCell::kReuseIdentifier));
    if (!cell)
        cell = std::make_shared<PlaylistArticleTableViewCell>(context()->imagesHandle(), uiMode(),
                                                              tableView.bounds().width(), kRowHeight);
    auto article = articleForEntry(static_cast<std::size_t>(indexPath.row));
    // Rows report to the table source rather than to the screen, and hold it weakly.
    cell->setDelegate(std::weak_ptr<PlaylistArticleTableViewCellDelegate>(tableSource_));
    cell->setSelectionStyle(platform::ui::TableViewCellSelectionStyle::None);
    // A reused row may have been the lifted one; the lifted row stays hidden under its picture.
    const bool lifted = rowDrag_->isLifted(indexPath.row);
    cell->setHidden(lifted);
    cell->setAlpha(lifted ? 0 : 1);
    cell->setArticle(article);
    const auto key = article ? PlaylistStore::playlistKey(article->subcategoryID(), article->articleID()) : "";
    // Set on each use, because a reused cell still carries the mark of the row it showed before.
    cell->setIsChecked(checkedRows_.isChecked(key));
    // The colours are set here too, so a table reload is enough to bring rows into a changed
    // theme.
    const auto mode = uiMode();
    cell->containerView()->setBackgroundColor(mode->playlistTableViewCellBgColor());
    cell->titleLabel()->setTextColor(mode->playlistTableViewCellLabelColor());
    return cell;
}

void PlaylistViewController::tableViewMoveRowAtIndexPathToIndexPath(platform::ui::TableView&,
                                                                    const platform::ui::IndexPath& from,
                                                                    const platform::ui::IndexPath& to) {
    // Cast to std::size_t, a negative row becomes huge and is refused together with rows past the
    // end.
    if (static_cast<std::size_t>(from.row) >= itemCount() || static_cast<std::size_t>(to.row) >= itemCount()) return;
    // Copied out before the erase, which destroys the element. The target counts positions after
    // the removal: moving row 0 to 2 in A, B, C, D leaves B, C, D and then gives B, C, A, D.
    auto entry = playlistItems_[static_cast<std::size_t>(from.row)];
    playlistItems_.erase(static_cast<std::size_t>(from.row));
    playlistItems_.insert(playlistItems_.begin() + to.row, entry);
    // A move by the drag handle arrives complete, so it is stored at once, whereas a long press
    // stores only when the row is dropped.
    storeOrder();
}

platform::ui::TableViewCellEditingStyle PlaylistViewController::tableViewEditingStyleForRowAtIndexPath(
    platform::ui::TableView&, const platform::ui::IndexPath&) {
    // Keeps the table's own delete control away from the rows in edit mode, where they are checked
    // and then deleted from the toolbar.
    return platform::ui::TableViewCellEditingStyle::None;
}

}  // namespace app
