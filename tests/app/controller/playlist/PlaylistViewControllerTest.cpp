/*
 * Runs the playlist screen in a window and follows it through playing, editing, reordering and
 * drawing. A test puts articles into the catalogue, adds them to the stored playlist and then
 * shows the screen; results are read from the screen and, for edits, from the store behind it.
 * Time moves when the test moves it, with advance() or runUntil(), so the pause between items and
 * the animations can be looked at halfway. Clips and advertisements come from a media service on
 * loopback, and the look is compared with golden pictures.
 */
#include "StationPaths.hpp"
#include "app/controller/playlist/PlaylistViewController.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include <cairo.h>

#include "app/AppTest.hpp"
#include "app/controller/playlist/PlaylistArticleTableViewCell.hpp"
#include "app/controller/tutorial/TutorialSlideViewController.hpp"
#include "app/controller/tutorial/TutorialViewController.hpp"
#include "app/controller/video/VideoAdTag.hpp"
#include "app/model/Article.hpp"
#include "app/model/Provider.hpp"
#include "app/store/PlaylistStore.hpp"
#include "app/store/RecordCatalogue.hpp"
#include "app/store/UserPreferences.hpp"
#include "app/text/StringUtils.hpp"
#include "app/util/AppNotifications.hpp"
#include "cli/demo/DemoMediaService.hpp"
#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/Date.hpp"
#include "platform/media/AudioSession.hpp"
#include "platform/media/MoviePlayerController.hpp"
#include "platform/net/HttpClient.hpp"
#include "platform/ui/BarButtonItem.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/GestureRecognizer.hpp"
#include "platform/ui/IndexPath.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/Render.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/Window.hpp"
#include "support/Golden.hpp"
#include "support/LoopbackServer.hpp"

namespace {
using app::PlaylistViewController;

// The playlist screen as the side menu shows it, over articles held by the settings store.
class PlaylistViewControllerTest : public app_test::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // Otherwise the tutorial would be presented over the screen under test; the tutorial's own
        // test takes this back.
        store().preferences().setUserHasViewedPlaylistTutorial(true);
    }

    // Leaving the screen stops a run that is still going, so this comes before the screen and its
    // window are released. A test that has shown no screen leaves screen_ null.
    void TearDown() override {
        if (screen_) screen_->viewWillDisappear(false);
        screen_.reset();
        window_.reset();
        AppTest::TearDown();
    }

    // The playlist finds its articles through the catalogue, so the article is registered there as
    // well as returned. The sub-category is fixed at 11, which makes the edit mode's key for
    // article "3" read "11-3".
    app::ArticlePtr article(const std::string& id, const std::string& title, const std::string& text) {
        auto result = app::Article::articleWithData(
            {{"article_id", id}, {"sub_category_id", "11"}, {"article_title", title}, {"article_text", text}},
            catalogue());
        store().catalogue().addArticle(result);
        return result;
    }

    // The order of the vector is the order of the list, and so the order of playing.
    void addToPlaylist(const std::vector<app::ArticlePtr>& articles) {
        for (const auto& a : articles) store().playlist().addItemToPlaylistWithArticle(a, platform::Date());
    }

    // The half second lets the screen finish appearing, which is when its speech synthesizer is
    // made. A second call replaces the screen and window of the first.
    std::shared_ptr<PlaylistViewController> show() {
        screen_ = app::BaseViewController::baseViewController<PlaylistViewController>(context());
        auto stack = std::make_shared<platform::ui::NavigationController>(screen_);
        window_ = std::make_shared<platform::ui::Window>(platform::ui::Screen::main().bounds());
        window_->setRootViewController(stack);
        window_->makeKeyAndVisible();
        advance(0.5);
        return screen_;
    }

    // Read from the store, not from the screen. Entries whose article is not in the catalogue are
    // left out, so after a restart the articles have to be added again before the order is
    // compared.
    std::vector<std::string> storedIDs() {
        std::vector<std::string> ids;
        for (const auto& entry : store().playlist().playlistArray()) ids.push_back(entry["article_id"]);
        return ids;
    }

    // Kept here so that TearDown can tell the screen that it is going.
    std::shared_ptr<PlaylistViewController> screen_;
    std::shared_ptr<platform::ui::Window> window_;
};

TEST_F(PlaylistViewControllerTest, AnEmptyPlaylistDisablesItsButtonsAndSaysSo) {
    auto screen = show();
    // The message for an empty list is the table's background view, not a row.
    EXPECT_EQ(screen->playlistTableView()->backgroundView(), screen->noPlaylistItemsLabel());
    for (const auto& button : {screen->toolbarPreviousButton(), screen->toolbarNextButton(),
                               screen->toolbarPlayPauseButton(), screen->editButton()})
        EXPECT_FALSE(button->isEnabled());
    // With nothing to play the call changes nothing: the state stays 0 and the card stays hidden.
    screen->onPlayPauseButtonClick();
    EXPECT_EQ(screen->playbackState(), 0);
    EXPECT_TRUE(screen->overlayView()->isHidden());
}

