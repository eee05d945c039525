/*
 * Drives the tutorial through its buttons, swipes and notifications, in the app form with six
 * slides and the playlist form with three. Most tests put a tutorial in a window with show(), turn
 * pages with press() or a swipe, and read the result back through shownSlide(). They check that
 * the pager, the dots and the previous, next and Done buttons agree on the current slide. Page
 * turns need the test clock to move, so an advance follows each one before anything is read. The
 * last test compares rendered screens with stored pictures.
 */
#include "app/controller/tutorial/TutorialViewController.hpp"

#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "app/AppTest.hpp"
#include "app/util/AppNotifications.hpp"
#include "platform/foundation/Bundle.hpp"
#include "platform/ui/Geometry.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Render.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/Window.hpp"
#include "support/Golden.hpp"

using app::TutorialSlideViewController;
using app::TutorialViewController;
using platform::ui::Image;
using platform::ui::Rect;

namespace {

// Holds the window that keeps the tutorial on screen. A test may call show() several times, and
// each call replaces the window of the one before.
class TutorialTest : public app_test::AppTest {
protected:
    void TearDown() override {
        // The window goes first, so the view controllers it holds are let go before the base
        // fixture is torn down.
        window_.reset();
        AppTest::TearDown();
    }

    // A tutorial on screen in a window of its own, as the side menu's centre shows it.
    std::shared_ptr<TutorialViewController> show(bool playlist) {
        auto tutorial = std::make_shared<TutorialViewController>(context());
        // The form is chosen before the tutorial becomes the window's root, so that its slides and
        // dots are built for that form.
        tutorial->setShowPlaylist(playlist);
        window_ = std::make_shared<platform::ui::Window>(platform::ui::Screen::main().bounds());
        window_->setRootViewController(tutorial);
        window_->makeKeyAndVisible();
        // Runs the work already queued on the loop, so callers see the tutorial settled on its
        // first slide.
        loop().drain();
        return tutorial;
    }
    // Returns null when the pager shows nothing or a page of another type. The pointer does not
    // own the slide, and it is stale as a view of the current page once the page turns, so the
    // tests fetch it again after each move.
    static TutorialSlideViewController* shownSlide(TutorialViewController& tutorial) {
        auto pages = tutorial.pageController()->viewControllers();
        return pages.empty() ? nullptr : dynamic_cast<TutorialSlideViewController*>(pages.front().get());
    }
    void press(platform::ui::Button& button) {
        // Fires the button's action directly rather than through a touch, so this does not show
        // that a tap would reach the button.
        button.sendActionsForControlEvents(platform::ui::ControlEventTouchUpInside);
        advance(1);  // the page slides over
    }

