#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/Color.hpp"
#include "platform/ui/Geometry.hpp"
#include "platform/ui/IndexPath.hpp"
#include "platform/ui/ScrollView.hpp"
#include "platform/ui/TableGeometry.hpp"
#include "platform/ui/TableUpdate.hpp"
#include "platform/ui/TableViewCell.hpp"

namespace platform::ui {

class TableView;
class RefreshControl;
class GestureRecognizer;
class SwipeGestureRecognizer;
class TapGestureRecognizer;

enum class TableViewStyle { Plain, Grouped };
enum class TableViewRowAnimation { Fade, Right, Left, Top, Bottom, None, Middle, Automatic };
enum class TableViewScrollPosition { None, Top, Middle, Bottom };
enum class TableViewCellSeparatorStyle { None, SingleLine };

/// Supplies a table's sections, rows and cells. Optional methods have neutral defaults;
/// whether rows can be moved or deleted at all is the source's choice of the two
/// interfaces below.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfSectionsInTableView(TableView&) { return 1; }
    virtual int tableViewNumberOfRowsInSection(TableView& tableView, int section) = 0;
    virtual std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView& tableView,
                                                                          const IndexPath& indexPath) = 0;
    virtual std::optional<std::string> tableViewTitleForHeaderInSection(TableView&, int) { return std::nullopt; }
    virtual std::optional<std::string> tableViewTitleForFooterInSection(TableView&, int) { return std::nullopt; }
    virtual bool tableViewCanEditRowAtIndexPath(TableView&, const IndexPath&) { return true; }
    virtual bool tableViewCanMoveRowAtIndexPath(TableView&, const IndexPath&) { return true; }
};

/// A data source that also implements this interface takes deletions: only then does a
/// swipe reveal a delete button and editing show delete controls that act.
class TableViewEditingDataSource {
public:
    virtual ~TableViewEditingDataSource() = default;
    virtual void tableViewCommitEditingStyleForRowAtIndexPath(TableView&, TableViewCellEditingStyle,
                                                              const IndexPath&) = 0;
};

/// A data source that also implements this interface takes moves: only then does editing
/// show reorder grips.
class TableViewReorderingDataSource {
public:
    virtual ~TableViewReorderingDataSource() = default;
    virtual void tableViewMoveRowAtIndexPathToIndexPath(TableView&, const IndexPath& from, const IndexPath& to) = 0;
};

/// Heights, header and footer views, display and selection of a table's rows. A height of
/// `TableView::automaticDimension` leaves the choice to the table.
class TableViewDelegate : public ScrollViewDelegate {
public:
    virtual double tableViewHeightForRowAtIndexPath(TableView&, const IndexPath&);
    virtual double tableViewHeightForHeaderInSection(TableView&, int);
    virtual double tableViewHeightForFooterInSection(TableView&, int);
    virtual std::shared_ptr<View> tableViewViewForHeaderInSection(TableView&, int) { return nullptr; }
    virtual std::shared_ptr<View> tableViewViewForFooterInSection(TableView&, int) { return nullptr; }
    virtual void tableViewWillDisplayCellForRowAtIndexPath(TableView&, TableViewCell&, const IndexPath&) {}
    virtual void tableViewWillDisplayHeaderViewForSection(TableView&, View&, int) {}
    virtual void tableViewWillDisplayFooterViewForSection(TableView&, View&, int) {}
    virtual void tableViewDidEndDisplayingCellForRowAtIndexPath(TableView&, TableViewCell&, const IndexPath&) {}
    virtual void tableViewDidSelectRowAtIndexPath(TableView&, const IndexPath&) {}
    virtual void tableViewDidDeselectRowAtIndexPath(TableView&, const IndexPath&) {}
    virtual TableViewCellEditingStyle tableViewEditingStyleForRowAtIndexPath(TableView&, const IndexPath&) {
        return TableViewCellEditingStyle::Delete;
    }
    virtual bool tableViewShouldIndentWhileEditingRowAtIndexPath(TableView&, const IndexPath&) { return true; }
};

/// A vertical list of sections of rows, plain or grouped. It asks its data source for
/// counts and cells and its delegate for heights and header and footer views, keeps only
/// the cells on screen (returning the others to a reuse queue by identifier), animates
/// batches of inserted, deleted and moved rows, and offers editing with delete and
/// reorder controls, swipe to delete and a pull-down refresh control.
///
/// Faults of the caller do not crash it: a batch whose counts do not add up is refused
/// (the update methods return false and the table keeps its rows until `reloadData`),
/// and a data source that hands back no cell gets an empty row.
class TableView : public ScrollView {
public:
    static constexpr double automaticDimension = -1;
    using CellFactory = std::function<std::shared_ptr<TableViewCell>()>;
    using HeaderFooterFactory = std::function<std::shared_ptr<TableViewHeaderFooterView>()>;

