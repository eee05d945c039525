#include "StationPaths.hpp"
#include "app/controller/playlist/PlaylistViewController.hpp"

#include <gtest/gtest.h>

#include <set>

#include "app/AppTest.hpp"
#include "app/controller/video/VideoAdTag.hpp"
#include "app/model/Provider.hpp"
#include "app/text/StringUtils.hpp"
#include "app/util/AppNotifications.hpp"
#include "cli/demo/DemoMediaService.hpp"
#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/Device.hpp"
#include "platform/media/MoviePlayerController.hpp"
#include "platform/net/HttpClient.hpp"
#include "platform/ui/BarButtonItem.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/Render.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/Window.hpp"
#include "support/Golden.hpp"

namespace {
using app::PlaylistViewController;

// The playlist screen as the side menu shows it, over articles held by the settings store.
class PlaylistViewControllerTest : public app_test::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        platform::Device::current().setDataDirectory(tempDir_);
        store().setUserHasViewedPlaylistTutorial(true);
    }

    void TearDown() override {
        if (screen_) screen_->viewWillDisappear(false);
        screen_.reset();
        window_.reset();
        AppTest::TearDown();
    }

    app::ArticlePtr article(const std::string& id, const std::string& title, const std::string& text) {
        auto result = app::Article::articleWithData(
            {{"article_id", id}, {"sub_category_id", "11"}, {"article_title", title}, {"article_text", text}});
        store().addArticle(result);
        return result;
    }

    void addToPlaylist(const std::vector<app::ArticlePtr>& articles) {
        for (const auto& a : articles) store().addItemToPlaylistWithArticle(a, platform::Date());
    }

    std::shared_ptr<PlaylistViewController> show() {
        screen_ = app::BaseViewController::baseViewController<PlaylistViewController>();
        auto stack = std::make_shared<platform::ui::NavigationController>(screen_);
        window_ = std::make_shared<platform::ui::Window>(platform::ui::Screen::main().bounds());
        window_->setRootViewController(stack);
        window_->makeKeyAndVisible();
        advance(0.5);
        return screen_;
    }

    std::vector<std::string> storedIDs() {
        std::vector<std::string> ids;
        for (const auto& entry : store().playlistArray()) ids.push_back(entry["article_id"]);
        return ids;
    }

    std::shared_ptr<PlaylistViewController> screen_;
    std::shared_ptr<platform::ui::Window> window_;
};

TEST_F(PlaylistViewControllerTest, AnEmptyPlaylistDisablesItsButtonsAndSaysSo) {
    auto screen = show();
    EXPECT_EQ(screen->playlistTableView()->backgroundView(), screen->noPlaylistItemsLabel());
    for (const auto& button : {screen->toolbarPreviousButton(), screen->toolbarNextButton(),
                               screen->toolbarPlayPauseButton(), screen->editButton()})
        EXPECT_FALSE(button->isEnabled());
    screen->onPlayPauseButtonClick();
    EXPECT_EQ(screen->playbackState(), 0);
    EXPECT_TRUE(screen->overlayView()->isHidden());
}