// The first visit presents the playlist tutorial over whatever the list holds, and its first
// slide tells it as it is: an empty list is called empty, in words and picture; a list with
// stories is not, and its picture draws a list with stories where it once drew an empty one.
// Stories stored by an earlier run count before this run has fetched them.
TEST_F(PlaylistViewControllerTest, TheFirstVisitsTutorialSaysWhetherTheListIsEmpty) {
    struct Case {
        const char* name;
        bool withStories;
        bool relaunched;
    };
    // The cases share one store and nothing takes the stories out again, so the empty case has to
    // come first.
    for (const auto& c : {Case{"empty", false, false}, Case{"with stories", true, false},
                          Case{"with stories this run has not fetched yet", true, true}}) {
        SCOPED_TRACE(c.name);
        const bool withStories = c.withStories;
        if (withStories)
            addToPlaylist({article("1", "Bridge reopens", "Text."), article("2", "Parade route", "Text."),
                           article("3", "Coats drive", "Text."), article("4", "Job fair", "Text.")});
        if (c.relaunched) {
            // The restart forgets the fetched articles but not the stored entries. The list then
            // reads as empty although it has stories, and the slide has to go by what is stored.
            restartStore();
            ASSERT_TRUE(store().playlist().playlistArray().empty()) << "no story is held before the fetch";
        }
        // Undoes what SetUp set, and is done anew for each case so that the tutorial is due again.
        store().preferences().setUserHasViewedPlaylistTutorial(false);
        // On screen as the side menu shows it: in a window already shown, which the tutorial is
        // presented in as the screen loads.
        screen_ = app::BaseViewController::baseViewController<PlaylistViewController>(context());
        window_ = std::make_shared<platform::ui::Window>(platform::ui::Screen::main().bounds());
        window_->makeKeyAndVisible();
        window_->setRootViewController(std::make_shared<platform::ui::NavigationController>(screen_));
        advance(1);
        auto* tutorial = dynamic_cast<app::TutorialViewController*>(window_->topmostPresentedController());
        ASSERT_TRUE(tutorial) << "the first visit presents the playlist tutorial";
        auto pages = tutorial->pageController()->viewControllers();
        ASSERT_FALSE(pages.empty());
        auto* slide = dynamic_cast<app::TutorialSlideViewController*>(pages.front().get());
        ASSERT_TRUE(slide);
        EXPECT_EQ(slide->index(), 0u);
        const auto text = slide->descriptionLabel()->text();
        // Two truth values are compared: the word "empty" has to be missing exactly when there are
        // stories.
        EXPECT_EQ(text.find("empty") == std::string::npos, withStories) << text;
        EXPECT_NE(text.find("tap Playlist"), std::string::npos) << "says how to add a story: " << text;

        // Where the stories' picture draws the list's first row (its photo's sky, at (125, 65)
        // of the 375 x 310 drawing), the empty list's picture is white.
        const auto& picture = *slide->backgroundImageView();
        // The drawing is fitted whole and centred. In a view of 375 x 620 the scale is min(1, 2) =
        // 1, and the point (125, 65) lands at (125, (620 - 310) / 2 + 65) = (125, 220).
        const double scale = std::min(picture.bounds().width() / 375, picture.bounds().height() / 310);
        const platform::ui::Point drawn{(picture.bounds().width() - 375 * scale) / 2 + 125 * scale,
                                        (picture.bounds().height() - 310 * scale) / 2 + 65 * scale};
        // A null target converts to the window's coordinates. The window is drawn at scale 1, so
        // the point is also the pixel's position in the picture.
        const auto at = picture.convertPointTo(drawn, nullptr);
        auto shot = platform::ui::renderViewToImage(*window_, 1);
        ASSERT_TRUE(shot);
        // Cairo may still hold drawing back; its pixels may be read directly only after a flush.
        cairo_surface_flush(shot->surface());
        // Rows are stepped over by the stride, which can be more than the width times 4. In
        // cairo's 32-bit formats on a little-endian machine the bytes run blue, green, red, so
        // byte 2 is red.
        const unsigned char* pixel = cairo_image_surface_get_data(shot->surface()) +
                                     static_cast<int>(at.y) * cairo_image_surface_get_stride(shot->surface()) +
                                     static_cast<int>(at.x) * 4;
        // White has a red of 255 and fails the comparison, as the empty list's picture should; the
        // photo's sky stays below 200.
        EXPECT_EQ(pixel[2] < 200, withStories) << "red " << int(pixel[2]) << " where a row's photo is drawn";
    }
}

