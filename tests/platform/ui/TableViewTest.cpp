/*
 * Drives a live table in a window through scrolling, batch updates, taps, swipes, editing and pull
 * to refresh. The fixture gives each test a new window, an empty row source and a table 300 points
 * high. A test fills the source, forces a layout so that cells exist, sends touches in window
 * coordinates and runs the clock on until animations settle. It then compares three things that
 * must agree: the source's texts, the cells on screen and the recorded calls.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "UiTest.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Geometry.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/RefreshControl.hpp"
#include "platform/ui/TableView.hpp"
#include "platform/ui/TableViewCell.hpp"
#include "platform/ui/Window.hpp"

using namespace platform::ui;

namespace {

/// Rows are texts in sections; every call the table makes is written to `calls`.
class Rows : public TableViewDataSource,
             public TableViewEditingDataSource,
             public TableViewReorderingDataSource,
             public TableViewDelegate {
public:
    std::vector<std::vector<std::string>> sections;
    // Grows for the whole test and is not cleared, so checks on it cover everything since the
    // table was set up.
    std::vector<std::string> calls;
    int selections = 0;

    int numberOfSectionsInTableView(TableView&) override {
        calls.push_back("sections");
        return static_cast<int>(sections.size());
    }
    int tableViewNumberOfRowsInSection(TableView&, int section) override {
        calls.push_back("rows " + std::to_string(section));
        return static_cast<int>(sections[static_cast<std::size_t>(section)].size());
    }
    std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView& table, const IndexPath& path) override {
        calls.push_back("cell " + path.description());
        auto cell = table.dequeueReusableCellWithIdentifierForIndexPath("Row", path);
        cell->textLabel()->setText(at(path));
        return cell;
    }
    double tableViewHeightForRowAtIndexPath(TableView&, const IndexPath& path) override {
        calls.push_back("height " + path.description());
        // Many numbers below rest on this height: a 300 point table shows six whole rows, and row
        // n starts at 50 * n within the first section.
        return 50;
    }
    void tableViewWillDisplayCellForRowAtIndexPath(TableView&, TableViewCell&, const IndexPath& path) override {
        calls.push_back("display " + path.description());
    }
    void tableViewDidSelectRowAtIndexPath(TableView&, const IndexPath& path) override {
        calls.push_back("select " + path.description());
        ++selections;
    }
    void tableViewCommitEditingStyleForRowAtIndexPath(TableView& table, TableViewCellEditingStyle style,
                                                      const IndexPath& path) override {
        // Other editing styles are ignored and leave both the rows and the table untouched.
        if (style != TableViewCellEditingStyle::Delete) return;
        auto& rows = sections[static_cast<std::size_t>(path.section)];
        // The text goes first and the table is told second. The table compares its claimed edits
        // with the counts it asks for, so the source must already hold the new state.
        rows.erase(rows.begin() + path.row);
        table.deleteRowsAtIndexPaths({path}, TableViewRowAnimation::Fade);
    }
    void tableViewMoveRowAtIndexPathToIndexPath(TableView&, const IndexPath& from, const IndexPath& to) override {
        auto& source = sections[static_cast<std::size_t>(from.section)];
        // A copy, because the erase below destroys the original string. Source and target may also
        // be the same section.
        std::string moved = source[static_cast<std::size_t>(from.row)];
        source.erase(source.begin() + from.row);
        auto& target = sections[static_cast<std::size_t>(to.section)];
        // The target row counts after the removal. Moving row 0 to 3 in 0 1 2 3 4 first leaves 1 2
        // 3 4 and then gives 1 2 3 0 4. Unlike a deletion, no call goes back to the table.
        target.insert(target.begin() + to.row, moved);
    }

    const std::string& at(const IndexPath& p) const {
        return sections[static_cast<std::size_t>(p.section)][static_cast<std::size_t>(p.row)];
    }
    std::vector<std::string> callsStartingWith(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& c : calls)
            if (c.rfind(prefix, 0) == 0) out.push_back(c);
        return out;
    }
};

std::vector<std::string> numbered(int count, const std::string& prefix = "Row ") {
    std::vector<std::string> rows;
    for (int i = 0; i < count; ++i) rows.push_back(prefix + std::to_string(i));
    return rows;
}

/// The same rows through a source that takes neither deletions nor moves.
class ReadOnlyRows : public TableViewDataSource {
public:
    explicit ReadOnlyRows(std::shared_ptr<Rows> rows) : rows_(std::move(rows)) {}
    int numberOfSectionsInTableView(TableView& table) override { return rows_->numberOfSectionsInTableView(table); }
    int tableViewNumberOfRowsInSection(TableView& table, int section) override {
        return rows_->tableViewNumberOfRowsInSection(table, section);
    }
    std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView& table, const IndexPath& path) override {
        return rows_->tableViewCellForRowAtIndexPath(table, path);
    }

private:
    std::shared_ptr<Rows> rows_;
};

class TableViewTest : public ui_test::UiTest {
protected:
    void SetUp() override {
        // The base fixture goes first; the window and the rows must then exist before makeTable,
        // which uses both.
        UiTest::SetUp();
        window = std::make_shared<Window>(Rect{0, 0, 320, 480});
        window->makeKeyAndVisible();
        rows = std::make_shared<Rows>();
        makeTable(TableViewStyle::Plain);
    }
    void makeTable(TableViewStyle style) {
        // On the call from SetUp there is no table yet; a later call takes the old one out of the
        // window before replacing it.
        if (table) table->removeFromSuperview();
        table = std::make_shared<TableView>(Rect{0, 0, 320, 300}, style);
        table->registerCellFactory("Row",
                                   [] { return std::make_shared<TableViewCell>(TableViewCellStyle::Default, "Row"); });
        table->setDataSource(rows);
        table->setDelegate(rows);
        window->addSubview(table);
    }
    /// Texts of the rows on screen, top to bottom.
    std::vector<std::string> shownTexts() const {
        auto cells = table->visibleCells();
        // Sorts its own copy by position, so the result does not depend on the order in which the
        // table lists its cells.
        std::sort(cells.begin(), cells.end(), [](auto& a, auto& b) { return a->frame().y() < b->frame().y(); });
        std::vector<std::string> texts;
        for (auto& cell : cells) texts.push_back(cell->textLabel()->text());
        return texts;
    }
    /// A table point in window coordinates.
    Point inWindow(Point p) const { return table->convertPointTo(p, nullptr); }

    std::shared_ptr<Window> window;
    std::shared_ptr<Rows> rows;
    std::shared_ptr<TableView> table;
};

TEST_F(TableViewTest, AsksCountsAndHeightsBeforeCellsAndMakesOnlyVisibleRows) {
    rows->sections = {numbered(20)};
    table->layoutIfNeeded();

    // Counts first, then every row's height, then cells for the rows on screen only.
    ASSERT_GE(rows->calls.size(), 3u);
    EXPECT_EQ(rows->calls[0], "sections");
    EXPECT_EQ(rows->calls[1], "rows 0");
    EXPECT_EQ(rows->calls[2], "height [0, 0]");
    const auto firstCell = std::find(rows->calls.begin(), rows->calls.end(), "cell [0, 0]");
    const auto lastHeight = std::find(rows->calls.begin(), rows->calls.end(), "height [0, 19]");
    // Compares places in the call list. A height that was never asked for would give end(), which
    // is not before any cell call, so the check would fail.
    EXPECT_LT(lastHeight, firstCell);
    EXPECT_EQ(rows->callsStartingWith("cell").size(), 6u);  // 300 / 50
    // Each cell is asked for and then announced before the next.
    EXPECT_EQ(*(firstCell + 1), "display [0, 0]");
    EXPECT_EQ(shownTexts(), (std::vector<std::string>{"Row 0", "Row 1", "Row 2", "Row 3", "Row 4", "Row 5"}));
}

TEST_F(TableViewTest, ScrollingReusesCellsThatLeftTheScreen) {
    rows->sections = {numbered(1000)};
    table->layoutIfNeeded();
    std::set<const TableViewCell*> seen;
    // Steps of 37 do not line up with rows of 50, so most stops cut through rows at both edges.
    // The last offset, 399 * 37 = 14763, is still far from the end of the 50000 point content.
    for (int step = 0; step < 400; ++step) {
        table->setContentOffset({0, step * 37.0});
        for (auto& cell : table->visibleCells()) seen.insert(cell.get());
    }
    // Six rows fill the screen, a seventh peeks in while scrolling by a part of a row.
    EXPECT_LE(table->createdCellCount(), 8);
    // Counts distinct cell objects by address; equality means that every cell created was also
    // seen on screen.
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(table->createdCellCount()));
    // 14763 / 50 is 295 in whole numbers, so "Row 295" is at the top.
    EXPECT_EQ(shownTexts().front(), "Row " + std::to_string(399 * 37 / 50));

    // A reused cell comes back clean.
    auto cell = table->cellForRowAtIndexPath(*table->indexPathForRowAtPoint({10, 399 * 37.0 + 1}));
    table->selectRowAtIndexPath(*table->indexPathForCell(cell.get()), false, TableViewScrollPosition::None);
    EXPECT_TRUE(cell->isSelected());
    // Both jumps take the selected row off screen. At offset 1000 rows 20 to 25 show, and a
    // recycled cell must not bring the old selection along.
    table->setContentOffset({0, 0});
    table->setContentOffset({0, 1000});
    for (auto& shown : table->visibleCells()) EXPECT_FALSE(shown->isSelected());
}

TEST_F(TableViewTest, BatchUpdatesMoveCellsWithTheirRowsAndRefuseCountsThatDoNotAddUp) {
    rows->sections = {numbered(5), numbered(3, "B")};
    table->layoutIfNeeded();
    // Kept to check later that the same cell objects follow their rows rather than being made
    // anew.
    auto row1 = table->cellForRowAtIndexPath({0, 1});
    auto row3 = table->cellForRowAtIndexPath({0, 3});

    // Delete row 0, insert a new row at 2 and move B0 to the end of section 0.
    rows->sections[0].erase(rows->sections[0].begin());
    rows->sections[0].insert(rows->sections[0].begin() + 2, "New");
    rows->sections[0].push_back("B0");
    rows->sections[1].erase(rows->sections[1].begin());
    table->beginUpdates();
    table->deleteRowsAtIndexPaths({{0, 0}}, TableViewRowAnimation::Fade);
    table->insertRowsAtIndexPaths({{0, 2}}, TableViewRowAnimation::Fade);
    // The source path uses the old numbering and the target the new one: B0 was (1, 0) and ends as
    // row 5.
    table->moveRowAtIndexPathToIndexPath({1, 0}, {0, 5});
    EXPECT_TRUE(table->endUpdates());
    advance(1);

    EXPECT_EQ(table->numberOfRowsInSection(0), 6);
    EXPECT_EQ(table->numberOfRowsInSection(1), 2);
    // Compares pointers, not texts. Row 1 moves up to index 0, while Row 3 stays at index 3
    // because one row above it went and one came.
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 0}), row1);
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 3}), row3);
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 2})->textLabel()->text(), "New");
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 3}), (Rect{0, 150, 320, 50}));
    EXPECT_EQ(shownTexts(), (std::vector<std::string>{"Row 1", "Row 2", "New", "Row 3", "Row 4", "B0"}));

    // The data source grew by two but the update claims one: refused, nothing changes.
    rows->sections[0].push_back("x");
    rows->sections[0].push_back("y");
    // Has to exist before the refused call in order to catch its message.
    platform::LogCapture log;
    // The table knows 6 rows and the update adds 1, but the source now reports 8, not 7.
    EXPECT_FALSE(table->insertRowsAtIndexPaths({{0, 6}}, TableViewRowAnimation::None));
    EXPECT_EQ(table->numberOfRowsInSection(0), 6);
    EXPECT_TRUE(log.contains("Table update refused"));
    // A reload makes no claim about what changed, so it takes the count of 8 as it is and brings
    // table and source back together.
    table->reloadData();
    EXPECT_EQ(table->numberOfRowsInSection(0), 8);
}

TEST_F(TableViewTest, TapSelectsTheRowButNotWhenAControlInTheRowTakesIt) {
    rows->sections = {numbered(5)};
    int pressed = 0;
    table->layoutIfNeeded();
    auto button = Button::create(Button::Type::System, {250, 5, 60, 40});
    button->setTitle("Go");
    button->addTarget([&](Control&) { ++pressed; }, ControlEventTouchUpInside);
    // Cells exist only after layout. The button sits at 5 to 45 within the row, which is 105 to
    // 145 in the table.
    table->cellForRowAtIndexPath({0, 2})->contentView()->addSubview(button);

    // Row 2 spans 100 to 150, and x 100 is left of the button, so this tap reaches the row.
    window->tapAt(inWindow({100, 125}));
    advance(0.5);
    EXPECT_EQ(rows->callsStartingWith("select"), (std::vector<std::string>{"select [0, 2]"}));
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 2}));

    // Same row, but x 280 is within the button's 250 to 310. The button takes the tap and the
    // selection count stays at 1.
    window->tapAt(inWindow({280, 125}));
    advance(0.5);
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(rows->selections, 1);
}

TEST_F(TableViewTest, SwipeLeftRevealsDeleteAndTappingItCommitsTheDeletion) {
    rows->sections = {numbered(4)};
    table->layoutIfNeeded();
    // At y 75 the finger is in row 1, which spans 50 to 100.
    window->swipe(inWindow({250, 75}), inWindow({150, 75}), 0.2, 6);
    advance(0.5);
    auto cell = table->cellForRowAtIndexPath({0, 1});
    ASSERT_TRUE(cell->showingDeleteConfirmation());
    EXPECT_EQ(rows->selections, 0);

    // The rectangle is in the cell's coordinates, while taps need those of the window, hence the
    // conversion with nullptr.
    const Rect button = cell->convertRectTo(cell->deleteConfirmationRect(), nullptr);
    window->tapAt(button.center());
    advance(1);
    EXPECT_EQ(rows->sections[0], (std::vector<std::string>{"Row 0", "Row 2", "Row 3"}));
    // The text was removed by the commit method; this checks that the screen followed.
    EXPECT_EQ(shownTexts(), rows->sections[0]);
    EXPECT_EQ(rows->selections, 0);

    // Without a commit method there is nothing to reveal.
    auto readOnly = std::make_shared<ReadOnlyRows>(rows);
    // Only the data source changes; Rows remains the delegate.
    table->setDataSource(readOnly);
    window->swipe(inWindow({250, 75}), inWindow({150, 75}), 0.2, 6);
    advance(0.5);
    EXPECT_FALSE(table->cellForRowAtIndexPath({0, 1})->showingDeleteConfirmation());
}

TEST_F(TableViewTest, EditingShowsControlsAndADragOnTheGripReordersRows) {
    rows->sections = {numbered(5)};
    table->layoutIfNeeded();
    table->setEditing(true, false);
    auto cell = table->cellForRowAtIndexPath({0, 0});
    ASSERT_TRUE(cell->isEditing());
    ASSERT_TRUE(cell->showsReorderControl());

    // Drag row 0 by its grip down to where row 3 is.
    const Point grip = cell->convertRectTo(cell->reorderControlRect(), nullptr).center();
    // 160 points is a little over three rows. From mid-row at y 25 the finger would end at 185,
    // inside row 3's 150 to 200.
    window->swipe(grip, {grip.x, grip.y + 160}, 0.5, 10);
    advance(1);
    EXPECT_EQ(rows->sections[0], (std::vector<std::string>{"Row 1", "Row 2", "Row 3", "Row 0", "Row 4"}));
    EXPECT_EQ(shownTexts(), rows->sections[0]);
    // Shows that the drag on the grip was not also taken as a scroll.
    EXPECT_EQ(table->contentOffset().y, 0);

    // The same drag away from the grip scrolls instead of moving rows.
    window->swipe({100, 30}, {100, 100}, 0.5, 10);
    advance(2);
    EXPECT_EQ(rows->sections[0], (std::vector<std::string>{"Row 1", "Row 2", "Row 3", "Row 0", "Row 4"}));

    // The delete control reveals the delete button; tapping it removes the row.
    cell = table->cellForRowAtIndexPath({0, 4});
    window->tapAt(cell->convertRectTo(cell->deleteControlRect(), nullptr).center());
    advance(0.5);
    // The first tap only reveals the button, so the row is removed by the second one.
    ASSERT_TRUE(cell->showingDeleteConfirmation());
    window->tapAt(cell->convertRectTo(cell->deleteConfirmationRect(), nullptr).center());
    advance(1);
    EXPECT_EQ(rows->sections[0], (std::vector<std::string>{"Row 1", "Row 2", "Row 3", "Row 0"}));

    // Without a move method there are no grips.
    auto readOnly = std::make_shared<ReadOnlyRows>(rows);
    table->setDataSource(readOnly);
    // Editing is still on from above. It is turned off and on again so that the cells enter
    // editing afresh under the new source.
    table->setEditing(false);
    table->setEditing(true);
    EXPECT_FALSE(table->cellForRowAtIndexPath({0, 0})->showsReorderControl());
}

TEST_F(TableViewTest, PullingDownPastTheTriggerRefreshesUntilEnded) {
    rows->sections = {numbered(20)};
    auto refresh = std::make_shared<RefreshControl>();
    int pulls = 0;
    refresh->addValueChangedAction([&](RefreshControl&) { ++pulls; });
    table->setRefreshControl(refresh);
    table->layoutIfNeeded();

    // A short pull springs back without refreshing.
    window->swipe({100, 50}, {100, 100}, 0.3, 6);
    advance(1);
    EXPECT_EQ(pulls, 0);
    EXPECT_EQ(table->contentOffset().y, 0);

    window->swipe({100, 20}, {100, 290}, 0.4, 8);
    advance(1);
    EXPECT_EQ(pulls, 1);
    EXPECT_TRUE(refresh->isRefreshing());
    // While refreshing, the table rests open by the control's height instead of springing back to
    // 0, until endRefreshing is called.
    EXPECT_EQ(table->contentOffset().y, -RefreshControl::kHeight);
    EXPECT_FALSE(refresh->isHidden());

    refresh->endRefreshing();
    advance(1);
    EXPECT_FALSE(refresh->isRefreshing());
    EXPECT_EQ(table->contentOffset().y, 0);
}

}  // namespace
