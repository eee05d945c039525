#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "UiTest.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/Geometry.hpp"
#include "platform/ui/PageViewController.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/SidePanelController.hpp"
#include "platform/ui/ViewController.hpp"
#include "platform/ui/Window.hpp"

using namespace platform::ui;

namespace {

// A screen that allows `mask` and keeps the sizes it heard of, with the size its view had then.
class Screenful : public ViewController {
public:
    explicit Screenful(unsigned mask) : mask_(mask) {}
    unsigned supportedInterfaceOrientations() const override { return mask_; }
    void viewWillTransitionToSize(Size size) override {
        ViewController::viewWillTransitionToSize(size);
        heard.push_back(size);
        viewSizes.push_back(view()->bounds().size);
    }
    std::vector<Size> heard, viewSizes;

private:
    unsigned mask_;
};

class RotationTest : public ui_test::UiTest {
protected:
    void TearDown() override {
        window.reset();
        UiTest::TearDown();
    }
    void show(std::shared_ptr<ViewController> root) {
        window = std::make_shared<Window>(Screen::main().bounds());
        window->setRootViewController(std::move(root));
        window->makeKeyAndVisible();
        window->layoutIfNeeded();
    }
    /// A page that allows landscape (a video, a web page), presented over `under` and turned on
    /// its side.
    std::shared_ptr<ViewController> presentTurnedPage(ViewController& under) {
        auto page = std::make_shared<Screenful>(InterfaceOrientationMaskAllButUpsideDown);
        under.presentViewController(page, false);
        platform::RunLoop::main().drain();
        EXPECT_TRUE(Application::shared().rotateToInterfaceOrientation(InterfaceOrientation::LandscapeLeft));
        return page;
    }
    std::shared_ptr<Window> window;
};

TEST_F(RotationTest, AScreenThatAllowsLandscapeTurnsWithItsViewsAndHearsTheNewSize) {
    auto root = std::make_shared<Screenful>(InterfaceOrientationMaskAllButUpsideDown);
    show(root);
    ASSERT_TRUE(Application::shared().rotateToInterfaceOrientation(InterfaceOrientation::LandscapeLeft));
    EXPECT_EQ(Application::shared().interfaceOrientation(), InterfaceOrientation::LandscapeLeft);
    EXPECT_EQ(Screen::main().bounds().size, (Size{667, 375}));
    EXPECT_EQ(window->bounds().size, (Size{667, 375}));
    EXPECT_EQ(root->heard, std::vector<Size>{(Size{667, 375})});
    EXPECT_EQ(root->viewSizes, std::vector<Size>{(Size{667, 375})}) << "the view has its size when told";

    // From one landscape to the other the size stays; back to portrait it turns again.
    ASSERT_TRUE(Application::shared().rotateToInterfaceOrientation(InterfaceOrientation::LandscapeRight));
    EXPECT_EQ(root->heard.size(), 1u);
    ASSERT_TRUE(Application::shared().rotateToInterfaceOrientation(InterfaceOrientation::Portrait));
    EXPECT_EQ(window->bounds().size, (Size{375, 667}));
    EXPECT_EQ(root->heard.back(), (Size{375, 667}));
}

TEST_F(RotationTest, APortraitScreenIsNotTurnedAndLeavingATurnedScreenTurnsBack) {
    auto root = std::make_shared<Screenful>(InterfaceOrientationMaskPortrait);
    show(root);
    EXPECT_FALSE(Application::shared().rotateToInterfaceOrientation(InterfaceOrientation::LandscapeLeft));
    EXPECT_EQ(window->bounds().size, (Size{375, 667}));
    EXPECT_TRUE(root->heard.empty());

    auto player = std::make_shared<Screenful>(InterfaceOrientationMaskAllButUpsideDown);
    root->presentViewController(player, false);
    ASSERT_TRUE(Application::shared().rotateToInterfaceOrientation(InterfaceOrientation::LandscapeLeft));
    EXPECT_EQ(player->view()->bounds().size, (Size{667, 375}));
    EXPECT_EQ(root->view()->bounds().size, (Size{375, 667})) << "the portrait screen underneath keeps its shape";
    EXPECT_TRUE(root->heard.empty());
    window->layoutIfNeeded();
    EXPECT_EQ(root->view()->bounds().size, (Size{375, 667})) << "and the window's layout leaves it so";

    player->dismissViewController(false);
    EXPECT_EQ(Application::shared().interfaceOrientation(), InterfaceOrientation::Portrait);
    EXPECT_EQ(Screen::main().bounds().size, (Size{375, 667}));
    EXPECT_EQ(root->view()->bounds().size, (Size{375, 667}));
    EXPECT_EQ(root->heard, std::vector<Size>{(Size{375, 667})}) << "it hears only the shape it always had";
}

TEST_F(RotationTest, AScreenUnderATurnedPageThatAllowsLandscapeTurnsWithIt) {
    auto root = std::make_shared<Screenful>(InterfaceOrientationMaskAllButUpsideDown);
    show(root);
    auto player = std::make_shared<Screenful>(InterfaceOrientationMaskAllButUpsideDown);
    root->presentViewController(player, false);
    ASSERT_TRUE(Application::shared().rotateToInterfaceOrientation(InterfaceOrientation::LandscapeLeft));
    EXPECT_EQ(root->view()->bounds().size, (Size{667, 375}));
    EXPECT_EQ(root->heard, std::vector<Size>{(Size{667, 375})});
}

// A screen that lays itself out once, when its view loads, from the size the view has then.
class LaidOutOnce : public ViewController {
public:
    void viewDidLoad() override {
        ViewController::viewDidLoad();
        loadedSize = view()->bounds().size;
    }
    Size loadedSize;
};

TEST_F(RotationTest, AScreenSetAsTheCentreUnderATurnedPageIsMadeAtTheShapeItAllows) {
    auto panels = std::make_shared<SidePanelController>();
    panels->setLeftPanel(std::make_shared<ViewController>());
    panels->setCenterPanel(std::make_shared<ViewController>());
    show(panels);
    auto page = presentTurnedPage(*panels);

    auto traffic = std::make_shared<LaidOutOnce>();
    panels->setCenterPanel(traffic);
    window->layoutIfNeeded();
    EXPECT_EQ(traffic->loadedSize, (Size{375, 667})) << "made for portrait, the only shape it allows";

    page->dismissViewController(false);
    EXPECT_EQ(Application::shared().interfaceOrientation(), InterfaceOrientation::Portrait);
    EXPECT_EQ(traffic->view()->bounds().size, (Size{375, 667}));
}

// A pager under a turned page (an article's pages under its video) keeps its portrait shape; a
// page it makes meanwhile lays itself out at the pager's size, not at the turned screen's.
TEST_F(RotationTest, APageMadeUnderATurnedPageIsMadeAtThePagersSize) {
    auto pager = std::make_shared<PageViewController>();
    pager->setViewControllers({std::make_shared<LaidOutOnce>()}, PageViewControllerNavigationDirection::Forward, false);
    show(pager);
    presentTurnedPage(*pager);

    auto page = std::make_shared<LaidOutOnce>();
    pager->setViewControllers({page}, PageViewControllerNavigationDirection::Forward, false);
    window->layoutIfNeeded();
    EXPECT_EQ(page->loadedSize, (Size{375, 667}));
}

// A screen that allows only portrait, presented over a page turned on its side (the playlist's
// tutorial over a landscape web page), is made upright and turns the app back to portrait.
TEST_F(RotationTest, APortraitScreenPresentedOverATurnedPageIsMadeUprightAndTurnsTheAppBack) {
    auto root = std::make_shared<Screenful>(InterfaceOrientationMaskPortrait);
    show(root);
    auto page = presentTurnedPage(*root);

    auto tutorial = std::make_shared<LaidOutOnce>();
    page->presentViewController(tutorial, true);
    EXPECT_EQ(tutorial->loadedSize, (Size{375, 667}));
    EXPECT_EQ(Application::shared().interfaceOrientation(), InterfaceOrientation::Portrait);
    EXPECT_EQ(window->bounds().size, (Size{375, 667}));
    EXPECT_EQ(tutorial->view()->frame(), (Rect{0, 0, 375, 667}));
}

}  // namespace