TEST_F(PlaylistViewControllerTest, ReadsArticlesAloudPausesResumesAndMovesThroughTheList) {
    // The first article carries tags and a character reference, to tell the spoken text from the
    // text on the card.
    addToPlaylist({article("1", "Storm <b>watch</b> &amp; wind", "<p>Rain tonight.</p>"),
                   article("2", "Fair opens", "Rides."), article("3", "Council votes", "Yes.")});
    auto screen = show();
    ASSERT_EQ(screen->playlistItems().size(), 3u);
    ASSERT_TRUE(screen->speechSynthesizer()) << "made when the screen has appeared";
    // A tap on a row starts reading at once, without the pause that lies between items.
    screen->tableViewDidSelectRowAtIndexPath(*screen->playlistTableView(), platform::ui::IndexPath::forRow(0, 0));
    auto& speech = *screen->speechSynthesizer();
    ASSERT_TRUE(speech.currentUtterance());
    // "%@. %@": the title and the body, each without its HTML.
    EXPECT_EQ(speech.currentUtterance()->speechString(),
              app::string::removeHTMLFromString("Storm <b>watch</b> &amp; wind") + ". " +
                  app::string::removeHTMLFromString("<p>Rain tonight.</p>"));
    EXPECT_EQ(speech.currentUtterance()->speechString().find('<'), std::string::npos);
    EXPECT_FLOAT_EQ(speech.currentUtterance()->rate(), PlaylistViewController::kSpeechRate);
    EXPECT_EQ(screen->playbackState(), 1);
    EXPECT_FALSE(screen->overlayView()->isHidden());
    // The card decodes the reference but leaves the tags in, unlike the spoken text, which loses
    // both.
    EXPECT_EQ(screen->overlayTitleLabel()->text(), "Storm <b>watch</b> & wind") << "references decoded as on the rows";
    ASSERT_TRUE(screen->overlayTitleLabel()->attributedText());
    const auto titleStyle = screen->overlayTitleLabel()->attributedText()->paragraphStyle();
    ASSERT_TRUE(titleStyle);
    // Equal lower and upper limits fix the height of the lines.
    EXPECT_EQ(titleStyle->minimumLineHeight, PlaylistViewController::kOverlayTitleLineHeight);
    EXPECT_EQ(titleStyle->maximumLineHeight, PlaylistViewController::kOverlayTitleLineHeight);
    // The first of three items has nothing before it, so the way back is closed and the way on is
    // open.
    EXPECT_FALSE(screen->toolbarPreviousButton()->isEnabled());
    EXPECT_TRUE(screen->toolbarNextButton()->isEnabled());

    ASSERT_TRUE(runUntil([&] { return screen->loadingOverlay()->isHidden() || speech.currentUtterance(); }));
    // One button both pauses and resumes: state 1 becomes 0, then 1 again, on the same utterance.
    screen->onPlayPauseButtonClick();
    EXPECT_TRUE(speech.isPaused());
    EXPECT_EQ(screen->playbackState(), 0);
    screen->onPlayPauseButtonClick();
    EXPECT_FALSE(speech.isPaused());
    EXPECT_EQ(screen->playbackState(), 1);

    // Next: the item moves on, and after the pause between items its article is read.
    screen->onNextButtonClick();
    EXPECT_EQ(screen->currentlySelectedItem(), 1);
    EXPECT_EQ(screen->currentArticle()->articleID(), "2");
    // The old article falls silent at once, while the new one waits for the pause; the loading
    // overlay covers the time between.
    EXPECT_FALSE(speech.isSpeaking());
    EXPECT_FALSE(screen->loadingOverlay()->isHidden());
    advance(PlaylistViewController::kResumeDelay);
    ASSERT_TRUE(speech.currentUtterance());
    EXPECT_EQ(speech.currentUtterance()->speechString(), "Fair opens. Rides.");
    EXPECT_TRUE(screen->toolbarPreviousButton()->isEnabled());

    // The end of each item moves on after the pause between items; after the last, the run ends.
    ASSERT_TRUE(runUntil([&] { return screen->currentlySelectedItem() == 2; }));
    // The selected item changes as soon as the one before it ends, but its utterance comes after
    // the pause, so the clock has to move before it is read.
    advance(PlaylistViewController::kResumeDelay);
    ASSERT_TRUE(speech.currentUtterance());
    EXPECT_EQ(speech.currentUtterance()->speechString(), "Council votes. Yes.");
    EXPECT_FALSE(screen->toolbarNextButton()->isEnabled());
    ASSERT_TRUE(runUntil([&] { return screen->overlayView()->isHidden(); }));
    // The selection goes back to the top when the run ends, which is why the next lines make sure
    // that the first item is not read again.
    EXPECT_EQ(screen->currentlySelectedItem(), 0);
    EXPECT_EQ(screen->playbackState(), 0);
    advance(PlaylistViewController::kResumeDelay);
    EXPECT_FALSE(speech.isSpeaking()) << "the run does not start again at the top";
    // Without an audio device the speech goes to a file, and that file has to lie in the test's
    // own temporary directory.
    if (!platform::media::MoviePlayerController::hasAudioDevice()) {
        EXPECT_EQ(speech.lastWrittenFile().parent_path(), tempDir_ / "speech");
    }
}

TEST_F(PlaylistViewControllerTest, AnItemWhoseClipFailsIsPassedOverAndTheRunGoesOn) {
    // Nothing listens on this port, so the clip fails on this machine without reaching outside it.
    const std::string unreachable =
        "http://127.0.0.1:" + std::to_string(testing_support::unusedLoopbackPort()) + "/clip.webm";
    // Built here because the fixture's helper makes articles without a video address.
    auto clip = app::Article::articleWithData(
        {{"article_id", "2"}, {"sub_category_id", "11"}, {"article_title", "Two"}, {"video_url", unreachable}},
        catalogue());
    store().catalogue().addArticle(clip);
    addToPlaylist({article("1", "One", "a"), clip, article("3", "Three", "c")});
    auto screen = show();
    screen->tableViewDidSelectRowAtIndexPath(*screen->playlistTableView(), platform::ui::IndexPath::forRow(0, 0));
    ASSERT_TRUE(runUntil([&] { return screen->currentlySelectedItem() == 1; })) << "the first item ends";
    advance(PlaylistViewController::kResumeDelay);
    // A clip that fails counts as ended: the selection goes from 1 to 2 and the usual pause
    // follows.
    ASSERT_TRUE(runUntil([&] { return screen->currentlySelectedItem() == 2; })) << "the failed clip is left";
    EXPECT_FALSE(screen->loadingOverlay()->isHidden()) << "the next item is being prepared";
    advance(PlaylistViewController::kResumeDelay);
    ASSERT_TRUE(screen->speechSynthesizer()->currentUtterance());
    EXPECT_EQ(screen->speechSynthesizer()->currentUtterance()->speechString(), "Three. c");
    EXPECT_EQ(screen->playbackState(), 1);
}

// A call takes the sound while an article is read or a clip plays: the item pauses where it
// was, the button offers play, and one tap goes on after the call; the run stays on its item.
TEST_F(PlaylistViewControllerTest, ACallPausesTheItemAndOneTapGoesOnAfterIt) {
    demo::DemoService media(STATION_DEMO_DIR);
    // The media routes are installed before the service starts; the clip's address is put together
    // afterwards from its base address.
    demo::DemoMediaService::install(media);
    ASSERT_TRUE(media.start());
    auto clip = app::Article::articleWithData({{"article_id", "9"},
                                               {"sub_category_id", "11"},
                                               {"article_title", "Board meets"},
                                               {"video_url", media.baseUrl() + "/media/clips/storm_watch.webm"}},
                                              catalogue());
    store().catalogue().addArticle(clip);
    addToPlaylist({article("1", "Storm watch", "Heavy rain and hail are expected after midnight tonight."), clip});
    auto screen = show();
    auto& session = platform::media::AudioSession::shared();
    // Row 0 is read aloud and row 1 is a clip, so both ways of playing go through the same steps.
    for (const int row : {0, 1}) {
        SCOPED_TRACE(row == 0 ? "speech" : "a clip");
        screen->tableViewDidSelectRowAtIndexPath(*screen->playlistTableView(), platform::ui::IndexPath::forRow(row, 0));
        // Asks whichever of the two is playing: the synthesizer for row 0, the card's video player
        // for row 1.
        auto isPaused = [&] {
            return row == 0 ? screen->speechSynthesizer()->isPaused()
                            : screen->overlayVideoPlayer()->player().playbackState() ==
                                  platform::media::MoviePlaybackState::Paused;
        };
        if (row == 0)
            ASSERT_TRUE(screen->speechSynthesizer()->isSpeaking());
        else
            ASSERT_TRUE(runUntil([&] { return screen->overlayVideoPlayer()->player().framesShown() > 0; }));
        ASSERT_EQ(screen->playbackState(), 1);

        session.beginInterruption();
        EXPECT_TRUE(isPaused());
        EXPECT_EQ(screen->playbackState(), 0) << "the button offers play";
        session.endInterruption();
        // One second more than the pause between items, so a start that was wrongly pending would
        // have shown itself.
        advance(PlaylistViewController::kResumeDelay + 1);
        EXPECT_TRUE(isPaused()) << "nothing goes on by itself";
        EXPECT_EQ(screen->currentlySelectedItem(), row);
        EXPECT_FALSE(screen->overlayView()->isHidden());

        screen->onPlayPauseButtonClick();
        EXPECT_FALSE(isPaused()) << "one tap goes on";
        EXPECT_EQ(screen->playbackState(), 1);
        // Closes the card, so that the clip starts from a stopped run.
        screen->onOverlayViewBackgroundClick();
    }
}