    std::shared_ptr<platform::ui::Window> window_;
};

TEST_F(TutorialTest, BothFormsLayOutTheirBarDotsAndFirstSlide) {
    struct Case {
        bool playlist;
        std::size_t slides;
        const char* firstText;
    };
    for (const Case c : {Case{false, 6, "tutorial_description_0"}, Case{true, 3, "playlist_tutorial_description_0"}}) {
        SCOPED_TRACE(c.playlist ? "playlist form" : "app form");
        auto tutorial = show(c.playlist);
        EXPECT_EQ(tutorial->numSlides(), c.slides);
        EXPECT_EQ(tutorial->paginationView()->frame(), Rect(0, 623, 375, 44));
        EXPECT_EQ(tutorial->previousButton()->frame(), Rect(0, 0, 44, 44));
        EXPECT_EQ(tutorial->nextButton()->frame(), Rect(331, 0, 44, 44));
        EXPECT_EQ(tutorial->doneButton()->currentTitle(), "DONE");
        EXPECT_EQ(tutorial->doneButton()->frame().maxX(), 375);
        EXPECT_EQ(tutorial->doneButton()->frame().height(), 44);
        // Dots are 7 wide with gaps of 10. Six slides give 42 + 50 = 92, so the row starts at
        // 187.5 - 46 = 141.5; three give 21 + 20 = 41 and start at 167.
        const double dotsWidth = c.slides * 7.0 + 10.0 * (c.slides - 1);
        EXPECT_EQ(tutorial->dotsView()->frame(), Rect(187.5 - dotsWidth / 2, 18, dotsWidth, 7));
        ASSERT_EQ(tutorial->dots().size(), c.slides);
        // Each dot begins 17 after the one before, its width plus the gap. The sixth starts at 85
        // and ends at 92, exactly the width of the row.
        EXPECT_EQ(tutorial->dots().back()->frame(), Rect((c.slides - 1) * 17.0, 0, 7, 7));
        EXPECT_EQ(tutorial->dots()[0]->image(), Image::named("dot_active.png"));
        EXPECT_EQ(tutorial->dots()[1]->image(), Image::named("dot_nonactive.png"));

        auto* slide = shownSlide(*tutorial);
        ASSERT_TRUE(slide);
        EXPECT_EQ(slide->index(), 0u);
        EXPECT_EQ(slide->descriptionText(), platform::localized(c.firstText));
        EXPECT_EQ(slide->descriptionLabel()->text(), platform::localized(c.firstText));
        EXPECT_TRUE(slide->backgroundImageView()->image());
        EXPECT_TRUE(slide->descriptionIconView()->image());
        EXPECT_EQ(slide->backgroundImageView()->frame(), Rect(0, 0, 375, 310));
        // The picture and the description share the height without a gap: 310 + 357 = 667. The bar
        // overlaps the lowest 44 points of the description.
        EXPECT_EQ(slide->descriptionView()->frame(), Rect(0, 310, 375, 357));
        EXPECT_EQ(slide->descriptionIconView()->frame(), Rect(157.5, 118.5, 60, 60));
        const auto label = slide->descriptionLabel()->frame();
        // The text starts 10 below the icon, 118.5 + 60 + 10 = 188.5, and has side margins of 16:
        // 16 + 343 + 16 = 375. Its height depends on the text, so it is only bounded.
        EXPECT_EQ(label.origin, (platform::ui::Point{16, 188.5}));
        EXPECT_EQ(label.width(), 343);
        EXPECT_GT(label.height(), 20);
        EXPECT_LE(label.maxY(), 357 - 44) << "the text stays clear of the bar";
    }
}

TEST_F(TutorialTest, ArrowsWalkToTheLastSlideWhereDoneReplacesNext) {
    for (const bool playlist : {false, true}) {
        SCOPED_TRACE(playlist ? "playlist form" : "app form");
        auto tutorial = show(playlist);
        const auto count = tutorial->numSlides();
        EXPECT_TRUE(tutorial->previousButton()->isHidden());
        EXPECT_FALSE(tutorial->nextButton()->isHidden());
        EXPECT_TRUE(tutorial->doneButton()->isHidden());
        // Starts at 1 because the first slide is already shown: five presses in the app form, two
        // in the playlist form.
        for (std::size_t i = 1; i < count; ++i) press(*tutorial->nextButton());
        ASSERT_EQ(shownSlide(*tutorial)->index(), count - 1);
        EXPECT_EQ(tutorial->currentSlide(), static_cast<long>(count - 1));
        EXPECT_FALSE(tutorial->previousButton()->isHidden());
        EXPECT_TRUE(tutorial->nextButton()->isHidden());
        EXPECT_FALSE(tutorial->doneButton()->isHidden());
        EXPECT_EQ(tutorial->dots().back()->image(), Image::named("dot_active.png"));
        EXPECT_EQ(tutorial->dots().front()->image(), Image::named("dot_nonactive.png"));

        tutorial->onNextButtonClick();  // past the last slide: nothing
        advance(1);
        EXPECT_EQ(shownSlide(*tutorial)->index(), count - 1);
        // Stepping back from the end must undo the swap, so Done is hidden again.
        press(*tutorial->previousButton());
        EXPECT_EQ(shownSlide(*tutorial)->index(), count - 2);
        EXPECT_TRUE(tutorial->doneButton()->isHidden());
    }
}

// Presented over a screen, as the playlist's first visit and About show it: the slides show
// their texts, the arrows walk on and Done comes on the last slide.
TEST_F(TutorialTest, APresentedTutorialShowsItsSlidesAndLeadsToDone) {
    window_ = std::make_shared<platform::ui::Window>(platform::ui::Screen::main().bounds());
    auto below = std::make_shared<platform::ui::ViewController>();
    window_->setRootViewController(below);
    window_->makeKeyAndVisible();
    auto tutorial = std::make_shared<TutorialViewController>(context());
    tutorial->setShowPlaylist(true);
    below->presentViewController(tutorial, true);
    advance(1);
    // Searches the window rather than asking the slide, which proves that the text reached the
    // view tree on screen. On failure the window's text is printed.
    EXPECT_NE(window_->findViewWithText(platform::localized("playlist_tutorial_description_0")), nullptr)
        << window_->dumpText();
    press(*tutorial->nextButton());
    EXPECT_NE(window_->findViewWithText(platform::localized("playlist_tutorial_description_1")), nullptr);
    press(*tutorial->nextButton());
    EXPECT_EQ(tutorial->currentSlide(), 2);
    EXPECT_FALSE(tutorial->doneButton()->isHidden());
}

TEST_F(TutorialTest, SwipingFollowsTheSlidesAndStopsAtBothEnds) {
    auto tutorial = show(true);
    auto& pager = *tutorial->pageController();
    EXPECT_EQ(pager.loadedPages().size(), 2u) << "nothing before the first slide";
    // A drag to the left, from x 300 to x 40, asks for the next slide.
    window_->swipe({300, 200}, {40, 200});
    advance(1);
    EXPECT_EQ(shownSlide(*tutorial)->index(), 1u);
    EXPECT_EQ(tutorial->currentSlide(), 1) << "the dots follow a swiped slide";
    EXPECT_EQ(tutorial->dots()[1]->image(), Image::named("dot_active.png"));
    window_->swipe({300, 200}, {40, 200});
    advance(1);
    ASSERT_EQ(shownSlide(*tutorial)->index(), 2u);
    EXPECT_FALSE(tutorial->doneButton()->isHidden());
    EXPECT_EQ(pager.loadedPages().size(), 2u) << "nothing after the last slide";
    // A third swipe on the last slide has no page to bring in, so the index must stay at 2.
    window_->swipe({300, 200}, {40, 200});
    advance(1);
    EXPECT_EQ(shownSlide(*tutorial)->index(), 2u);
}

TEST_F(TutorialTest, DoneAnnouncesTheTutorialAndOtherTutorialsSlidesLeaveItsDotsAlone) {
    auto tutorial = show(false);
    const void* sender = nullptr;
    int done = 0;
    // The callback writes to locals by reference, so it must not run after this test body has
    // ended.
    auto token = app::notifications::observe(app::notifications::kTutorialDone, [&](const platform::Notification& n) {
        ++done;
        sender = n.sender;
    });
    tutorial->onDoneButtonClick();
    EXPECT_EQ(done, 1);
    // Compares addresses, so the notification has to carry the tutorial itself as sender, not its
    // button or a slide.
    EXPECT_EQ(sender, tutorial.get());
    EXPECT_FALSE(tutorial->isViewLoaded() && !tutorial->view()->window()) << "the tutorial never closes itself";

    // A playlist tutorial elsewhere announces its slides; this tutorial's dots stay put.
    auto other = std::make_shared<TutorialViewController>(context());
    other->setShowPlaylist(true);
    // Index 2 exists in both forms, so a tutorial that looked at the index alone would move its
    // dots to the third one. It has to check that the slide is its own.
    auto slide = other->viewControllerAtIndex(2);
    app::notifications::postTutorialSlideChanged(slide.get());
    EXPECT_EQ(tutorial->currentSlide(), 0);
    EXPECT_EQ(tutorial->dots()[0]->image(), Image::named("dot_active.png"));
}

TEST_F(TutorialTest, AMissingTextShowsNothingRatherThanItsKey) {
    // Set before the tutorial is built, so its title and slide texts are looked up in a language
    // for which no strings are expected.
    platform::Bundle::main().setLanguage("zz");
    auto tutorial = show(false);
    auto slide = tutorial->viewControllerAtIndex(4);
    EXPECT_EQ(tutorial->doneButton()->currentTitle(), "");
    EXPECT_EQ(slide->descriptionText(), "");
    // The app form has indices 0 to 5, so 6 is the first one out of range and yields null.
    EXPECT_FALSE(tutorial->viewControllerAtIndex(6)) << "no slide past the last";
}

TEST_F(TutorialTest, GoldenPhoneAppFormAndTabletPlaylistForm) {
    struct Case {
        bool playlist;
        Rect screen;
        int nextPresses;
        const char* icon;
        const char* golden;
    };
    for (const Case c :
         {Case{false, Rect(0, 0, 375, 667), 1, "tutorial_menu_icon.png", "app/tutorial_phone"},
          Case{false, Rect(0, 0, 375, 667), 4, "tutorial_heart_icon.png", "app/tutorial_phone_favourites"},
          Case{true, Rect(0, 0, 768, 1024), 2, "trash_icon.png", "app/tutorial_tablet_playlist"}}) {
        SCOPED_TRACE(c.golden);
        // Must come before show(), which takes the window's size from the screen's bounds.
        platform::ui::Screen::main().setBounds(c.screen);
        auto tutorial = show(c.playlist);
        // The number of presses equals the index of the slide reached: 1, 4 and 2. The last of
        // these is the final playlist slide, so that picture includes the Done button.
        for (int i = 0; i < c.nextPresses; ++i) press(*tutorial->nextButton());
        auto* slide = shownSlide(*tutorial);
        ASSERT_TRUE(slide);
        // Confirms the intended slide by its icon first, so a wrong page is reported as such and
        // not just as a picture that differs.
        EXPECT_EQ(slide->descriptionIconView()->image(), Image::named(c.icon));
        auto shot = platform::ui::renderViewToImage(*window_, 1);
        ASSERT_TRUE(shot);
        // The optional copy drops the folder part of the golden's name: "app/tutorial_phone" is
        // written as "tutorial_phone.png", which gives each case its own file.
        if (const char* folder = std::getenv("STATION_SCREENSHOT_DIR"))
            platform::ui::renderViewToImage(*window_, 2)
                ->writePng(std::filesystem::path(folder) /
                           (std::filesystem::path(c.golden).filename().string() + ".png"));
        EXPECT_TRUE(testing_support::matchesGolden(*shot, c.golden, 8, 0.002));
    }
}

}  // namespace
