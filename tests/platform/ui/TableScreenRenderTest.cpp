/*
 * Renders whole table screens and compares the pixels with stored golden images, backed by a few
 * direct checks on view state. A small in-memory source feeds the tables: a test fills its
 * sections first, and the table then pulls counts, titles and cells from it during layout. The
 * largest test nests such tables in a side panel and in a feed screen with a pager and a refresh
 * control, starts the animations, and lets time run on before it looks at the result.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "UiTest.hpp"
#include "platform/ui/Color.hpp"
#include "platform/ui/Font.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/PageControl.hpp"
#include "platform/ui/PageViewController.hpp"
#include "platform/ui/RefreshControl.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/SidePanelController.hpp"
#include "platform/ui/Switch.hpp"
#include "platform/ui/TableView.hpp"
#include "platform/ui/TableViewCell.hpp"
#include "platform/ui/Window.hpp"
#include "support/Golden.hpp"

using namespace platform::ui;

namespace {

/// Sections of (title, detail) rows; the first row of each section gets a switch.
class Settings : public TableViewDataSource, public TableViewDelegate {
public:
    struct Section {
        std::string header;
        std::vector<std::pair<std::string, std::string>> rows;
        std::optional<std::string> footer;
    };
    std::vector<Section> sections;
    // When false, first rows get the disclosure arrow like the others.
    bool switches = true;
    /// The colour the delegate gives each section title as it is shown, if any.
    std::optional<Color> headerTitleColor;

    int numberOfSectionsInTableView(TableView&) override { return static_cast<int>(sections.size()); }
    int tableViewNumberOfRowsInSection(TableView&, int s) override {
        return static_cast<int>(sections[static_cast<std::size_t>(s)].rows.size());
    }
    std::optional<std::string> tableViewTitleForHeaderInSection(TableView&, int s) override {
        const auto& header = sections[static_cast<std::size_t>(s)].header;
        // An empty header string means no title at all, which the table is told with nullopt
        // rather than with empty text.
        return header.empty() ? std::nullopt : std::optional<std::string>(header);
    }
    std::optional<std::string> tableViewTitleForFooterInSection(TableView&, int s) override {
        return sections[static_cast<std::size_t>(s)].footer;
    }
    void tableViewWillDisplayHeaderViewForSection(TableView&, View& header, int) override {
        // The header arrives as a plain View, so the cast picks out the standard kind that has a
        // text label. Another kind of view, or an unset colour, is left as it is.
        if (auto* titled = dynamic_cast<TableViewHeaderFooterView*>(&header); titled && headerTitleColor)
            titled->textLabel()->setTextColor(*headerTitleColor);
    }
    std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView& table, const IndexPath& p) override {
        // The cell may have shown another row before, so the texts and the accessory are set again
        // on every call.
        auto cell = table.dequeueReusableCellWithIdentifierForIndexPath("Value", p);
        const auto& [title, detail] =
            sections[static_cast<std::size_t>(p.section)].rows[static_cast<std::size_t>(p.row)];
        cell->textLabel()->setText(title);
        // Not every cell style has a detail label, hence the null check.
        if (auto label = cell->detailTextLabel()) label->setText(detail);
        if (switches && p.row == 0) {
            auto toggle = std::make_shared<Switch>();
            // Only section 0 shows its switch on, so the grouped golden image covers both
            // positions.
            toggle->setOn(p.section == 0);
            cell->setAccessoryView(toggle);
        } else {
            // Clears a switch left by an earlier use of the cell; otherwise a recycled first-row
            // cell would keep it in place of the arrow.
            cell->setAccessoryView(nullptr);
            cell->setAccessoryType(TableViewCellAccessoryType::DisclosureIndicator);
        }
        return cell;
    }
};

std::shared_ptr<TableView> makeTable(Rect frame, TableViewStyle style, const std::shared_ptr<Settings>& rows) {
    auto table = std::make_shared<TableView>(frame, style);
    // The identifier must match the one the data source dequeues with, and the factory has to be
    // registered before the first layout asks for cells.
    table->registerCellFactory("Value",
                               [] { return std::make_shared<TableViewCell>(TableViewCellStyle::Value1, "Value"); });
    table->setDataSource(rows);
    table->setDelegate(rows);
    table->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    return table;
}

class TableScreenRenderTest : public ui_test::UiTest {};

TEST_F(TableScreenRenderTest, GroupedTableMatchesItsGolden) {
    auto rows = std::make_shared<Settings>();
    rows->sections = {
        {"Alerts", {{"Breaking news", ""}, {"School closings", "On"}, {"Weather", "Severe only"}}, std::nullopt},
        {"Playlist", {{"Play videos", ""}, {"Font size", "15 pt"}}, std::string("Changes apply to new articles.")},
    };
    auto table = makeTable({0, 0, 320, 420}, TableViewStyle::Grouped, rows);
    // Layout makes the cells, so it runs before the picture is taken.
    table->layoutIfNeeded();
    EXPECT_TRUE(testing_support::matchesGolden(*table->snapshot(2), "ui/grouped_table"));
}

// A screen with a dark look recolours the standard section titles as they are shown; laying
// the header out again must not bring back the light look's grey.
TEST_F(TableScreenRenderTest, ASectionTitleKeepsTheColourItsDelegateGives) {
    auto rows = std::make_shared<Settings>();
    rows->sections = {{"Alerts", {{"Breaking news", ""}}, std::nullopt}};
    rows->headerTitleColor = Color::rgb255(153, 153, 153);
    auto table = makeTable({0, 0, 320, 200}, TableViewStyle::Grouped, rows);
    table->layoutIfNeeded();
    // The header exists only after the first layout, and by then the delegate has had its chance
    // to colour it.
    auto header = std::dynamic_pointer_cast<TableViewHeaderFooterView>(table->headerViewForSection(0));
    ASSERT_TRUE(header);
    // Without marking the header dirty, layoutIfNeeded would have nothing to do and the second
    // layout would not be tested.
    header->setNeedsLayout();
    header->layoutIfNeeded();
    EXPECT_EQ(header->textLabel()->textColor(), *rows->headerTitleColor);
    // The source says "Alerts"; the grouped style shows it in capitals, and the text must still be
    // so after the second layout.
    EXPECT_EQ(header->textLabel()->text(), "ALERTS");
}

/// A centre screen: a feed table with a refresh control above a page controller with dots.
class FeedScreen : public ViewController, public PageViewControllerDataSource {
public:
    // The rows exist from construction, but table, pager and dots stay null until viewDidLoad has
    // run.
    std::shared_ptr<Settings> rows = std::make_shared<Settings>();
    std::shared_ptr<TableView> table;
    std::shared_ptr<PageViewController> pager;
    std::shared_ptr<PageControl> dots;

    void viewDidLoad() override {
        ViewController::viewDidLoad();
        setTitle("News");
        const Rect b = view()->bounds();
        pager = std::make_shared<PageViewController>();
        // shared_from_this needs a shared_ptr that already owns this screen, so the view must not
        // be loaded from a constructor. It returns a base type, hence the cast.
        pager->setDataSource(std::static_pointer_cast<FeedScreen>(shared_from_this()));
        pager->setViewControllers({slide(0)}, PageViewControllerNavigationDirection::Forward, false);
        // Containment goes in order: adopt the child, add its view, then tell it that the move is
        // done.
        addChildViewController(pager);
        pager->view()->setFrame({0, 64, b.width(), 180});
        view()->addSubview(pager->view());
        pager->didMoveToParentViewController(this);
        // The dots cover the bottom 30 points of the pager, from 214 to 244. They are added after
        // the pager's view so that they draw on top of it.
        dots = std::make_shared<PageControl>(Rect{0, 64 + 180 - 30, b.width(), 30});
        // Must agree with the range slide() accepts, 0 to 3.
        dots->setNumberOfPages(4);
        view()->addSubview(dots);

        rows->switches = false;
        rows->sections = {{"",
                           {{"City council passes budget", ""},
                            {"Storm watch tonight", ""},
                            {"High school football scores", ""},
                            {"Traffic on the bridge", ""},
                            {"Weekend weather", ""},
                            {"Community calendar", ""}},
                           std::nullopt}};
        // Starts where the pager ends, 64 + 180 = 244, and takes the height that is left.
        table = makeTable({0, 244, b.width(), b.height() - 244}, TableViewStyle::Plain, rows);
        auto refresh = std::make_shared<RefreshControl>();
        table->setRefreshControl(refresh);
        view()->addSubview(table);
        // Begins refreshing once the control belongs to the table and the table is in the view
        // tree; the test later expects the table to be held open by the control's height.
        refresh->beginRefreshing();
    }
    // Builds a new page on each call and returns null outside 0 to 3, which is how the neighbour
    // lookups below report that there is no further page. The colour shifts with the index, so
    // page 1 is (90, 90, 130) and pages can be told apart in the image.
    std::shared_ptr<ViewController> slide(int index) {
        if (index < 0 || index > 3) return nullptr;
        auto page = std::make_shared<ViewController>();
        page->view()->setBackgroundColor(Color::rgb255(40 + 50 * index, 90, 160 - 30 * index));
        auto label = std::make_shared<Label>(Rect{16, 60, 300, 40});
        label->setText("Top story " + std::to_string(index + 1));
        label->setTextColor(Color::white());
        label->setFont(Font::boldSystemFont(22));
        page->view()->addSubview(label);
        // The title carries the index as text. The lookups below read it back with std::stoi,
        // which throws if a page has a title that is not a number.
        page->setTitle(std::to_string(index));
        return page;
    }
    std::shared_ptr<ViewController> pageViewControllerViewControllerBeforeViewController(PageViewController&,
                                                                                         ViewController& p) override {
        // For page 0 this asks for slide(-1) and so returns null.
        return slide(std::stoi(p.title()) - 1);
    }
    std::shared_ptr<ViewController> pageViewControllerViewControllerAfterViewController(PageViewController&,
                                                                                        ViewController& p) override {
        return slide(std::stoi(p.title()) + 1);
    }
};

TEST_F(TableScreenRenderTest, SidePanelWithRefreshingTableAndPagerRendersToPng) {
    // Set before the window is made, since the window takes its size from the screen.
    Screen::main().setBounds({0, 0, 320, 568});
    auto window = std::make_shared<Window>(Screen::main().bounds());
    auto panels = std::make_shared<SidePanelController>();
    panels->setLeftFixedWidth(160);

    auto menuRows = std::make_shared<Settings>();
    menuRows->switches = false;
    menuRows->sections = {{"", {{"My News", ""}, {"Weather", ""}, {"Traffic", ""}, {"Playlist", ""}}, std::nullopt}};
    auto menu = std::make_shared<ViewController>();
    menu->view()->setBackgroundColor(*Color::fromHex("555555"));
    // Sized to the menu's own view; the panel then narrows it to the panel's width.
    auto menuTable = makeTable({0, 20, 320, 548}, TableViewStyle::Plain, menuRows);
    menuTable->setBackgroundColor(Color::clear());
    menu->view()->addSubview(menuTable);
    panels->setLeftPanel(menu);

    auto feed = std::make_shared<FeedScreen>();
    panels->setCenterPanel(std::make_shared<NavigationController>(feed));
    window->setRootViewController(panels);
    window->makeKeyAndVisible();
    // Showing the window and laying it out comes first because the next lines use the feed's pager
    // and dots, which viewDidLoad creates.
    window->layoutIfNeeded();
    feed->pager->setViewControllers({feed->slide(1)}, PageViewControllerNavigationDirection::Forward, true);
    // The dots are not wired to the pager here, so the test moves them itself to match page 1.
    feed->dots->setCurrentPage(1);
    panels->showLeftPanelAnimated(true);
    // Lets the page change and the panel's slide finish, so that the picture shows a settled
    // state.
    advance(1);

    EXPECT_EQ(panels->state(), SidePanelController::State::LeftVisible);
    EXPECT_TRUE(feed->table->refreshControl()->isRefreshing());
    // A negative offset means the content is pushed down, leaving room for the spinner above the
    // first row.
    EXPECT_EQ(feed->table->contentOffset().y, -RefreshControl::kHeight);
    EXPECT_NE(window->findViewWithText("Top story 2"), nullptr);
    EXPECT_NE(window->findViewWithText("Traffic"), nullptr);
    const auto png = std::filesystem::path(testing::TempDir()) / "side_panel_table_pager.png";
    ASSERT_TRUE(window->writePng(png));
    EXPECT_TRUE(testing_support::matchesGolden(*window->renderImage(), "ui/side_panel_table_pager"));
}

}  // namespace