TEST_F(PlaylistViewControllerTest, TheVideoScreenClosingAnywhereMovesTheRunOn) {
    addToPlaylist({article("1", "One", "a"), article("2", "Two", "b")});
    auto screen = show();
    screen->tableViewDidSelectRowAtIndexPath(*screen->playlistTableView(), platform::ui::IndexPath::forRow(0, 0));
    // The notification names no screen, so the playlist takes any video screen's closing as the
    // end of its current item.
    app::notifications::postVideoViewControllerDismissed();
    // The selection moves within the notification, with no time passing; the start of the next
    // item waits for the pause as usual.
    EXPECT_EQ(screen->currentlySelectedItem(), 1);
    EXPECT_FALSE(screen->speechSynthesizer()->isSpeaking()) << "the item that played is stopped at once";
    EXPECT_FALSE(screen->loadingOverlay()->isHidden());
    advance(PlaylistViewController::kResumeDelay);
    ASSERT_TRUE(screen->speechSynthesizer()->currentUtterance());
    EXPECT_EQ(screen->speechSynthesizer()->currentUtterance()->speechString(), "Two. b");
}

// A tap outside the card and leaving the screen both stop the run; nothing that was under
// way (the item's end, the pending start of the next item) starts it again.
TEST_F(PlaylistViewControllerTest, AnOutsideTapOrLeavingTheScreenStopsTheRunForGood) {
    addToPlaylist({article("1", "One", "a"), article("2", "Two", "b"), article("3", "Three", "c")});
    // Both passes use the same stored list: the second builds a new screen over the three stories
    // added above.
    for (const bool leave : {false, true}) {
        SCOPED_TRACE(leave ? "leaving the screen" : "a tap outside the card");
        auto screen = show();
        screen->tableViewDidSelectRowAtIndexPath(*screen->playlistTableView(), platform::ui::IndexPath::forRow(0, 0));
        screen->onNextButtonClick();  // the next item's start is pending
        ASSERT_EQ(screen->currentlySelectedItem(), 1);
        if (leave)
            screen->viewWillDisappear(false);
        else
            screen->onOverlayViewBackgroundClick();
        EXPECT_TRUE(screen->overlayView()->isHidden());
        EXPECT_EQ(screen->playbackState(), 0);
        // Goes past the moment at which the second item would have begun.
        advance(PlaylistViewController::kResumeDelay + 1);
        EXPECT_TRUE(screen->overlayView()->isHidden()) << "the pending start does not run";
        // Having no synthesizer counts as silence too, so the check holds whether or not the
        // screen keeps it after leaving.
        EXPECT_TRUE(!screen->speechSynthesizer() || !screen->speechSynthesizer()->isSpeaking());
        EXPECT_EQ(screen->playbackState(), 0);
        // The list is still there to be played from a row.
        if (leave) {
            // The window still holds the screen, so its return has to be announced by hand; the
            // appearance makes the synthesizer the next tap needs.
            screen->viewWillAppear(false);
            screen->viewDidAppear(false);
        }
        // Row 2 is neither the item that played nor the one that was pending, so "Three. c" can
        // come from this tap alone.
        screen->tableViewDidSelectRowAtIndexPath(*screen->playlistTableView(), platform::ui::IndexPath::forRow(2, 0));
        ASSERT_TRUE(screen->speechSynthesizer()->currentUtterance());
        EXPECT_EQ(screen->speechSynthesizer()->currentUtterance()->speechString(), "Three. c");
        screen->onOverlayViewBackgroundClick();
    }
}