    explicit TableView(Rect frame = {}, TableViewStyle style = TableViewStyle::Plain);
    ~TableView() override;

    TableViewStyle style() const { return style_; }
    std::weak_ptr<TableViewDataSource> dataSource() const { return dataSource_; }
    void setDataSource(std::weak_ptr<TableViewDataSource> dataSource);
    std::weak_ptr<TableViewDelegate> delegate() const { return tableDelegate_; }
    void setDelegate(std::weak_ptr<TableViewDelegate> delegate);

    double rowHeight() const { return rowHeight_; }
    void setRowHeight(double height) { rowHeight_ = height; }
    double sectionHeaderHeight() const { return sectionHeaderHeight_; }
    void setSectionHeaderHeight(double height) { sectionHeaderHeight_ = height; }
    double sectionFooterHeight() const { return sectionFooterHeight_; }
    void setSectionFooterHeight(double height) { sectionFooterHeight_ = height; }

    TableViewCellSeparatorStyle separatorStyle() const { return separatorStyle_; }
    void setSeparatorStyle(TableViewCellSeparatorStyle style);
    Color separatorColor() const { return separatorColor_; }
    void setSeparatorColor(const Color& color);
    std::optional<EdgeInsets> separatorInset() const { return separatorInset_; }
    void setSeparatorInset(const EdgeInsets& insets);

    const std::shared_ptr<View>& backgroundView() const { return backgroundView_; }
    void setBackgroundView(std::shared_ptr<View> view);
    const std::shared_ptr<View>& tableHeaderView() const { return tableHeaderView_; }
    void setTableHeaderView(std::shared_ptr<View> view);
    const std::shared_ptr<View>& tableFooterView() const { return tableFooterView_; }
    void setTableFooterView(std::shared_ptr<View> view);

    const std::shared_ptr<RefreshControl>& refreshControl() const { return refreshControl_; }
    void setRefreshControl(std::shared_ptr<RefreshControl> control);

    // Reuse.
    void registerCellFactory(const std::string& identifier, CellFactory factory);
    void registerHeaderFooterFactory(const std::string& identifier, HeaderFooterFactory factory);
    /// A queued cell of the identifier, else a new one from its factory, else none.
    std::shared_ptr<TableViewCell> dequeueReusableCellWithIdentifier(const std::string& identifier);
    /// Always a cell: queued, from the factory, or a default cell with the identifier.
    std::shared_ptr<TableViewCell> dequeueReusableCellWithIdentifierForIndexPath(const std::string& identifier,
                                                                                 const IndexPath& indexPath);
    std::shared_ptr<TableViewHeaderFooterView> dequeueReusableHeaderFooterViewWithIdentifier(
        const std::string& identifier);
    /// How many cells the registered factories have made (the reuse benchmark reads it).
    int createdCellCount() const { return createdCells_; }

    // Data.
    void reloadData();
    bool reloadSections(const std::vector<int>& sections, TableViewRowAnimation animation);
    bool reloadRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation animation);
    void beginUpdates();
    /// Applies the batch; false (and nothing changes) when the data source's new counts
    /// do not match the rows before plus insertions minus deletions.
    bool endUpdates();
    bool insertRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation animation);
    bool deleteRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation animation);
    bool moveRowAtIndexPathToIndexPath(const IndexPath& from, const IndexPath& to);

    int numberOfSections() const { return geometry_.numberOfSections(); }
    int numberOfRowsInSection(int section) const { return geometry_.numberOfRows(section); }

    // Rows on screen and geometry.
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(const IndexPath& indexPath) const;
    std::optional<IndexPath> indexPathForCell(const TableViewCell* cell) const;
    std::optional<IndexPath> indexPathForRowAtPoint(Point point) const;
    std::vector<IndexPath> indexPathsForVisibleRows() const;
    std::vector<std::shared_ptr<TableViewCell>> visibleCells() const;
    Rect rectForRowAtIndexPath(const IndexPath& indexPath) const;
    Rect rectForHeaderInSection(int section) const;
    Rect rectForFooterInSection(int section) const;
    std::shared_ptr<View> headerViewForSection(int section) const;
    std::shared_ptr<View> footerViewForSection(int section) const;
    void scrollToRowAtIndexPath(const IndexPath& indexPath, TableViewScrollPosition position, bool animated);

    // Selection.
    bool allowsSelection() const { return allowsSelection_; }
    void setAllowsSelection(bool allows) { allowsSelection_ = allows; }
    std::optional<IndexPath> indexPathForSelectedRow() const { return selected_; }
    void selectRowAtIndexPath(const IndexPath& indexPath, bool animated, TableViewScrollPosition position);
    void deselectRowAtIndexPath(const IndexPath& indexPath, bool animated);

    // Editing.
    bool isEditing() const { return editing_; }
    void setEditing(bool editing, bool animated = false);

    void layoutSubviews() override;
    /// Besides the scrolling: a leftward drag on a row that swipes to delete, and in editing
    /// a drag that starts on a reorder grip.
    bool takesDrag(Point start, Point movement) override;

