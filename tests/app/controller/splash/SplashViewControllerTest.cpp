/*
 * Checks the splash screen's view tree, the life of its progress bar and its rendered look. Each
 * test builds a new controller over the context that the fixture prepares, and calls view() before
 * it touches the bar. The first two tests compare frames in points on a 375 × 667 screen, while
 * the last moves the clock to a chosen moment of the animation and compares the picture with a
 * stored one.
 */
#include "app/controller/splash/SplashViewController.hpp"

#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "app/context/AppContext.hpp"
#include "app/model/UIMode.hpp"
#include "app/store/SettingsManager.hpp"
#include "app/store/UserPreferences.hpp"
#include "engine/context/KZJEngineContext.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Render.hpp"
#include "platform/ui/View.hpp"
#include "support/Golden.hpp"
#include "support/MainLoopTest.hpp"

using app::SplashViewController;
using platform::ui::ContentMode;
using platform::ui::Image;
using platform::ui::Rect;

namespace {

class SplashViewControllerTest : public testing_support::MainLoopTest {
protected:
    void SetUp() override {
        // The base set-up runs first because the paths below are built from the inherited
        // tempDir_, which keeps the settings and engine folders inside the test's own directory.
        MainLoopTest::SetUp();
        const auto engineFolder = tempDir_ / "engine";
        context_ =
            app::AppContext::create(tempDir_ / "SplashUserDefaults.json",
                                    engine::KZJEngineContext::create(
                                        {engineFolder / "tiles", engineFolder / "data", engineFolder / "preferences"}));
        context_->store().preferences().setUiModeType(app::UIMode::kModeTypeRegular);
    }
    void TearDown() override {
        // Let go of the context while the base fixture is still set up, since its stores were
        // given paths under tempDir_.
        context_.reset();
        MainLoopTest::TearDown();
    }
    const app::AppContextPtr& context() const { return context_; }

    app::AppContextPtr context_;
};

TEST_F(SplashViewControllerTest, LaunchImageAndSponsorArePlacedOnTheScreen) {
    auto splash = std::make_shared<SplashViewController>(context());
    const auto& views = splash->view()->subviews();
    // Stops the test here on a wrong count, because the next lines index both entries.
    ASSERT_EQ(views.size(), 2u);
    EXPECT_EQ(views[0], splash->backgroundImageView());
    EXPECT_EQ(views[1], splash->sponsorAdImageView());
    EXPECT_EQ(splash->backgroundImageView()->frame(), Rect(0, 0, 375, 667));
    EXPECT_EQ(splash->backgroundImageView()->contentMode(), ContentMode::Center);
    ASSERT_TRUE(splash->backgroundImageView()->image());
    const auto launch = splash->backgroundImageView()->image()->size();
    // Center mode draws the image unscaled, so one smaller than the screen would leave a bare
    // border. A larger one is merely cropped.
    EXPECT_GE(launch.width, 375);
    EXPECT_GE(launch.height, 667);
    // Margins of 20 on three sides: 20 + 335 + 20 = 375 across, and 497 + 150 = 647, which is 20
    // above the bottom edge.
    EXPECT_EQ(splash->sponsorAdImageView()->frame(), Rect(20, 497, 335, 150));
    EXPECT_EQ(splash->sponsorAdImageView()->contentMode(), ContentMode::ScaleAspectFit);
    EXPECT_FALSE(splash->sponsorAdImageView()->image());
}

TEST_F(SplashViewControllerTest, ProgressBarIsAddedOnceAndRemoved) {
    auto splash = std::make_shared<SplashViewController>(context());
    splash->view();
    splash->setupAnimatedProgressBar();
    // Kept apart from the controller, so the bar can still be examined after the controller has
    // dropped it.
    auto bar = splash->progressBar();
    ASSERT_TRUE(bar);
    splash->setupAnimatedProgressBar();
    EXPECT_EQ(splash->progressBar(), bar);
    EXPECT_EQ(splash->view()->subviews().size(), 3u);
    // Flush with the bottom edge: 663 + 4 = 667.
    EXPECT_EQ(bar->frame(), Rect(0, 663, 375, 4));
    EXPECT_EQ(bar->speed(), 0.75);
    EXPECT_EQ(bar->animationDirection(), app::AnimatedProgressBar::kDirectionCenter);
    EXPECT_EQ(bar->colors(), SplashViewController::progressBarColors());
    EXPECT_TRUE(bar->isRunning());

    splash->removeAnimatedProgressBar();
    EXPECT_FALSE(splash->progressBar());
    EXPECT_EQ(bar->superview(), nullptr);
    // Removing with no bar present must be harmless and leave the two image views in place.
    splash->removeAnimatedProgressBar();
    EXPECT_EQ(splash->view()->subviews().size(), 2u);
    advance(3);  // the removed bar's pending sweeps find it gone
}

TEST_F(SplashViewControllerTest, GoldenSplashWithSponsorAndBarMidSweep) {
    auto splash = std::make_shared<SplashViewController>(context());
    splash->view();
    auto sponsor = Image::fromFile(testing_support::fixturePath("app/sponsor.png")).valueOr(nullptr);
    ASSERT_TRUE(sponsor);
    splash->sponsorAdImageView()->setImage(sponsor);
    splash->setupAnimatedProgressBar();
    advance(1.2);  // first red stripe covers the bar; white and second red are sweeping
    auto shot = platform::ui::renderViewToImage(*splash->view(), 1);
    ASSERT_TRUE(shot);

    // Optional: with the variable set, a copy at scale 2 is written for viewing. The comparison
    // below uses the scale 1 shot either way.
    if (const char* folder = std::getenv("STATION_SCREENSHOT_DIR")) {
        platform::ui::renderViewToImage(*splash->view(), 2)->writePng(std::filesystem::path(folder) / "splash.png");
    }
    // Edges may differ by a rounding step; the bar's stripes and the sponsor's place must not.
    EXPECT_TRUE(testing_support::matchesGolden(*shot, "app/splash_sponsor", 8, 0.002));
}

}  // namespace