TEST_F(PlaylistViewControllerTest, EditsArePersistedAcrossARestartOfTheStore) {
    // Kept in a vector so that the same articles can go back into the catalogue after the restart.
    const std::vector<app::ArticlePtr> articles = {article("1", "One", "a"), article("2", "Two", "b"),
                                                   article("3", "Three", "c"), article("4", "Four", "d")};
    addToPlaylist(articles);
    auto screen = show();
    auto& table = *screen->playlistTableView();

    // The reorder control: the first row goes to the end.
    screen->tableViewMoveRowAtIndexPathToIndexPath(table, platform::ui::IndexPath::forRow(0, 0),
                                                   platform::ui::IndexPath::forRow(3, 0));
    EXPECT_EQ(storedIDs(), (std::vector<std::string>{"2", "3", "4", "1"}));

    // A left swipe deletes exactly its row.
    screen->playlistArticleTableViewCellDeleteArticle(articles[2]);
    EXPECT_EQ(storedIDs(), (std::vector<std::string>{"2", "4", "1"}));

    // Edit mode: check one row, then select all, delete all.
    screen->onEditClick();
    EXPECT_EQ(screen->playlistToolbarState(), 1);
    advance(0.3);
    // Checks article "4" of sub-category "11" as a cell would. One of three rows is enough to
    // enable deleting, but not to count as the whole list.
    app::notifications::postTableViewCellChecked(nullptr, {true, "4", "11"});
    EXPECT_TRUE(screen->toolbarDeleteButton()->isEnabled());
    EXPECT_FALSE(screen->allItemsChecked());
    screen->onSelectAllButtonClick();
    EXPECT_TRUE(screen->allItemsChecked());
    EXPECT_EQ(screen->toolbarSelectAllButton()->title(), platform::localized("label_deselect_all"));
    screen->onDeleteButtonClick();
    EXPECT_TRUE(screen->playlistItems().empty());
    // Edit mode is left a little after the last row has gone, so the clock moves before the state
    // is read.
    advance(0.6);
    EXPECT_EQ(screen->playlistToolbarState(), 0) << "an emptied list leaves edit mode";
    EXPECT_EQ(table.backgroundView(), screen->noPlaylistItemsLabel());

    restartStore();
    // An entry without a fetched article would be left out of the array anyway. With the articles
    // back in the catalogue, an empty array shows that the deletions themselves were stored.
    for (const auto& a : articles) store().catalogue().addArticle(a);
    EXPECT_TRUE(store().playlist().playlistArray().empty());
}

// Deleting as a viewer does it: by a swipe on a row, and by taps on the bars' buttons, whose
// states follow the screen while they are shown.
TEST_F(PlaylistViewControllerTest, RowsAreDeletedBySwipesAndBarTapsAndTheMenuButtonComesBack) {
    addToPlaylist({article("1", "One", "a"), article("2", "Two", "b"), article("3", "Three", "c")});
    auto screen = show();
    // The side menu puts its button on the bar after the screen has loaded.
    auto menuButton = platform::ui::BarButtonItem::withTitle("Menu");
    screen->navigationItem().setLeftBarButtonItems({menuButton});
    window_->layoutIfNeeded();
    const auto table = screen->playlistTableView()->frame();
    // Row 1 has its middle at 1.5 row heights below the table's top; this holds while the table is
    // not scrolled.
    const auto rowCentreY = [&](int row) { return table.y() + (row + 0.5) * PlaylistViewController::kRowHeight; };

    // From x = 300 to x = 100 is a swipe to the left, over the row of story "2".
    window_->swipe({300, rowCentreY(1)}, {100, rowCentreY(1)}, 0.2, 6);
    advance(0.5);
    EXPECT_EQ(storedIDs(), (std::vector<std::string>{"1", "3"}));
    ASSERT_EQ(screen->playlistItems().size(), 2u);

    auto* bar = &screen->navigationController()->navigationBar();
    // Finds the first or last button among the bar's direct subviews and gives its centre in the
    // window's coordinates, which tapAt takes. It looks afresh at each call, because the buttons
    // change with the mode.
    const auto barButtonCentre = [](platform::ui::View& barView, bool last) {
        std::vector<platform::ui::View*> buttons;
        for (const auto& sub : barView.subviews())
            if (dynamic_cast<platform::ui::Button*>(sub.get())) buttons.push_back(sub.get());
        EXPECT_FALSE(buttons.empty());
        auto* button = last ? buttons.back() : buttons.front();
        return button->convertPointTo(button->bounds().center(), nullptr);
    };
    window_->tapAt(barButtonCentre(*bar, true));  // edit
    advance(0.5);
    ASSERT_EQ(screen->playlistToolbarState(), 1);
    EXPECT_TRUE(screen->navigationItem().leftBarButtonItems().empty());
    // A tap on a row's title checks it: the check area reaches across the row.
    ASSERT_TRUE(window_->tapText("Three"));
    // The key joins sub-category and article, and the mark is the text "1", not a truth value.
    EXPECT_EQ(screen->checkedArticles().at("11-3"), "1");
    // The check has changed the bar's state, so the bar is laid out before the button's centre is
    // measured.
    window_->layoutIfNeeded();
    window_->tapAt(barButtonCentre(*screen->footerToolbar(), true));  // the trash
    EXPECT_EQ(storedIDs(), (std::vector<std::string>{"1"}));

    // One story is left, so deleting has not ended edit mode by itself; it takes this tap.
    window_->tapAt(barButtonCentre(*bar, true));  // edit again: back to the normal bar
    advance(0.5);
    EXPECT_EQ(screen->playlistToolbarState(), 0);
    ASSERT_EQ(screen->navigationItem().leftBarButtonItems().size(), 1u);
    // The very same button object comes back, so the screen set it aside when edit mode took the
    // bar.
    EXPECT_EQ(screen->navigationItem().leftBarButtonItems()[0], menuButton);

    window_->tapAt(barButtonCentre(*bar, true));
    advance(0.5);
    ASSERT_TRUE(window_->tapText("Select All"));
    window_->layoutIfNeeded();
    window_->tapAt(barButtonCentre(*screen->footerToolbar(), true));
    // The rows are out of the store at once; the bar changes back after the time given below.
    EXPECT_TRUE(storedIDs().empty());
    advance(0.6);
    EXPECT_EQ(screen->playlistToolbarState(), 0) << "an emptied list leaves edit mode";
    EXPECT_EQ(screen->navigationItem().leftBarButtonItems().size(), 1u);
}