protected:
    void contentOffsetDidChange() override;
    void dragDidEnd() override;

private:
    struct Displayed {
        std::shared_ptr<View> view;
        bool header = true;
    };

    void rebuildGeometry();
    double heightForRow(const IndexPath& path);
    void tile(bool animated, const std::set<IndexPath>& fadeIn = {});
    void enqueue(const std::shared_ptr<TableViewCell>& cell);
    std::shared_ptr<TableViewCell> makeCell(const IndexPath& path);
    void configureEditing(TableViewCell& cell, const IndexPath& path);
    void placeSupplementaryViews(double top, double bottom);
    std::shared_ptr<View> makeSupplementaryView(int section, bool header);
    void placeFixedViews();
    void setVisibleSupplementary(std::map<std::pair<int, bool>, std::shared_ptr<View>> views);
    bool applyUpdate(const TableUpdate& update, TableViewRowAnimation animation);
    template <typename F>
    void askDelegate(F&& call) {
        if (auto d = tableDelegate_.lock()) call(*d);
    }

    // Touches: selection, swipe to delete, editing controls, reordering.
    void onTap(GestureRecognizer& tap);
    void onSwipe(GestureRecognizer& swipe, bool left);
    void onReorder(PanGestureRecognizer& pan);
    std::shared_ptr<TableViewEditingDataSource> editingDataSource() const;
    bool canSwipeDelete(const IndexPath& path);
    /// Whether `point` (table coordinates) lies on a reorder grip of a row being edited.
    bool isOnReorderGrip(Point point);
    bool canMoveRows(const IndexPath& path);
    void hideDeleteConfirmation();

    TableViewStyle style_;
    std::weak_ptr<TableViewDataSource> dataSource_;
    std::weak_ptr<TableViewDelegate> tableDelegate_;
    double rowHeight_ = 44;
    double sectionHeaderHeight_;
    double sectionFooterHeight_;
    TableViewCellSeparatorStyle separatorStyle_ = TableViewCellSeparatorStyle::SingleLine;
    Color separatorColor_ = Color::rgb255(200, 199, 204);
    std::optional<EdgeInsets> separatorInset_;
    std::shared_ptr<View> backgroundView_;
    std::shared_ptr<View> tableHeaderView_;
    std::shared_ptr<View> tableFooterView_;
    std::shared_ptr<RefreshControl> refreshControl_;

    std::map<std::string, CellFactory> cellFactories_;
    std::map<std::string, HeaderFooterFactory> headerFooterFactories_;
    std::map<std::string, std::vector<std::shared_ptr<TableViewCell>>> reuseQueue_;
    std::map<std::string, std::vector<std::shared_ptr<TableViewHeaderFooterView>>> headerFooterQueue_;
    int createdCells_ = 0;

    TableGeometry geometry_;
    bool loaded_ = false;
    std::map<IndexPath, std::shared_ptr<TableViewCell>> visible_;
    std::map<std::pair<int, bool>, std::shared_ptr<View>> supplementary_;
    int updateDepth_ = 0;
    TableUpdate pending_;
    TableViewRowAnimation pendingAnimation_ = TableViewRowAnimation::None;

    std::optional<IndexPath> selected_;
    bool allowsSelection_ = true;
    bool editing_ = false;
    std::optional<IndexPath> confirmingDelete_;

    std::shared_ptr<TapGestureRecognizer> tap_;
    std::shared_ptr<SwipeGestureRecognizer> swipeLeft_;
    std::shared_ptr<SwipeGestureRecognizer> swipeRight_;
    std::shared_ptr<PanGestureRecognizer> reorder_;
    std::optional<IndexPath> reorderSource_;
    std::optional<IndexPath> reorderTarget_;
    std::shared_ptr<TableViewCell> reorderCell_;
    double reorderGrabOffset_ = 0;
};

}  // namespace platform::ui