TEST_F(PlaylistViewControllerTest, ReadsArticlesAloudPausesResumesAndMovesThroughTheList) {
    addToPlaylist({article("1", "Storm <b>watch</b>", "<p>Rain tonight.</p>"), article("2", "Fair opens", "Rides."),
                   article("3", "Council votes", "Yes.")});
    auto screen = show();
    ASSERT_EQ(screen->playlistItems().size(), 3u);
    ASSERT_TRUE(screen->speechSynthesizer()) << "made when the screen has appeared";
    screen->tableViewDidSelectRowAtIndexPath(*screen->playlistTableView(), platform::ui::IndexPath::forRow(0, 0));
    auto& speech = *screen->speechSynthesizer();
    ASSERT_TRUE(speech.currentUtterance());
    // "%@. %@": the title and the body, each without its HTML.
    EXPECT_EQ(speech.currentUtterance()->speechString(), app::string::removeHTMLFromString("Storm <b>watch</b>") +
                                                             ". " +
                                                             app::string::removeHTMLFromString("<p>Rain tonight.</p>"));
    EXPECT_EQ(speech.currentUtterance()->speechString().find('<'), std::string::npos);
    EXPECT_FLOAT_EQ(speech.currentUtterance()->rate(), PlaylistViewController::kSpeechRate);
    EXPECT_EQ(screen->playbackState(), 1);
    EXPECT_FALSE(screen->overlayView()->isHidden());
    EXPECT_EQ(screen->overlayTitleLabel()->text(), "Storm <b>watch</b>");
    ASSERT_TRUE(screen->overlayTitleLabel()->attributedText());
    const auto titleStyle = screen->overlayTitleLabel()->attributedText()->paragraphStyle();
    ASSERT_TRUE(titleStyle);
    EXPECT_EQ(titleStyle->minimumLineHeight, PlaylistViewController::kOverlayTitleLineHeight);
    EXPECT_EQ(titleStyle->maximumLineHeight, PlaylistViewController::kOverlayTitleLineHeight);
    EXPECT_FALSE(screen->toolbarPreviousButton()->isEnabled());
    EXPECT_TRUE(screen->toolbarNextButton()->isEnabled());

    ASSERT_TRUE(runUntil([&] { return screen->loadingOverlay()->isHidden() || speech.currentUtterance(); }, 20));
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
    EXPECT_FALSE(speech.isSpeaking());
    EXPECT_FALSE(screen->loadingOverlay()->isHidden());
    advance(PlaylistViewController::kResumeDelay);
    ASSERT_TRUE(speech.currentUtterance());
    EXPECT_EQ(speech.currentUtterance()->speechString(), "Fair opens. Rides.");
    EXPECT_TRUE(screen->toolbarPreviousButton()->isEnabled());

    // The end of each item moves on after the pause between items; after the last, the run ends.
    ASSERT_TRUE(runUntil([&] { return screen->currentlySelectedItem() == 2; }, 20));
    advance(PlaylistViewController::kResumeDelay);
    ASSERT_TRUE(speech.currentUtterance());
    EXPECT_EQ(speech.currentUtterance()->speechString(), "Council votes. Yes.");
    EXPECT_FALSE(screen->toolbarNextButton()->isEnabled());
    ASSERT_TRUE(runUntil([&] { return screen->overlayView()->isHidden(); }, 20));
    EXPECT_EQ(screen->currentlySelectedItem(), 0);
    EXPECT_EQ(screen->playbackState(), 0);
    advance(PlaylistViewController::kResumeDelay);
    EXPECT_FALSE(speech.isSpeaking()) << "the run does not start again at the top";
    if (!platform::media::MoviePlayerController::hasAudioDevice()) {
        EXPECT_EQ(speech.lastWrittenFile().parent_path(), tempDir_ / "speech");
    }
}

TEST_F(PlaylistViewControllerTest, EditsArePersistedAcrossARestartOfTheStore) {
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
    app::notifications::postTableViewCellChecked(nullptr, true, "4", "11");
    EXPECT_TRUE(screen->toolbarDeleteButton()->isEnabled());
    EXPECT_FALSE(screen->allItemsChecked());
    screen->onSelectAllButtonClick();
    EXPECT_TRUE(screen->allItemsChecked());
    EXPECT_EQ(screen->toolbarSelectAllButton()->title(), platform::localized("label_deselect_all"));
    screen->onDeleteButtonClick();
    EXPECT_TRUE(screen->playlistItems().empty());
    advance(0.6);
    EXPECT_EQ(screen->playlistToolbarState(), 0) << "an emptied list leaves edit mode";
    EXPECT_EQ(table.backgroundView(), screen->noPlaylistItemsLabel());

    restartStore();
    for (const auto& a : articles) store().addArticle(a);
    EXPECT_TRUE(store().playlistArray().empty());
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
    const auto rowCentreY = [&](int row) { return table.y() + (row + 0.5) * PlaylistViewController::kRowHeight; };

    window_->swipe({300, rowCentreY(1)}, {100, rowCentreY(1)}, 0.2, 6);
    advance(0.5);
    EXPECT_EQ(storedIDs(), (std::vector<std::string>{"1", "3"}));
    ASSERT_EQ(screen->playlistItems().size(), 2u);

    auto* bar = &screen->navigationController()->navigationBar();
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
    EXPECT_EQ(screen->checkedArticles().at("11-3"), "1");
    window_->layoutIfNeeded();
    window_->tapAt(barButtonCentre(*screen->footerToolbar(), true));  // the trash
    EXPECT_EQ(storedIDs(), (std::vector<std::string>{"1"}));

    window_->tapAt(barButtonCentre(*bar, true));  // edit again: back to the normal bar
    advance(0.5);
    EXPECT_EQ(screen->playlistToolbarState(), 0);
    ASSERT_EQ(screen->navigationItem().leftBarButtonItems().size(), 1u);
    EXPECT_EQ(screen->navigationItem().leftBarButtonItems()[0], menuButton);

    window_->tapAt(barButtonCentre(*bar, true));
    advance(0.5);
    ASSERT_TRUE(window_->tapText("Select All"));
    window_->layoutIfNeeded();
    window_->tapAt(barButtonCentre(*screen->footerToolbar(), true));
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
    advance(app::PlaylistArticleTableViewCell::kEditingAnimationDuration / 2);
    EXPECT_GT(cell->checkButtonView()->presentationAlpha(), 0.05);
    EXPECT_LT(cell->checkButtonView()->presentationAlpha(), 0.95);
    EXPECT_LT(cell->checkButtonView()->presentationFrame().x(), 0) << "still sliding in from the left";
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
    ASSERT_TRUE(runUntil([&] { return screen->loadingOverlay()->isHidden(); }, 20));
    screen->onPlayPauseButtonClick();
    ASSERT_EQ(screen->playbackState(), 0);
    EXPECT_TRUE(screen->editButton()->isEnabled());
    screen->onEditClick();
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
    store().addArticle(articles[0]);
    store().addArticle(articles[1]);
    auto screen = show();
    ASSERT_EQ(screen->playlistItems().size(), 2u);
    screen->tableViewMoveRowAtIndexPathToIndexPath(*screen->playlistTableView(), platform::ui::IndexPath::forRow(1, 0),
                                                   platform::ui::IndexPath::forRow(0, 0));
    restartStore();
    for (const auto& a : articles) store().addArticle(a);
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
    app::notifications::postTableViewCellChecked(nullptr, true, "2", "11");
    screen->playlistTableView()->reloadData();
    advance(0.5);
    auto editing = platform::ui::renderViewToImage(*window_, 1);
    ASSERT_TRUE(editing);
    EXPECT_TRUE(testing_support::matchesGolden(*editing, "app/playlist_edit", 8, 0.002));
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
    EXPECT_EQ(screen->playlistItems()[0]["article_id"], "2");
    EXPECT_EQ(storedIDs(), (std::vector<std::string>{"1", "2", "3"})) << "stored only when dropped";
    window_->touchesMove({rowCentre(2)});
    window_->touchesUp();
    EXPECT_EQ(storedIDs(), (std::vector<std::string>{"2", "3", "1"}));
    EXPECT_EQ(screen->currentlySelectedItem(), 0);

    restartStore();
    for (const auto* id : {"1", "2", "3"})
        store().addArticle(
            app::Article::articleWithData({{"article_id", id}, {"sub_category_id", "11"}, {"article_title", id}}));
    EXPECT_EQ(storedIDs(), (std::vector<std::string>{"2", "3", "1"}));
}