TEST_F(PlaylistViewControllerTest, EditModeSlidesItsAreasInOnTheClock) {
    addToPlaylist({article("1", "One", "a")});
    auto screen = show();
    screen->onEditClick();
    auto cell = std::dynamic_pointer_cast<app::PlaylistArticleTableViewCell>(
        screen->playlistTableView()->cellForRowAtIndexPath(platform::ui::IndexPath::forRow(0, 0)));
    ASSERT_TRUE(cell);
    // Halfway through, the values on the way are visible just through the presentation getters.
    // The margins of 0.05 keep both ends of the fade out.
    advance(app::PlaylistArticleTableViewCell::kEditingAnimationDuration / 2);
    EXPECT_GT(cell->checkButtonView()->presentationAlpha(), 0.05);
    EXPECT_LT(cell->checkButtonView()->presentationAlpha(), 0.95);
    EXPECT_LT(cell->checkButtonView()->presentationFrame().x(), 0) << "still sliding in from the left";
    // Half a duration has passed already, so this goes well beyond the end and the final values
    // can be compared exactly.
    advance(app::PlaylistArticleTableViewCell::kEditingAnimationDuration);
    EXPECT_FALSE(cell->checkButtonView()->isHidden());
    EXPECT_DOUBLE_EQ(cell->checkButtonView()->presentationAlpha(), 1);
    EXPECT_DOUBLE_EQ(cell->checkButtonView()->presentationFrame().x(), 0);
}

TEST_F(PlaylistViewControllerTest, APausedItemsCardGivesWayToEditMode) {
    addToPlaylist({article("1", "One", "a"), article("2", "Two", "b")});
    auto screen = show();
    screen->tableViewDidSelectRowAtIndexPath(*screen->playlistTableView(), platform::ui::IndexPath::forRow(0, 0));
    ASSERT_FALSE(screen->overlayView()->isHidden());
    EXPECT_FALSE(screen->editButton()->isEnabled()) << "nothing is edited while an item plays";
    // The item is paused once the loading overlay has gone, when it is really playing.
    ASSERT_TRUE(runUntil([&] { return screen->loadingOverlay()->isHidden(); }));
    screen->onPlayPauseButtonClick();
    ASSERT_EQ(screen->playbackState(), 0);
    // The edit button follows the playback: closed while the item plays, open again as soon as it
    // is paused.
    EXPECT_TRUE(screen->editButton()->isEnabled());
    screen->onEditClick();
    // Entering edit mode ends the paused item for good instead of keeping it under the card.
    EXPECT_TRUE(screen->overlayView()->isHidden());
    EXPECT_FALSE(screen->speechSynthesizer()->isSpeaking());
    EXPECT_EQ(screen->playlistToolbarState(), 1);
    advance(PlaylistViewController::kResumeDelay + 1);
    EXPECT_TRUE(screen->overlayView()->isHidden()) << "the closed item does not start again";
}

TEST_F(PlaylistViewControllerTest, AReorderSurvivesARestartAndUnfetchedEntriesAreKept) {
    const std::vector<app::ArticlePtr> articles = {article("1", "One", "a"), article("2", "Two", "b"),
                                                   article("3", "Three", "c")};
    addToPlaylist(articles);
    restartStore();
    // Only two articles are fetched in this run: the third entry stays stored.
    store().catalogue().addArticle(articles[0]);
    store().catalogue().addArticle(articles[1]);
    auto screen = show();
    ASSERT_EQ(screen->playlistItems().size(), 2u);
    // The two visible rows change places, 1, 2 to 2, 1. The entry that has no row must come
    // through the move untouched.
    screen->tableViewMoveRowAtIndexPathToIndexPath(*screen->playlistTableView(), platform::ui::IndexPath::forRow(1, 0),
                                                   platform::ui::IndexPath::forRow(0, 0));
    restartStore();
    // Now the third article is fetched too, so its entry can be seen, still at the end.
    for (const auto& a : articles) store().catalogue().addArticle(a);
    EXPECT_EQ(storedIDs(), (std::vector<std::string>{"2", "1", "3"}));
}

TEST_F(PlaylistViewControllerTest, GoldenListAndEditMode) {
    addToPlaylist({article("1", "Storm watch for the county tonight", "a"), article("2", "Fair opens Friday", "b")});
    auto screen = show();
    auto list = platform::ui::renderViewToImage(*window_, 1);
    ASSERT_TRUE(list);
    EXPECT_TRUE(testing_support::matchesGolden(*list, "app/playlist_list", 8, 0.002));

    screen->onEditClick();
    advance(0.5);
    app::notifications::postTableViewCellChecked(nullptr, {true, "2", "11"});
    // The mark was posted without a cell behind it, so the rows are loaded again before they are
    // drawn.
    screen->playlistTableView()->reloadData();
    advance(0.5);
    auto editing = platform::ui::renderViewToImage(*window_, 1);
    ASSERT_TRUE(editing);
    EXPECT_TRUE(testing_support::matchesGolden(*editing, "app/playlist_edit", 8, 0.002));
}

// At night the rows are clear: only the row's own drag handle shows at its right, not the
// table's reorder grip ("≡") under it.
TEST_F(PlaylistViewControllerTest, EditModeAtNightShowsOnlyTheRowsOwnHandle) {
    // Set before the screen is made, so that it is built in its night look.
    store().preferences().setUiModeType(app::kUIModeNight);
    addToPlaylist({article("1", "Storm watch for the county tonight", "a"), article("2", "Fair opens Friday", "b")});
    auto screen = show();
    screen->onEditClick();
    advance(0.5);
    auto editing = platform::ui::renderViewToImage(*window_, 1);
    ASSERT_TRUE(editing);
    EXPECT_TRUE(testing_support::matchesGolden(*editing, "app/playlist_edit_night", 8, 0.002));

    auto cell = std::dynamic_pointer_cast<app::PlaylistArticleTableViewCell>(
        screen->playlistTableView()->cellForRowAtIndexPath(platform::ui::IndexPath::forRow(0, 0)));
    ASSERT_TRUE(cell);
    // With the row's own handle hidden, whatever is still drawn in that place comes from something
    // else.
    cell->dragControlView()->setHidden(true);
    auto shot = platform::ui::renderViewToImage(*window_, 1);
    ASSERT_TRUE(shot);
    // In window coordinates at scale 1, so the edges of the rectangle are pixel positions in the
    // picture.
    const auto grip = cell->convertRectTo(cell->reorderControlRect(), window_.get());
    ASSERT_FALSE(grip.isEmpty());
    // The colour to compare with is taken one pixel left of the control, where the bare row is
    // seen.
    const auto page = shot->pixel(static_cast<int>(grip.minX()) - 1, static_cast<int>(grip.minY()) + 2);
    double strongest = 0;
    // Leaves out a line of pixels at the top and bottom, so that the row's edge is not taken for a
    // grip.
    for (int y = static_cast<int>(grip.minY()) + 1; y < static_cast<int>(grip.maxY()) - 1; ++y)
        for (int x = static_cast<int>(grip.minX()); x < static_cast<int>(grip.maxX()); ++x) {
            const auto c = shot->pixel(x, y);
            // Keeps the largest difference, not the average, in which a few thin lines would be
            // lost. Differences of 0.01, 0.02 and 0.01 add up to 0.04 and pass; 0.3 in each
            // channel gives 0.9 and does not.
            strongest =
                std::max(strongest, std::fabs(c.r - page.r) + std::fabs(c.g - page.g) + std::fabs(c.b - page.b));
        }
    EXPECT_LT(strongest, 0.05) << "something but the handle is drawn in the reorder control's place";
}

