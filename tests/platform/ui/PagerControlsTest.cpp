/*
 * Drives a page view controller and a set of controls with simulated touches and stepped time,
 * then compares what is shown with what the delegates and targets were told. A numbered page
 * writes its appearance into the log of the data source that made it, and that object also takes
 * the end-of-turn calls, so one list shows the order of both. Time moves through advance, so a
 * glide must be given time to end before its resting place is read. The control tests add their
 * controls to an empty window and check values, events and keyboard notices.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTest.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/foundation/TypedNotification.hpp"
#include "platform/ui/Color.hpp"
#include "platform/ui/Geometry.hpp"
#include "platform/ui/Keyboard.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/PageControl.hpp"
#include "platform/ui/PageViewController.hpp"
#include "platform/ui/PickerView.hpp"
#include "platform/ui/SegmentedControl.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Switch.hpp"
#include "platform/ui/TextField.hpp"
#include "platform/ui/TextView.hpp"
#include "platform/ui/Window.hpp"

using namespace platform::ui;

namespace {

/// A numbered page that records its appearance.
class Page : public ViewController {
public:
    explicit Page(int index, std::vector<std::string>& log) : index(index), log_(log) {}
    void viewDidAppear(bool animated) override {
        ViewController::viewDidAppear(animated);
        log_.push_back("appear " + std::to_string(index));
    }
    int index;

private:
    // Refers to the list inside the Pages object that made this page, so that object must still
    // exist whenever the page appears.
    std::vector<std::string>& log_;
};

/// Five pages, made afresh whenever asked for.
class Pages : public PageViewControllerDataSource, public PageViewControllerDelegate {
public:
    static constexpr int count = 5;
    std::vector<std::string> log;

    std::shared_ptr<ViewController> make(int index) {
        // The null result is what marks both ends: the page before 0 asks for -1 and the page
        // after 4 asks for 5, and neither exists.
        if (index < 0 || index >= count) return nullptr;
        return std::make_shared<Page>(index, log);
    }
    std::shared_ptr<ViewController> pageViewControllerViewControllerBeforeViewController(
        PageViewController&, ViewController& page) override {
        // The cast relies on the pager holding only pages built by make, since nothing checks the
        // type at run time.
        return make(static_cast<Page&>(page).index - 1);
    }
    std::shared_ptr<ViewController> pageViewControllerViewControllerAfterViewController(PageViewController&,
                                                                                        ViewController& page) override {
        return make(static_cast<Page&>(page).index + 1);
    }
    void pageViewControllerDidFinishAnimatingPreviousViewControllersTransitionCompleted(
        PageViewController&, bool, const std::vector<std::shared_ptr<ViewController>>& previous,
        bool completed) override {
        // Logs the page that was left, not the one arrived at: turning from 0 to 1 gives "finished
        // from 0 completed", and a drag that falls back gives "finished from 0 back".
        log.push_back("finished from " + std::to_string(static_cast<Page&>(*previous.at(0)).index) +
                      (completed ? " completed" : " back"));
    }
};

class PagerTest : public ui_test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        window = std::make_shared<Window>(Rect{0, 0, 320, 480});
        pager = std::make_shared<PageViewController>();
        pager->setDataSource(pages);
        pager->setDelegate(pages);
        // The first page is set before the window is shown, so it appears along with the window
        // and a test starts with the single entry "appear 0".
        pager->setViewControllers({pages->make(0)}, PageViewControllerNavigationDirection::Forward, false);
        window->setRootViewController(pager);
        window->makeKeyAndVisible();
        window->layoutIfNeeded();
    }
    int shown() const { return static_cast<Page&>(*pager->viewControllers().at(0)).index; }
    // Swipes along a line centred in the 320 point window: dx of 200 runs from x 60 to 260 and
    // goes back a page, -200 runs the other way and goes forward. The second of time afterwards
    // lets the pages come to rest, so shown() can be read straight after.
    void swipeBy(double dx, double seconds = 0.3) {
        window->swipe({160 - dx / 2, 240}, {160 + dx / 2, 240}, seconds, 8);
        advance(1);
    }

    // Declared ahead of the window and the pager, so it is destroyed after them; the pages they
    // hold refer to its log.
    std::shared_ptr<Pages> pages = std::make_shared<Pages>();
    std::shared_ptr<Window> window;
    std::shared_ptr<PageViewController> pager;
};

TEST_F(PagerTest, SwipesTurnPagesBothWaysAndStopAtTheEnds) {
    EXPECT_EQ(pages->log, (std::vector<std::string>{"appear 0"}));
    pages->log.clear();

    swipeBy(200);  // backwards from the first page: nothing there
    EXPECT_EQ(shown(), 0);
    // A drag towards a missing page still reaches the delegate, as a turn that was not completed,
    // and page 0 does not appear a second time.
    EXPECT_EQ(pages->log, (std::vector<std::string>{"finished from 0 back"}));
    pages->log.clear();

    swipeBy(-200);
    EXPECT_EQ(shown(), 1);
    EXPECT_EQ(pages->log, (std::vector<std::string>{"appear 1", "finished from 0 completed"}));
    // Page 1 is loaded together with its neighbours 0 and 2.
    EXPECT_EQ(pager->loadedPages().size(), 3u);
    EXPECT_EQ(pager->view()->frame(), window->bounds());

    // Forward to page 2 and back again, which ends on page 1.
    swipeBy(-200);
    swipeBy(200);
    EXPECT_EQ(shown(), 1);

    swipeBy(-60, 2);  // a short slow drag springs back
    EXPECT_EQ(shown(), 1);

    // Three of the six swipes go from page 1 to page 4; the other three push against the end and
    // must change nothing. There two pages stay loaded, 3 and 4, and the child controllers must
    // match, so pages passed on the way are not left behind as children.
    for (int i = 0; i < 6; ++i) swipeBy(-200);
    EXPECT_EQ(shown(), 4);
    EXPECT_EQ(pager->loadedPages().size(), 2u);
    EXPECT_EQ(pager->childViewControllers().size(), 2u);
}

// Each flick turns one page, also one that starts while the pages still glide from the last:
// the page they glide to is shown, and its neighbour is there for the next flick.
TEST_F(PagerTest, EachFlickTurnsOnePageAlsoWhileThePagesStillGlide) {
    pages->log.clear();
    for (int i = 0; i < 3; ++i) {
        // The flick covers 160 points in 0.2 seconds, and the 0.15 seconds that follow are too
        // short for the glide to end. The second and third flicks therefore start on moving pages,
        // which the check on isDecelerating confirms.
        window->swipe({260, 240}, {100, 240}, 0.2, 8);
        advance(0.15);
        EXPECT_TRUE(pager->scrollView()->isDecelerating()) << "flick " << i << " must land while the pages glide";
    }
    advance(1);
    EXPECT_EQ(shown(), 3);
    EXPECT_EQ(pages->log,
              (std::vector<std::string>{"appear 1", "finished from 0 completed", "appear 2",
                                        "finished from 1 completed", "appear 3", "finished from 2 completed"}));
    // Page 3 has a neighbour on both sides, so there are three slots and an offset of one page
    // width is the middle one.
    EXPECT_EQ(pager->scrollView()->contentOffset().x, pager->scrollView()->bounds().width())
        << "the page shown rests in the middle slot";
}

TEST_F(PagerTest, SettingPagesSlidesInFromTheNamedSideWithoutTellingTheDelegate) {
    pages->log.clear();
    bool done = false;
    // The handler writes to a local by reference, so the slide has to finish inside this test.
    // Until it does, viewControllers still answers with the old page, which is why page 0 is
    // expected right after the call.
    pager->setViewControllers({pages->make(3)}, PageViewControllerNavigationDirection::Forward, true,
                              [&](bool finished) { done = finished; });
    EXPECT_EQ(shown(), 0);
    advance(0.1);
    const double midway = pager->scrollView()->contentOffset().x;
    EXPECT_GT(midway, 0);
    advance(1);
    EXPECT_TRUE(done);
    EXPECT_EQ(shown(), 3);
    // A turn made by code logs the appearance but no "finished" entry, unlike a turn made by a
    // swipe.
    EXPECT_EQ(pages->log, (std::vector<std::string>{"appear 3"}));

    pager->setViewControllers({pages->make(2)}, PageViewControllerNavigationDirection::Reverse, true);
    advance(1);
    EXPECT_EQ(shown(), 2);
    // Without animation the new page is in place when the call returns, so no time is advanced
    // before the checks.
    pager->setViewControllers({pages->make(4)}, PageViewControllerNavigationDirection::Forward, false);
    EXPECT_EQ(shown(), 4);
    EXPECT_EQ(pages->log.back(), "appear 4");
}

/// Pages that lay themselves out the way screens do: a titled page's view framed at (0, 0)
/// once it is shown. The page turned to must be the one on screen, its neighbours off it.
TEST_F(PagerTest, APageThatFramesItselfAtTheOriginStaysOnScreenAfterEveryTurn) {
    struct TitledPages : Pages {
        std::shared_ptr<ViewController> titled(int index) {
            auto page = make(index);
            // Past either end make gives null, which has to be passed on before the page's view is
            // touched.
            if (!page) return page;
            auto label = std::make_shared<Label>(Rect{20, 200, 280, 40});
            label->setText("Page " + std::to_string(index));
            page->view()->setBackgroundColor(Color::white());
            page->view()->addSubview(label);
            return page;
        }
        std::shared_ptr<ViewController> pageViewControllerViewControllerBeforeViewController(
            PageViewController&, ViewController& page) override {
            return titled(static_cast<Page&>(page).index - 1);
        }
        std::shared_ptr<ViewController> pageViewControllerViewControllerAfterViewController(
            PageViewController&, ViewController& page) override {
            return titled(static_cast<Page&>(page).index + 1);
        }
        void pageViewControllerDidFinishAnimatingPreviousViewControllersTransitionCompleted(
            PageViewController& pager, bool, const std::vector<std::shared_ptr<ViewController>>&, bool) override {
            // Moves the page just turned to back to the origin at the pager's full size, inside
            // the callback that ends the turn. If the pager relied on that view's own frame to
            // place it in a slot, the page would now lie in the wrong one.
            auto& shown = *pager.viewControllers().at(0)->view();
            shown.setFrame({0, 0, pager.view()->bounds().width(), pager.view()->bounds().height()});
        }
    };
    auto titled = std::make_shared<TitledPages>();
    pager->setDataSource(titled);
    pager->setDelegate(titled);
    pager->setViewControllers({titled->titled(0)}, PageViewControllerNavigationDirection::Forward, false);
    window->layoutIfNeeded();
    // The turns go both ways but stay between pages 1 and 3, so both neighbours always exist: 0
    // and 2 around page 1, 2 and 4 around page 3.
    for (int expected : {1, 2, 3, 2, 1}) {
        swipeBy(expected > shown() ? -200 : 200);
        ASSERT_EQ(shown(), expected);
        EXPECT_NE(window->findViewWithText("Page " + std::to_string(expected)), nullptr)
            << "after turning to " << expected;
        for (int neighbour : {expected - 1, expected + 1}) {
            EXPECT_EQ(window->findViewWithText("Page " + std::to_string(neighbour)), nullptr);
            // The search by text must miss the neighbour while the dump still lists it as outside
            // the window. Together they prove that the page is loaded but off screen, rather than
            // absent.
            const std::string line = "\"Page " + std::to_string(neighbour) + "\" (outside-window)";
            EXPECT_NE(window->dumpText().find(line), std::string::npos) << window->dumpText();
        }
    }
}

// A screen holding a pager, presented over the root the way a tutorial is: its first page
// appears, and turning pages makes each new one appear.
TEST_F(PagerTest, APresentedScreenPassesAppearanceOnToItsPages) {
    struct Holder : ViewController {
        std::shared_ptr<PageViewController> inner = std::make_shared<PageViewController>();
        void viewDidLoad() override {
            ViewController::viewDidLoad();
            // The pager becomes a child before its view is added and is told of its new parent
            // last. The appearance checks below depend on this link between the two controllers.
            addChildViewController(inner);
            inner->view()->setFrame(view()->bounds());
            view()->addSubview(inner->view());
            inner->didMoveToParentViewController(this);
        }
    };
    auto presentedPages = std::make_shared<Pages>();
    auto holder = std::make_shared<Holder>();
    holder->inner->setDataSource(presentedPages);
    // The page is set while the holder is not yet on screen, so nothing may be logged until the
    // presentation brings it in.
    holder->inner->setViewControllers({presentedPages->make(0)}, PageViewControllerNavigationDirection::Forward, false);
    pager->presentViewController(holder, true);
    advance(1);
    EXPECT_EQ(presentedPages->log, (std::vector<std::string>{"appear 0"}));
    holder->inner->setViewControllers({presentedPages->make(1)}, PageViewControllerNavigationDirection::Forward, true);
    advance(1);
    EXPECT_EQ(presentedPages->log, (std::vector<std::string>{"appear 0", "appear 1"}));

    // A page turned while the screen still slides in (a flick as it arrives) appears with the
    // screen, and the page it replaced leaves rather than waiting to appear.
    pager->dismissViewController(false);
    advance(1);
    presentedPages->log.clear();
    auto again = std::make_shared<Holder>();
    // Kept in a variable so that its state can still be read after the pager has replaced it.
    auto first = presentedPages->make(0);
    again->inner->setDataSource(presentedPages);
    again->inner->setViewControllers({first}, PageViewControllerNavigationDirection::Forward, false);
    pager->presentViewController(again, true);
    // No time has passed since the animated presentation began, so the holder is still on its way
    // in. The page is swapped in that state, and the test would prove nothing if the holder had
    // already appeared.
    ASSERT_TRUE(again->isAppearing());
    again->inner->setViewControllers({presentedPages->make(1)}, PageViewControllerNavigationDirection::Forward, false);
    advance(1);
    EXPECT_EQ(presentedPages->log, (std::vector<std::string>{"appear 1"}));
    EXPECT_TRUE(again->inner->viewControllers().at(0)->isAppeared());
    EXPECT_FALSE(first->isAppeared() || first->isAppearing());
}

class ControlsTest : public ui_test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        window = std::make_shared<Window>(Rect{0, 0, 320, 480});
        window->makeKeyAndVisible();
    }
    // Hands back the control it was given, with its own type, so a test can create, add and name
    // it in one statement.
    template <class C>
    std::shared_ptr<C> place(std::shared_ptr<C> control) {
        window->addSubview(control);
        return control;
    }
    std::shared_ptr<Window> window;
};

TEST_F(ControlsTest, SliderFollowsTheThumbAndReportsChangesAndRelease) {
    auto slider = place(std::make_shared<Slider>(Rect{20, 100, 228, 44}));
    slider->setMinimumValue(11);
    slider->setMaximumValue(19);
    // A value above the maximum is clamped, here from 25 to 19. The value then goes back to 11 to
    // put the thumb at the left end before its position is measured.
    slider->setValue(25);
    EXPECT_EQ(slider->value(), 19);
    slider->setValue(11);
    std::vector<double> changes;
    int released = 0;
    slider->addTarget([&](Control& c) { changes.push_back(static_cast<Slider&>(c).value()); },
                      ControlEventValueChanged);
    // Listens for both kinds of release, so the count rises whether the finger lifts on the
    // control or off it.
    slider->addTarget([&](Control&) { ++released; }, ControlEventTouchUpInside | ControlEventTouchUpOutside);

    // The thumb starts at the left end; drag it half the travel (200 points) right.
    const Point thumb = slider->convertRectTo(slider->thumbRect(), nullptr).center();
    window->swipe(thumb, {thumb.x + 100, thumb.y}, 0.2, 4);
    EXPECT_EQ(changes.size(), 4u);
    // The range from 11 to 19 spans 8, so 100 of the 200 points of travel add 4 and give 15. The
    // swipe's four steps give one change apiece.
    EXPECT_DOUBLE_EQ(slider->value(), 15);
    EXPECT_EQ(released, 1);

    // Far past the end, and off the control: clamped, released outside.
    window->swipe({thumb.x + 100, thumb.y}, {thumb.x + 400, thumb.y + 100}, 0.2, 4);
    EXPECT_EQ(slider->value(), 19);
    EXPECT_EQ(released, 2);

    // Not continuous: one change on release. A touch away from the thumb moves nothing.
    changes.clear();
    slider->setContinuous(false);
    const Point end = slider->convertRectTo(slider->thumbRect(), nullptr).center();
    window->swipe(end, {end.x - 50, end.y}, 0.2, 4);
    // Moving 50 of 200 points left takes 2 off 19, and the four steps now give a single change.
    EXPECT_EQ(changes, (std::vector<double>{17}));
    // At 17 the thumb is centred near x 184, so a touch starting at x 30 misses it and dragging on
    // must not move the value.
    window->swipe({30, 122}, {120, 122}, 0.2, 4);
    EXPECT_EQ(slider->value(), 17);
}

TEST_F(ControlsTest, SwitchSegmentsPageDotsAndPickerAnswerTaps) {
    auto toggle = place(std::make_shared<Switch>(Rect{10, 10, 100, 100}));
    // The switch keeps its own size whatever frame it is given, here 100 by 100.
    EXPECT_EQ(toggle->frame().size, Switch::kSize);
    int flips = 0;
    toggle->addTarget([&](Control&) { ++flips; }, ControlEventValueChanged);
    window->tapView(toggle.get());
    EXPECT_TRUE(toggle->isOn());
    // Setting the state from code sends no event, so the count stays at the one flip made by the
    // tap.
    toggle->setOn(false);
    EXPECT_EQ(flips, 1);

    auto segments =
        place(std::make_shared<SegmentedControl>(std::vector<std::string>{"Miles", "Km"}, Rect{10, 60, 200, 30}));
    int segmentChanges = 0;
    segments->addTarget([&](Control&) { ++segmentChanges; }, ControlEventValueChanged);
    // Two segments share 200 points from x 10, so x 160 is the middle of the second. The repeated
    // tap hits a segment that is already selected and must not report a change.
    window->tapAt({160, 75});
    window->tapAt({160, 75});
    EXPECT_EQ(segments->selectedSegmentIndex(), 1);
    EXPECT_EQ(segmentChanges, 1);
    // An index outside the two segments clears the selection instead of being clamped to the last
    // one.
    segments->setSelectedSegmentIndex(7);
    EXPECT_EQ(segments->selectedSegmentIndex(), SegmentedControl::noSegment);

    auto dots = place(std::make_shared<PageControl>(Rect{0, 100, 320, 37}));
    dots->setNumberOfPages(3);
    // A tap on the right steps forward by one and stops at the last page: 0, 1, 2 and 2 again. A
    // tap on the left steps back to 1, and cutting the count to one page pulls the current page
    // down to 0.
    window->tapAt({300, 118});
    window->tapAt({300, 118});
    window->tapAt({300, 118});
    EXPECT_EQ(dots->currentPage(), 2);
    window->tapAt({10, 118});
    EXPECT_EQ(dots->currentPage(), 1);
    dots->setNumberOfPages(1);
    EXPECT_EQ(dots->currentPage(), 0);

    struct Categories : PickerViewDataSource, PickerViewDelegate {
        std::vector<std::string> names{"Bug", "Idea", "Praise", "Other"};
        // Starts at -1 so that a delegate that was never called can be told from one called with
        // row 0.
        int picked = -1;
        int numberOfComponentsInPickerView(PickerView&) override { return 1; }
        int pickerViewNumberOfRowsInComponent(PickerView&, int) override { return static_cast<int>(names.size()); }
        std::optional<std::string> pickerViewTitleForRowForComponent(PickerView&, int row, int) override {
            return names[static_cast<std::size_t>(row)];
        }
        void pickerViewDidSelectRowInComponent(PickerView&, int row, int) override { picked = row; }
    };
    auto categories = std::make_shared<Categories>();
    auto picker = place(std::make_shared<PickerView>(Rect{0, 150, 320, 130}));
    picker->setDataSource(categories);
    picker->setDelegate(categories);
    window->layoutIfNeeded();
    EXPECT_EQ(picker->selectedRowInComponent(0), 0);
    // The finger moves 64 points for two rows, so a row is 32 points high and row 2, "Praise",
    // ends up selected.
    window->swipe({160, 260}, {160, 196}, 0.3, 6);  // two rows up
    EXPECT_EQ(categories->picked, 2);
    EXPECT_EQ(picker->dumpText(), "Praise");
    // Row 9 is clamped to the last of the four, row 3. The delegate is not told of a selection
    // made by code, so picked still holds 2.
    picker->selectRow(9, 0, false);
    EXPECT_EQ(picker->selectedRowInComponent(0), 3);
    EXPECT_EQ(categories->picked, 2);
}

TEST_F(ControlsTest, TextInputsTakeTheKeyboardByTapAndGiveItUp) {
    struct Search : TextFieldDelegate {
        std::vector<std::string> log;
        // Gives up the keyboard itself and answers false, so the hidden keyboard checked later
        // comes from this call.
        bool textFieldShouldReturn(TextField& f) override {
            log.push_back("return " + f.text());
            f.resignFirstResponder();
            return false;
        }
        // Answering true lets the field empty itself after the button is tapped; the field stays
        // first responder, as the typing of "storm" shows.
        bool textFieldShouldClear(TextField&) override {
            log.push_back("clear");
            return true;
        }
    };
    auto search = std::make_shared<Search>();
    auto field = place(std::make_shared<TextField>(Rect{10, 20, 300, 30}));
    field->setDelegate(search);
    field->setClearButtonMode(TextFieldViewMode::WhileEditing);
    field->setReturnKeyType(ReturnKeyType::Search);
    auto icon = std::make_shared<View>(Rect{0, 0, 14, 12});
    field->setLeftView(icon);
    field->setLeftViewMode(TextFieldViewMode::Always);
    auto notes = place(std::make_shared<TextView>(Rect{10, 60, 300, 150}));

    // Each notice carries the keyboard's height, so a screen can move its content above it.
    std::vector<std::string> shows;
    auto& center = platform::NotificationCenter::defaultCenter();
    auto showToken =
        platform::observeNotification(center, KeyboardWillShowNotification, &Keyboard::shared(),
                                      [&](double height) { shows.push_back("show " + std::to_string(int(height))); });
    auto hideToken =
        platform::observeNotification(center, KeyboardWillHideNotification, &Keyboard::shared(),
                                      [&](double height) { shows.push_back("hide " + std::to_string(int(height))); });

    window->tapView(field.get());
    ASSERT_TRUE(field->isFirstResponder());
    Keyboard::shared().typeText("weather");
    Keyboard::shared().deleteBackward();
    EXPECT_EQ(field->text(), "weathe");
    window->layoutIfNeeded();
    EXPECT_FALSE(icon->isHidden());
    EXPECT_TRUE(field->isClearButtonShown());

    // The button's rectangle is in the field's coordinates, while tapAt takes a point in the
    // window, hence the conversion.
    window->tapAt(field->convertRectTo(field->clearButtonRect(), nullptr).center());
    EXPECT_EQ(field->text(), "");
    Keyboard::shared().typeText("storm");
    Keyboard::shared().pressReturn();
    EXPECT_EQ(search->log, (std::vector<std::string>{"clear", "return storm"}));
    EXPECT_FALSE(Keyboard::shared().isVisible());

    // Moving from one input to another hands the keyboard over; a dismiss takes it away.
    window->tapView(field.get());
    window->tapView(notes.get());
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_TRUE(notes->isFirstResponder());
    Keyboard::shared().typeText("Line");
    // In the text view the return key adds a line break and keeps the keyboard, where the field's
    // delegate closed it.
    Keyboard::shared().pressReturn();
    Keyboard::shared().typeText("two");
    EXPECT_EQ(notes->text(), "Line\ntwo");
    EXPECT_TRUE(Keyboard::shared().dismiss());
    EXPECT_FALSE(notes->isFirstResponder());
    // Three pairs: the field is tapped and return closes the keyboard; the field is tapped again
    // and the move to the notes hides it; the notes show it and dismiss hides it. A handover
    // between inputs thus sends a hide followed by a show.
    EXPECT_EQ(shows,
              (std::vector<std::string>{"show 216", "hide 216", "show 216", "hide 216", "show 216", "hide 216"}));
}

}  // namespace