TEST_F(PlaylistViewControllerTest, WithVideosOnAClipIsFramedByItsAdsAndTheRunMovesOn) {
    demo::DemoService media(STATION_DEMO_DIR);
    demo::DemoMediaService::install(media);
    ASSERT_TRUE(media.start());
    platform::Bundle::main().setInfoOverride(app::video::kVideoAdServerInfoKey, media.baseUrl());
    store().setProvider(app::Provider::providerWithData(
        {{"name", "QZX"},
         {"ad_configuration",
          {{"ad_config_id", "100"}, {"pre_roll", "/station/preroll"}, {"post_roll", "/station/postroll"}}}}));
    store().setPlaylistPlaysVideos(true);
    auto clip = app::Article::articleWithData({{"article_id", "9"},
                                               {"sub_category_id", "11"},
                                               {"article_title", "Board meets"},
                                               {"video_url", media.baseUrl() + "/media/clips/school_board.webm"}});
    store().addArticle(clip);
    addToPlaylist({clip});
    auto screen = show();
    screen->tableViewDidSelectRowAtIndexPath(*screen->playlistTableView(), platform::ui::IndexPath::forRow(0, 0));
    ASSERT_TRUE(screen->adsLoader());
    EXPECT_FALSE(screen->toolbarPlayPauseButton()->isEnabled()) << "waiting for the pre-roll";

    ASSERT_TRUE(runUntil([&] { return screen->overlayVideoPlayer()->player().framesShown() > 10; }, 30));
    EXPECT_TRUE(screen->toolbarPlayPauseButton()->isEnabled());
    EXPECT_EQ(screen->playbackState(), 1);
    // The clip ends, the post-roll plays, and the one-item list has run out.
    ASSERT_TRUE(runUntil([&] { return screen->overlayView()->isHidden(); }, 30));
    EXPECT_EQ(screen->playbackState(), 0);

    auto reply = platform::net::HttpClient::shared().sendSync({media.baseUrl() + "/vast/tracking"});
    ASSERT_TRUE(reply);
    std::multiset<std::string> starts;
    for (const auto& hit : nlohmann::json::parse(reply->body))
        if (hit["event"] == "start") starts.insert(hit["unit"].get<std::string>());
    EXPECT_EQ(starts, (std::multiset<std::string>{"/station/postroll", "/station/preroll"}));
    platform::Bundle::main().setInfoOverride(app::video::kVideoAdServerInfoKey, nullptr);
}

}  // namespace