TEST_F(PlaylistViewControllerTest, DraggingARowExchangesItStepByStepAndStoresTheOrder) {
    addToPlaylist({article("1", "One", "a"), article("2", "Two", "b"), article("3", "Three", "c")});
    auto screen = show();
    const auto table = screen->playlistTableView()->frame();
    auto rowCentre = [&](int row) {
        return platform::ui::Point{200, table.y() + (row + 0.5) * PlaylistViewController::kRowHeight};
    };
    window_->touchesDown({rowCentre(0)});
    advance(0.6);  // held long enough: the row is lifted
    window_->touchesMove({rowCentre(1)});
    // The screen's list changes as soon as the finger reaches the next row, ahead of the store.
    EXPECT_EQ(screen->playlistItems()[0]["article_id"], "2");
    EXPECT_EQ(storedIDs(), (std::vector<std::string>{"1", "2", "3"})) << "stored only when dropped";
    // Row by row the list goes from 1, 2, 3 to 2, 1, 3 and then to 2, 3, 1.
    window_->touchesMove({rowCentre(2)});
    window_->touchesUp();
    EXPECT_EQ(storedIDs(), (std::vector<std::string>{"2", "3", "1"}));
    // Dragging is not a tap: the selected item has not changed with the order.
    EXPECT_EQ(screen->currentlySelectedItem(), 0);

    restartStore();
    // These are new article objects with the old identifiers, so the stored entries are matched by
    // identifier.
    for (const auto* id : {"1", "2", "3"})
        store().catalogue().addArticle(app::Article::articleWithData(
            {{"article_id", id}, {"sub_category_id", "11"}, {"article_title", id}}, catalogue()));
    EXPECT_EQ(storedIDs(), (std::vector<std::string>{"2", "3", "1"}));
}

TEST_F(PlaylistViewControllerTest, ALiftedRowGrowsAndFadesInThenSettlesBackIntoItsRow) {
    addToPlaylist({article("1", "One", "a"), article("2", "Two", "b"), article("3", "Three", "c")});
    auto screen = show();
    const auto table = screen->playlistTableView()->frame();
    const double rowHeight = PlaylistViewController::kRowHeight;
    const double half = PlaylistViewController::kLiftAnimationDuration / 2;
    // Asks the table each time, since another cell can stand at the same index after a move.
    auto row = [&](int index) {
        return screen->playlistTableView()->cellForRowAtIndexPath(platform::ui::IndexPath::forRow(index, 0));
    };
    auto lifted = row(0);
    ASSERT_TRUE(lifted);
    const double rowMiddle = lifted->frame().center().y;
    // Pressed a little below the row's middle: the picture rises from the row to the finger.
    const double pressY = rowMiddle + 20;
    window_->touchesDown({{200, table.y() + pressY}});
    // Taken from a default recognizer, so the test follows the real press time. The lift animation
    // starts at this moment.
    advance(platform::ui::LongPressGestureRecognizer{}.minimumPressDuration);
    auto snapshot = screen->reorderSnapshot();
    ASSERT_TRUE(snapshot) << "the press lifted the row";
    EXPECT_EQ(snapshot->superview(), screen->playlistTableView().get());

    advance(half);
    const double midAlpha = snapshot->presentationAlpha();
    EXPECT_GT(midAlpha, 0.05);
    // Halfway, the opacity and the size must lie between the row's values and the lifted ones.
    EXPECT_LT(midAlpha, PlaylistViewController::kLiftedAlpha - 0.05);
    EXPECT_GT(snapshot->presentationTransform().a, 1.0);
    EXPECT_LT(snapshot->presentationTransform().a, PlaylistViewController::kLiftScale);
    EXPECT_GT(lifted->presentationAlpha(), 0.05) << "the row fades out while its picture fades in";
    EXPECT_FALSE(lifted->isHidden());

    // The extra hundredth carries the clock past the end, whatever rounding the two halves leave.
    advance(half + 0.01);
    EXPECT_DOUBLE_EQ(snapshot->presentationAlpha(), PlaylistViewController::kLiftedAlpha);
    EXPECT_DOUBLE_EQ(snapshot->presentationTransform().a, PlaylistViewController::kLiftScale);
    EXPECT_DOUBLE_EQ(snapshot->presentationTransform().d, PlaylistViewController::kLiftScale);
    // The picture lies in the table, so its centre is in the same coordinates as pressY.
    EXPECT_DOUBLE_EQ(snapshot->center().y, pressY);
    EXPECT_TRUE(lifted->isHidden()) << "the row hides under its picture once lifted";
    EXPECT_GT(snapshot->layer().shadowOpacity(), 0.0);

    // One step down, then dropped: the picture shrinks and fades into the row's new place.
    window_->touchesMove({{200, table.y() + pressY + rowHeight}});
    window_->touchesUp();
    // The screen lets go of the picture when the row is dropped; the test's own pointer keeps it
    // within reach while it settles.
    EXPECT_FALSE(screen->reorderSnapshot());
    EXPECT_EQ(storedIDs(), (std::vector<std::string>{"2", "1", "3"})) << "stored when dropped";
    // The moved story now has row 1, and its cell is shown again at once, fading in under the
    // shrinking picture.
    auto dropped = row(1);
    ASSERT_TRUE(dropped);
    EXPECT_FALSE(dropped->isHidden());
    advance(half);
    EXPECT_EQ(snapshot->superview(), screen->playlistTableView().get()) << "still settling";
    EXPECT_LT(snapshot->presentationAlpha(), PlaylistViewController::kLiftedAlpha - 0.05);
    EXPECT_GT(snapshot->presentationTransform().a, 1.0);
    EXPECT_GT(dropped->presentationAlpha(), 0.05);
    EXPECT_LT(dropped->presentationAlpha(), 0.95);
    advance(half + 0.01);
    EXPECT_EQ(snapshot->superview(), nullptr) << "the picture is gone once settled";
    // The picture has left the table but keeps its last centre, which has to be that of the row it
    // settled into.
    EXPECT_DOUBLE_EQ(snapshot->center().y, dropped->center().y);
    EXPECT_DOUBLE_EQ(dropped->presentationAlpha(), 1);
    // No row may stay hidden or faded after the drag, neither the moved one nor those it passed.
    for (int index : {0, 1, 2}) {
        ASSERT_TRUE(row(index));
        EXPECT_FALSE(row(index)->isHidden()) << index;
        EXPECT_DOUBLE_EQ(row(index)->alpha(), 1) << index;
    }
}

TEST_F(PlaylistViewControllerTest, ARowDroppedBeforeItIsFullyLiftedStaysShown) {
    addToPlaylist({article("1", "One", "a"), article("2", "Two", "b")});
    auto screen = show();
    const auto table = screen->playlistTableView()->frame();
    auto first = screen->playlistTableView()->cellForRowAtIndexPath(platform::ui::IndexPath::forRow(0, 0));
    ASSERT_TRUE(first);
    window_->touchesDown({{200, table.y() + first->frame().center().y}});
    advance(platform::ui::LongPressGestureRecognizer{}.minimumPressDuration);
    ASSERT_TRUE(screen->reorderSnapshot());
    // A quarter of the way into the lift the row has not been hidden yet: that comes at the lift's
    // end.
    advance(PlaylistViewController::kLiftAnimationDuration / 4);
    window_->touchesUp();
    // Long enough for both the broken-off lift and the settling to finish, so a late step that
    // hides the row would be seen.
    advance(PlaylistViewController::kLiftAnimationDuration * 2);
    EXPECT_FALSE(first->isHidden());
    EXPECT_DOUBLE_EQ(first->presentationAlpha(), 1);
    EXPECT_EQ(storedIDs(), (std::vector<std::string>{"1", "2"}));
}

TEST_F(PlaylistViewControllerTest, WithVideosOnAClipIsFramedByItsAdsAndTheRunMovesOn) {
    demo::DemoService media(STATION_DEMO_DIR);
    demo::DemoMediaService::install(media);
    ASSERT_TRUE(media.start());
    // The address of the ad server and the provider's ad units are set before the screen is shown,
    // so that they are in place when the clip asks for its ads.
    platform::Bundle::main().setInfoOverride(app::video::kVideoAdServerInfoKey, media.baseUrl());
    store().setProvider(app::Provider::providerWithData(
        {{"name", "QZX"},
         {"ad_configuration",
          {{"ad_config_id", "100"}, {"pre_roll", "/station/preroll"}, {"post_roll", "/station/postroll"}}}},
        catalogue()));
    // Has to be on for the clip to be played with its ads, which is what gives the screen its ads
    // loader.
    store().preferences().setPlaylistPlaysVideos(true);
    auto clip = app::Article::articleWithData({{"article_id", "9"},
                                               {"sub_category_id", "11"},
                                               {"article_title", "Board meets"},
                                               {"video_url", media.baseUrl() + "/media/clips/school_board.webm"}},
                                              catalogue());
    store().catalogue().addArticle(clip);
    addToPlaylist({clip});
    auto screen = show();
    screen->tableViewDidSelectRowAtIndexPath(*screen->playlistTableView(), platform::ui::IndexPath::forRow(0, 0));
    ASSERT_TRUE(screen->adsLoader());
    EXPECT_FALSE(screen->toolbarPlayPauseButton()->isEnabled()) << "waiting for the pre-roll";

    // Once the card's player has shown frames, the wait for the pre-roll is over and the button
    // can be used.
    ASSERT_TRUE(runUntil([&] { return screen->overlayVideoPlayer()->player().framesShown() > 10; }));
    EXPECT_TRUE(screen->toolbarPlayPauseButton()->isEnabled());
    EXPECT_EQ(screen->playbackState(), 1);
    // The clip ends, the post-roll plays, and the one-item list has run out.
    ASSERT_TRUE(runUntil([&] { return screen->overlayView()->isHidden(); }));
    EXPECT_EQ(screen->playbackState(), 0);

    // Tracking calls go out without waiting for their answers: the post-roll's start can reach
    // the server after the list has run out.
    std::multiset<std::string> starts;
    runUntil([&] {
        // The server's answer is read as a whole at each poll, so what the last poll gathered has
        // to go first, or the same calls would be counted again.
        starts.clear();
        auto reply = platform::net::HttpClient::shared().sendSync({media.baseUrl() + "/vast/tracking"});
        // A request without a reply is no result yet; the next round asks again.
        if (!reply) return false;
        for (const auto& hit : nlohmann::json::parse(reply->body))
            if (hit["event"] == "start") starts.insert(hit["unit"].get<std::string>());
        return starts.size() >= 2;
    });
    // The result of the wait is not checked itself: if a start is missing, this comparison fails
    // and shows which ones came.
    EXPECT_EQ(starts, (std::multiset<std::string>{"/station/postroll", "/station/preroll"}));
}

}  // namespace
