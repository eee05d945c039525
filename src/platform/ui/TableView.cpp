/*
 * Shows a table while holding cells just for the rows near the visible bounds. Counts and heights
 * asked of the data source and delegate go into the geometry; tile compares it with the scroll
 * position, sends cells that left to queues by identifier and makes cells for rows that came in.
 * Row changes, single or batched between beginUpdates and endUpdates, are resolved against the old
 * geometry, so the data source must already hold the new rows when they are applied. Tap, swipe
 * and pan recognizers add selection, deletion and reordering on top of the same map of visible
 * cells.
 */
#include "platform/ui/TableView.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/foundation/Log.hpp"
#include "platform/foundation/MainThread.hpp"
#include "platform/ui/Color.hpp"
#include "platform/ui/Font.hpp"
#include "platform/ui/Geometry.hpp"
#include "platform/ui/GestureRecognizer.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/RefreshControl.hpp"

namespace platform::ui {

namespace {

constexpr double kRowAnimationDuration = 0.3;

std::string upper(std::string text) {
    // The unsigned char parameter matters: toupper is undefined for negative values, which bytes
    // above 127 can be in a plain char.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

/// A grouped section title wraps: its header is 44 points, or as tall as the wrapped title
/// in its 13-point capitals needs (with the room above and below it).
double groupedHeaderHeight(const std::string& title, double tableWidth) {
    auto label = std::make_shared<Label>();
    label->setFont(Font::systemFont(13));
    label->setNumberOfLines(0);
    // Measured in capitals because makeSupplementaryView shows grouped header titles that way, and
    // capitals wrap sooner.
    label->setText(upper(title));
    // At a table width of 320 the text gets 290 points. A text height of 31.2 rounds up to 32 and
    // gives a 56-point header; a height of 16 would give 40, so the header stays at 44.
    const double text = std::ceil(label->sizeThatFits({std::max(0.0, tableWidth - 30), 0}).height);
    return std::max(44.0, text + 24);
}

}  // namespace

// The three default answers leave the choice to the table, which replaces a negative height with
// its own in heightForRow and rebuildGeometry.
double TableViewDelegate::tableViewHeightForRowAtIndexPath(TableView&, const IndexPath&) {
    return TableView::automaticDimension;
}
double TableViewDelegate::tableViewHeightForHeaderInSection(TableView&, int) {
    return TableView::automaticDimension;
}
double TableViewDelegate::tableViewHeightForFooterInSection(TableView&, int) {
    return TableView::automaticDimension;
}

TableView::TableView(Rect frame, TableViewStyle style)
    : ScrollView(frame),
      style_(style),
      sectionHeaderHeight_(style == TableViewStyle::Grouped ? 18 : 28),
      sectionFooterHeight_(style == TableViewStyle::Grouped ? 18 : 28) {
    // Lets a table shorter than its view be pulled too, which the refresh control depends on.
    setAlwaysBounceVertical(true);
    setBackgroundColor(style == TableViewStyle::Grouped ? Color::rgb255(239, 239, 244) : Color::white());

    tap_ = std::make_shared<TapGestureRecognizer>([this](GestureRecognizer& r) { onTap(r); });
    // Touches still reach the views inside a cell while the tap is being recognised.
    tap_->setCancelsTouchesInView(false);
    addGestureRecognizer(tap_);

    // One recognizer for each direction; the flag tells onSwipe whether to offer deletion (left)
    // or to take the offer back (right).
    swipeLeft_ = std::make_shared<SwipeGestureRecognizer>([this](GestureRecognizer& r) { onSwipe(r, true); });
    swipeLeft_->direction = SwipeDirectionLeft;
    swipeRight_ = std::make_shared<SwipeGestureRecognizer>([this](GestureRecognizer& r) { onSwipe(r, false); });
    swipeRight_->direction = SwipeDirectionRight;
    for (auto& swipe : {swipeLeft_, swipeRight_}) {
        // Without this, a swipe and the scrolling pan could block each other.
        swipe->shouldRecognizeSimultaneously = [](GestureRecognizer&, GestureRecognizer&) { return true; };
        addGestureRecognizer(swipe);
    }

    // A drag that starts on a reorder grip moves the row instead of scrolling the table.
    auto startsOnGrip = [this](PanGestureRecognizer& pan) {
        // The finger has already travelled when a pan asks to begin, so the translation is taken
        // off to find where it touched down: now at y 130 after moving 12, it started at 118.
        return isOnReorderGrip(pan.locationInView(this) - pan.translationInView(this));
    };
    reorder_ = std::make_shared<PanGestureRecognizer>(
        [this](GestureRecognizer& r) { onReorder(static_cast<PanGestureRecognizer&>(r)); });
    reorder_->shouldBegin = [startsOnGrip](GestureRecognizer& r) {
        return startsOnGrip(static_cast<PanGestureRecognizer&>(r));
    };
    addGestureRecognizer(reorder_);
    // The exact opposite of the reorder condition, so one drag cannot both scroll the table and
    // move a row.
    panGestureRecognizer()->shouldBegin = [startsOnGrip](GestureRecognizer& r) {
        return !startsOnGrip(static_cast<PanGestureRecognizer&>(r));
    };
}

TableView::~TableView() = default;

void TableView::setDataSource(std::weak_ptr<TableViewDataSource> dataSource) {
    dataSource_ = std::move(dataSource);
    // Nothing is asked of the new source yet. The next layout pass reloads, so setting source and
    // delegate in a row costs one load.
    loaded_ = false;
    setNeedsLayout();
}

void TableView::setDelegate(std::weak_ptr<TableViewDelegate> delegate) {
    tableDelegate_ = delegate;
    // The same object also hears the scroll events; both references are weak, so the table does
    // not keep its delegate alive.
    ScrollView::setDelegate(std::weak_ptr<ScrollViewDelegate>(delegate));
    loaded_ = false;
    setNeedsLayout();
}

void TableView::setSeparatorStyle(TableViewCellSeparatorStyle style) {
    separatorStyle_ = style;
    // Updates the cells on screen; cells made later read the stored style in makeCell.
    for (auto& [path, cell] : visible_)
        cell->setSeparator(style == TableViewCellSeparatorStyle::SingleLine, separatorColor_);
}

void TableView::setSeparatorColor(const Color& color) {
    separatorColor_ = color;
    // Setting the unchanged style again is what hands the new colour to the visible cells.
    setSeparatorStyle(separatorStyle_);
}

void TableView::setSeparatorInset(const EdgeInsets& insets) {
    // Until this is called no inset is stored, and makeCell leaves each cell's own inset alone.
    separatorInset_ = insets;
    for (auto& [path, cell] : visible_) cell->setSeparatorInset(insets);
}

void TableView::setBackgroundView(std::shared_ptr<View> view) {
    if (backgroundView_) backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(view);
    // Index 0 is the back, behind rows and headers.
    if (backgroundView_) insertSubview(backgroundView_, 0);
    placeFixedViews();
}

void TableView::setTableHeaderView(std::shared_ptr<View> view) {
    if (tableHeaderView_) tableHeaderView_->removeFromSuperview();
    tableHeaderView_ = std::move(view);
    if (tableHeaderView_) addSubview(tableHeaderView_);
    // The view's height shifts every row below it, so the geometry has to be built again. This
    // goes through reloadData and therefore drops the selection too. Before the first load there
    // is nothing to shift.
    if (loaded_) reloadData();
}

void TableView::setTableFooterView(std::shared_ptr<View> view) {
    if (tableFooterView_) tableFooterView_->removeFromSuperview();
    tableFooterView_ = std::move(view);
    if (tableFooterView_) addSubview(tableFooterView_);
    if (loaded_) reloadData();
}

void TableView::setRefreshControl(std::shared_ptr<RefreshControl> control) {
    if (refreshControl_) {
        refreshControl_->attach(nullptr);
        refreshControl_->removeFromSuperview();
    }
    refreshControl_ = std::move(control);
    if (refreshControl_) {
        refreshControl_->attach(this);
        // Sits directly above the background view if there is one, otherwise at the very back;
        // tile inserts rows above it.
        insertSubview(refreshControl_, backgroundView_ ? 1 : 0);
        placeFixedViews();
    }
}

// Reuse -------------------------------------------------------------------------------

void TableView::registerCellFactory(const std::string& identifier, CellFactory factory) {
    // Registering an identifier again replaces its factory, but cells already queued under it are
    // still handed out first.
    cellFactories_[identifier] = std::move(factory);
}

void TableView::registerHeaderFooterFactory(const std::string& identifier, HeaderFooterFactory factory) {
    headerFooterFactories_[identifier] = std::move(factory);
}

// Prefers a queued cell and calls the factory when the queue is empty. prepareForReuse runs on
// recycled cells, not on new ones. The result is null when the identifier has no factory or the
// factory returns nothing.
std::shared_ptr<TableViewCell> TableView::dequeueReusableCellWithIdentifier(const std::string& identifier) {
    auto queue = reuseQueue_.find(identifier);
    if (queue != reuseQueue_.end() && !queue->second.empty()) {
        auto cell = std::move(queue->second.back());
        queue->second.pop_back();
        cell->prepareForReuse();
        return cell;
    }
    auto factory = cellFactories_.find(identifier);
    if (factory == cellFactories_.end() || !factory->second) return nullptr;
    auto cell = factory->second();
    // Counts cells that were built; reuse leaves the number alone, so it stops growing once the
    // queues cover a screenful.
    if (cell) ++createdCells_;
    return cell;
}

// Unlike the lookup above, this never returns null: without a factory it builds a plain cell. That
// cell carries the identifier, so it joins the right queue when it leaves the screen. The path has
// no influence.
std::shared_ptr<TableViewCell> TableView::dequeueReusableCellWithIdentifierForIndexPath(const std::string& identifier,
                                                                                        const IndexPath&) {
    if (auto cell = dequeueReusableCellWithIdentifier(identifier)) return cell;
    ++createdCells_;
    return std::make_shared<TableViewCell>(TableViewCellStyle::Default, identifier);
}

// Works like the cell queue, with no count of new views and no fallback, so callers must be ready
// for null.
std::shared_ptr<TableViewHeaderFooterView> TableView::dequeueReusableHeaderFooterViewWithIdentifier(
    const std::string& identifier) {
    auto queue = headerFooterQueue_.find(identifier);
    if (queue != headerFooterQueue_.end() && !queue->second.empty()) {
        auto view = std::move(queue->second.back());
        queue->second.pop_back();
        view->prepareForReuse();
        return view;
    }
    auto factory = headerFooterFactories_.find(identifier);
    if (factory == headerFooterFactories_.end() || !factory->second) return nullptr;
    return factory->second();
}

void TableView::enqueue(const std::shared_ptr<TableViewCell>& cell) {
    cell->removeFromSuperview();
    // A cell without an identifier could not be found again, so it is dropped instead of queued.
    if (!cell->reuseIdentifier().empty()) reuseQueue_[cell->reuseIdentifier()].push_back(cell);
}

// Data --------------------------------------------------------------------------------

double TableView::heightForRow(const IndexPath& path) {
    // Starting from the automatic value means that a missing delegate gives rowHeight_. Zero is a
    // real answer and is kept.
    double height = automaticDimension;
    askDelegate([&](TableViewDelegate& d) { height = d.tableViewHeightForRowAtIndexPath(*this, path); });
    return height < 0 ? rowHeight_ : height;
}

// Asks for the height of every row, on screen or not, so its cost grows with the whole table,
// while scrolling only reads the result. Without a data source the table has no sections, and just
// the table header and footer views take up room.
void TableView::rebuildGeometry() {
    std::vector<SectionMetrics> sections;
    auto source = dataSource_.lock();
    if (source) {
        // A negative count is taken as 0; cast to size_t it would ask for an enormous vector.
        const int count = std::max(0, source->numberOfSectionsInTableView(*this));
        sections.resize(static_cast<std::size_t>(count));
        const bool grouped = style_ == TableViewStyle::Grouped;
        for (int s = 0; s < count; ++s) {
            auto& metrics = sections[static_cast<std::size_t>(s)];
            const int rows = std::max(0, source->tableViewNumberOfRowsInSection(*this, s));
            metrics.rowHeights.reserve(static_cast<std::size_t>(rows));
            for (int r = 0; r < rows; ++r) metrics.rowHeights.push_back(heightForRow({s, r}));

            double header = automaticDimension;
            double footer = automaticDimension;
            askDelegate([&](TableViewDelegate& d) {
                header = d.tableViewHeightForHeaderInSection(*this, s);
                footer = d.tableViewHeightForFooterInSection(*this, s);
            });
            // With the initial section heights, a titled header gets 28 points in a plain table
            // and at least 44 in a grouped one. Without a title a plain table leaves no gap, while
            // a grouped one leaves 35 above the first section and 18 above the others.
            if (header < 0) {
                const auto title = source->tableViewTitleForHeaderInSection(*this, s);
                header = title ? (grouped ? groupedHeaderHeight(*title, bounds().width()) : sectionHeaderHeight_)
                               : (grouped ? (s == 0 ? 35 : sectionHeaderHeight_) : 0);
            }
            // Likewise for footers: 38 points titled and 18 untitled when grouped, 28 and 0 when
            // plain.
            if (footer < 0) {
                const bool titled = source->tableViewTitleForFooterInSection(*this, s).has_value();
                footer = titled ? (grouped ? 38 : sectionFooterHeight_) : (grouped ? sectionFooterHeight_ : 0);
            }
            metrics.headerHeight = header;
            metrics.footerHeight = footer;
        }
    }
    // The table header and footer heights are read from their frames at this moment; a later
    // change of height moves the rows once this runs again.
    geometry_.reset(std::move(sections), tableHeaderView_ ? tableHeaderView_->frame().height() : 0,
                    tableFooterView_ ? tableFooterView_->frame().height() : 0);
    setContentSize({bounds().width(), geometry_.contentHeight()});
}

// Starts over from the data source. The old cells are queued before tile asks for new ones, so
// they can be reused at once.
void TableView::reloadData() {
    platform::checkMainThread("TableView::reloadData");
    // Has to come before visible_ is cleared, because it finds the cell with the open button
    // through that map.
    hideDeleteConfirmation();
    for (auto& [path, cell] : visible_) enqueue(cell);
    visible_.clear();
    setVisibleSupplementary({});
    // A path may name a different row after the reload, so the selection is not carried over.
    selected_.reset();
    loaded_ = true;
    rebuildGeometry();
    // A shorter list does not leave the view scrolled past its end.
    const Rect limits = offsetLimits();
    // Skipped while dragging, when the finger decides the offset.
    if (!isDragging() && contentOffset().y > limits.maxY()) setContentOffset({contentOffset().x, limits.maxY()});
    tile(false);
}

void TableView::beginUpdates() {
    platform::checkMainThread("TableView::beginUpdates");
    // Calls may nest; changes wait until the outermost endUpdates brings the depth back to 0.
    ++updateDepth_;
}

bool TableView::endUpdates() {
    // An end without a begin does nothing and reports success.
    if (updateDepth_ == 0) return true;
    if (--updateDepth_ > 0) return true;
    // The batch is taken out of pending_ before it is applied, so changes queued from data source
    // or delegate callbacks land in a new batch.
    TableUpdate update = std::move(pending_);
    pending_.clear();
    // An empty batch still asks for all heights again and slides the cells to their new frames,
    // which is how rows can grow or shrink without a reload.
    return update.empty() ? (rebuildGeometry(), tile(true), true) : applyUpdate(update, pendingAnimation_);
}

bool TableView::insertRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation animation) {
    platform::checkMainThread("TableView::insertRowsAtIndexPaths");
    // Inside a batch the change is just recorded, so true does not mean that it fits; the verdict
    // comes from endUpdates.
    if (updateDepth_ > 0) {
        pending_.insertRows(paths);
        // One animation serves the whole batch, and the last call that sets it wins.
        pendingAnimation_ = animation;
        return true;
    }
    TableUpdate update;
    update.insertRows(paths);
    return applyUpdate(update, animation);
}

// The paths count rows as they were before the change, even when the same batch inserts rows above
// them.
bool TableView::deleteRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation animation) {
    platform::checkMainThread("TableView::deleteRowsAtIndexPaths");
    if (updateDepth_ > 0) {
        pending_.deleteRows(paths);
        pendingAnimation_ = animation;
        return true;
    }
    TableUpdate update;
    update.deleteRows(paths);
    return applyUpdate(update, animation);
}

// Takes no animation: alone it plays with Automatic, and within a batch it leaves the batch's
// animation as it is.
bool TableView::moveRowAtIndexPathToIndexPath(const IndexPath& from, const IndexPath& to) {
    platform::checkMainThread("TableView::moveRowAtIndexPathToIndexPath");
    if (updateDepth_ > 0) {
        pending_.moveRow(from, to);
        return true;
    }
    TableUpdate update;
    update.moveRow(from, to);
    return applyUpdate(update, TableViewRowAnimation::Automatic);
}

// The row count of a reloaded section may change freely, with no matching insertions or deletions.
bool TableView::reloadSections(const std::vector<int>& sections, TableViewRowAnimation animation) {
    platform::checkMainThread("TableView::reloadSections");
    if (updateDepth_ > 0) {
        pending_.reloadSections(sections);
        pendingAnimation_ = animation;
        return true;
    }
    TableUpdate update;
    update.reloadSections(sections);
    return applyUpdate(update, animation);
}

bool TableView::reloadRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation animation) {
    platform::checkMainThread("TableView::reloadRowsAtIndexPaths");
    TableUpdate update;
    // Deleting and inserting the same paths replaces the cells and leaves the other rows in place.
    // Reloading row 3 of 5 keeps the rows 0, 1, 2, 4, which fill the free slots 0, 1, 2, 4.
    update.deleteRows(paths);
    update.insertRows(paths);
    if (updateDepth_ > 0) {
        pending_.deleteRows(paths);
        pending_.insertRows(paths);
        return true;
    }
    return applyUpdate(update, animation);
}

// Works with two states at once: geometry_ still describes the rows before the change, while the
// data source already describes those after it. The geometry must therefore not be rebuilt until
// the update is resolved.
bool TableView::applyUpdate(const TableUpdate& update, TableViewRowAnimation animation) {
    // Before the first load there are no old rows to compare with, so the new state is simply
    // loaded.
    if (!loaded_) {
        reloadData();
        return true;
    }
    std::vector<int> newCounts;
    if (auto source = dataSource_.lock()) {
        const int sections = std::max(0, source->numberOfSectionsInTableView(*this));
        for (int s = 0; s < sections; ++s)
            newCounts.push_back(std::max(0, source->tableViewNumberOfRowsInSection(*this, s)));
    }
    const auto resolution = update.resolve(geometry_.rowCounts(), newCounts);
    // A refused update returns before anything has changed: cells, selection and geometry remain
    // those of the old state.
    if (!resolution.ok) {
        platform::log("Table update refused: " + resolution.reason);
        return false;
    }
    // The remembered path uses the old numbering, so the button is put away before the rows are
    // renumbered.
    hideDeleteConfirmation();
    const bool animated = animation != TableViewRowAnimation::None && View::areAnimationsEnabled();

    std::map<IndexPath, std::shared_ptr<TableViewCell>> moved;
    std::set<IndexPath> kept;
    for (auto& entry : visible_) {
        // Named references rather than a structured binding: lambdas below capture them.
        const IndexPath& path = entry.first;
        const std::shared_ptr<TableViewCell>& cell = entry.second;
        const auto& target =
            resolution.oldToNew[static_cast<std::size_t>(path.section)][static_cast<std::size_t>(path.row)];
        // A surviving row keeps its cell under a new key; tile then moves it. When row 1 is
        // deleted, the cell of row 2 is filed under 1.
        if (target) {
            moved[*target] = cell;
            continue;
        }
        askDelegate(
            [&](TableViewDelegate& d) { d.tableViewDidEndDisplayingCellForRowAtIndexPath(*this, *cell, path); });
        if (!animated) {
            enqueue(cell);
            continue;
        }
        // The table may be gone when the fade ends, hence the weak pointer. The cell is queued
        // only then, because a cell queued earlier could be handed out for another row while still
        // fading.
        std::weak_ptr<View> weakTable = weak_from_this();
        View::animate(
            kRowAnimationDuration, [cell] { cell->setAlpha(0); },
            [weakTable, cell](bool) {
                if (auto table = std::static_pointer_cast<TableView>(weakTable.lock())) {
                    table->enqueue(cell);
                } else {
                    cell->removeFromSuperview();
                }
            });
    }
    // From here on the map is keyed by the new positions.
    visible_ = std::move(moved);
    // The selection follows its row to the new place and ends when the row was deleted or
    // reloaded.
    if (selected_) {
        selected_ =
            resolution.oldToNew[static_cast<std::size_t>(selected_->section)][static_cast<std::size_t>(selected_->row)];
    }
    // Headers and footers are asked for again: their sections may have changed.
    setVisibleSupplementary({});

    // Rows with no old counterpart fade in. The set covers the whole table, but tile looks up just
    // the rows it makes cells for.
    std::set<IndexPath> fresh;
    for (std::size_t s = 0; s < resolution.newFromOld.size(); ++s) {
        for (std::size_t r = 0; r < resolution.newFromOld[s].size(); ++r) {
            if (!resolution.newFromOld[s][r]) fresh.insert({static_cast<int>(s), static_cast<int>(r)});
        }
    }
    rebuildGeometry();
    // Without animation the set is empty, so no new cell starts out transparent.
    tile(animated, animated ? fresh : std::set<IndexPath>{});
    return true;
}

// Tiling ------------------------------------------------------------------------------

std::shared_ptr<TableViewCell> TableView::makeCell(const IndexPath& path) {
    std::shared_ptr<TableViewCell> cell;
    if (auto source = dataSource_.lock()) cell = source->tableViewCellForRowAtIndexPath(*this, path);
    // tile uses the result without a null check, so a source that returns nothing gets a blank
    // cell.
    if (!cell) {
        platform::log("Table data source gave no cell; showing an empty row");
        cell = std::make_shared<TableViewCell>();
    }
    cell->setSeparator(separatorStyle_ == TableViewCellSeparatorStyle::SingleLine, separatorColor_);
    if (separatorInset_) cell->setSeparatorInset(*separatorInset_);
    // Set either way, since the cell may be recycled and still show the state of another row. With
    // no selection the comparison is false.
    cell->setSelected(selected_ == path);
    // The row's editing style goes in before the editing state, the same order as in setEditing.
    configureEditing(*cell, path);
    cell->setEditing(editing_);
    return cell;
}

// Without a delegate an editable row offers deletion and indents. A row the source does not let
// the user edit gets the style None whatever the delegate says, and no reorder grip either.
void TableView::configureEditing(TableViewCell& cell, const IndexPath& path) {
    auto source = dataSource_.lock();
    const bool editable = source && source->tableViewCanEditRowAtIndexPath(*this, path);
    TableViewCellEditingStyle style = TableViewCellEditingStyle::Delete;
    bool indent = true;
    askDelegate([&](TableViewDelegate& d) {
        style = d.tableViewEditingStyleForRowAtIndexPath(*this, path);
        indent = d.tableViewShouldIndentWhileEditingRowAtIndexPath(*this, path);
    });
    cell.setEditingStyle(editable ? style : TableViewCellEditingStyle::None);
    cell.setShouldIndentWhileEditing(indent);
    cell.setShowsReorderControl(editable && canMoveRows(path));
}

// Brings the cells in line with the geometry and the scroll position. Cells that left are queued
// first, so that rows coming in during the same pass can reuse them.
void TableView::tile(bool animated, const std::set<IndexPath>& fadeIn) {
    // The origin of the bounds moves with scrolling, so this is the visible part of the content.
    const Rect visibleRect = bounds();
    const auto rows = geometry_.indexPathsBetween(visibleRect.minY(), visibleRect.maxY());
    const std::set<IndexPath> wanted(rows.begin(), rows.end());

    for (auto it = visible_.begin(); it != visible_.end();) {
        // The cell being dragged stays even when its original row has scrolled out of view; the
        // finger still holds it.
        if (wanted.count(it->first) || it->second == reorderCell_) {
            ++it;
            continue;
        }
        askDelegate([&](TableViewDelegate& d) {
            d.tableViewDidEndDisplayingCellForRowAtIndexPath(*this, *it->second, it->first);
        });
        // The map entry is still needed for the delegate call and for the queue, so it is erased
        // last.
        enqueue(it->second);
        it = visible_.erase(it);
    }

    std::vector<std::shared_ptr<TableViewCell>> appearing;
    for (const auto& path : rows) {
        const Rect rect = rectForRowAtIndexPath(path);
        auto found = visible_.find(path);
        if (found != visible_.end()) {
            // Its frame follows the finger in onReorder, and setting it here would pull it back to
            // its old slot.
            if (found->second == reorderCell_) continue;
            auto cell = found->second;
            if (animated) {
                View::animate(kRowAnimationDuration, [&] { cell->setFrame(rect); });
            } else {
                cell->setFrame(rect);
            }
            continue;
        }
        std::shared_ptr<TableViewCell> cell;
        // When tile runs inside an animation, a new cell would otherwise fly in from an empty
        // frame. Frame, first layout and starting alpha are therefore set without one.
        View::performWithoutAnimation([&] {
            cell = makeCell(path);
            cell->setFrame(rect);
            // Rows go above the refresh control and background but beneath section headers, which
            // addSubview puts on top.
            if (backgroundView_ || refreshControl_) {
                insertSubviewAbove(cell,
                                   refreshControl_ ? static_cast<View*>(refreshControl_.get()) : backgroundView_.get());
            } else {
                insertSubview(cell, 0);
            }
            cell->layoutIfNeeded();
            if (fadeIn.count(path)) cell->setAlpha(0);
        });
        // Stored before the delegate hears of it, so cellForRowAtIndexPath already finds the cell
        // during that call.
        visible_[path] = cell;
        askDelegate([&](TableViewDelegate& d) { d.tableViewWillDisplayCellForRowAtIndexPath(*this, *cell, path); });
        if (fadeIn.count(path)) appearing.push_back(cell);
    }
    if (!appearing.empty()) {
        View::animate(kRowAnimationDuration, [&] {
            for (auto& cell : appearing) cell->setAlpha(1);
        });
    }
    placeSupplementaryViews(visibleRect.minY(), visibleRect.maxY());
    placeFixedViews();
}

// The delegate's own view comes first, then a standard view with the source's title, then nothing.
// Null means no view is shown, though the height in the geometry stays reserved.
std::shared_ptr<View> TableView::makeSupplementaryView(int section, bool header) {
    std::shared_ptr<View> view;
    askDelegate([&](TableViewDelegate& d) {
        view = header ? d.tableViewViewForHeaderInSection(*this, section)
                      : d.tableViewViewForFooterInSection(*this, section);
    });
    if (view) return view;
    auto source = dataSource_.lock();
    if (!source) return nullptr;
    auto title = header ? source->tableViewTitleForHeaderInSection(*this, section)
                        : source->tableViewTitleForFooterInSection(*this, section);
    if (!title) return nullptr;
    auto standard = std::make_shared<TableViewHeaderFooterView>();
    const bool grouped = style_ == TableViewStyle::Grouped;
    standard->setGroupedStyle(grouped);
    standard->setBackgroundColor(grouped ? Color::clear() : Color::rgb255(247, 247, 247));
    standard->textLabel()->setText(grouped && header ? upper(*title) : *title);
    return standard;
}

// Replaces the set of shown headers and footers. A view that keeps its key stays where it is; the
// others are removed, and those with an identifier are queued. An empty map clears them all.
void TableView::setVisibleSupplementary(std::map<std::pair<int, bool>, std::shared_ptr<View>> views) {
    for (auto& [key, view] : supplementary_) {
        // The count check comes first because views[key] would add an empty entry for a missing
        // key.
        if (views.count(key) && views[key] == view) continue;
        view->removeFromSuperview();
        if (auto reusable = std::dynamic_pointer_cast<TableViewHeaderFooterView>(view)) {
            if (!reusable->reuseIdentifier().empty())
                headerFooterQueue_[reusable->reuseIdentifier()].push_back(reusable);
        }
    }
    supplementary_ = std::move(views);
}

void TableView::placeSupplementaryViews(double top, double bottom) {
    std::map<std::pair<int, bool>, std::shared_ptr<View>> next;
    for (int section : geometry_.sectionsBetween(top, bottom)) {
        for (bool header : {true, false}) {
            const Rect rect = header ? rectForHeaderInSection(section) : rectForFooterInSection(section);
            // A section is listed when either its header or its footer is in range, so each is
            // tested by itself. Touching an edge is not enough: a header from 60 to 100 is left
            // out when top is 100.
            if (rect.height() <= 0 || rect.maxY() <= top || rect.minY() >= bottom) continue;
            const std::pair<int, bool> key{section, header};
            auto existing = supplementary_.find(key);
            std::shared_ptr<View> view = existing != supplementary_.end() ? existing->second : nullptr;
            if (!view) {
                view = makeSupplementaryView(section, header);
                if (!view) continue;
                view->setFrame(rect);
                addSubview(view);
                askDelegate([&](TableViewDelegate& d) {
                    if (header) {
                        d.tableViewWillDisplayHeaderViewForSection(*this, *view, section);
                    } else {
                        d.tableViewWillDisplayFooterViewForSection(*this, *view, section);
                    }
                });
            }
            // Existing views are placed again too, as changes above them may have moved their
            // section.
            view->setFrame(rect);
            next[key] = view;
        }
    }
    // Views that did not make it into the new map have scrolled away and are recycled here.
    setVisibleSupplementary(std::move(next));
}

// Runs on every tile, because views that should stay put on screen must follow the moving bounds.
void TableView::placeFixedViews() {
    const Rect b = bounds();
    if (backgroundView_) backgroundView_->setFrame(b);
    // While refreshing, the control has a fixed place in the content and scrolls with it.
    if (refreshControl_ && refreshControl_->isRefreshing()) {
        refreshControl_->setFrame({0, -contentInset().top, b.width(), RefreshControl::kHeight});
    } else if (refreshControl_) {
        // Revealed as the content is pulled down past its top.
        const double pulled = std::max(0.0, -contentInset().top - b.minY());
        // With a top inset of 64 and an offset of -94, the content is pulled 30 points past its
        // rest position, so 30 points of the control show, up to its full height.
        refreshControl_->setFrame({0, b.minY(), b.width(), std::min(RefreshControl::kHeight, pulled)});
        refreshControl_->setHidden(!isDragging() || pulled <= 0);
    }
    if (tableHeaderView_) {
        Rect r = tableHeaderView_->frame();
        tableHeaderView_->setFrame({0, 0, b.width(), r.height()});
    }
    if (tableFooterView_) {
        Rect r = tableFooterView_->frame();
        // The footer's position comes from the geometry, so it follows the last section when rows
        // come or go.
        tableFooterView_->setFrame({0, geometry_.tableFooterY(), b.width(), r.height()});
    }
}

void TableView::layoutSubviews() {
    ScrollView::layoutSubviews();
    // The first layout, and the first after a new source or delegate, does the deferred load,
    // which already tiles.
    if (!loaded_) {
        reloadData();
        return;
    }
    // After a change of width, the content size is corrected here and tile gives the cells their
    // new width.
    if (contentSize().width != bounds().width()) setContentSize({bounds().width(), geometry_.contentHeight()});
    tile(false);
}

void TableView::contentOffsetDidChange() {
    // Scrolling arrives here for each change of offset. Until the table is loaded the geometry
    // does not match the data source, so nothing is tiled.
    if (loaded_) tile(false);
}

void TableView::dragDidEnd() {
    // The same pulled distance as in placeFixedViews, but it may be negative when the content was
    // not pulled past its top.
    if (refreshControl_) refreshControl_->pullEnded(-contentInset().top - contentOffset().y);
}

// Rows on screen ----------------------------------------------------------------------

std::shared_ptr<TableViewCell> TableView::cellForRowAtIndexPath(const IndexPath& indexPath) const {
    // Null for a row that is off screen, even if the row exists.
    auto found = visible_.find(indexPath);
    return found == visible_.end() ? nullptr : found->second;
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell* cell) const {
    for (const auto& [path, shown] : visible_) {
        // Compares identity, so a cell that has been recycled away has no path.
        if (shown.get() == cell) return path;
    }
    return std::nullopt;
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(Point point) const {
    // The point is in content coordinates, as the rows are. The right edge itself is already
    // outside.
    if (point.x < 0 || point.x >= bounds().width()) return std::nullopt;
    return geometry_.indexPathAtY(point.y);
}

// Same order as visibleCells, so the two lists match index by index.
std::vector<IndexPath> TableView::indexPathsForVisibleRows() const {
    std::vector<IndexPath> paths;
    for (const auto& [path, cell] : visible_) paths.push_back(path);
    return paths;
}

std::vector<std::shared_ptr<TableViewCell>> TableView::visibleCells() const {
    std::vector<std::shared_ptr<TableViewCell>> cells;
    for (const auto& [path, cell] : visible_) cells.push_back(cell);
    return cells;
}

Rect TableView::rectForRowAtIndexPath(const IndexPath& indexPath) const {
    // A path that does not exist gives an empty rect.
    if (!geometry_.contains(indexPath)) return {};
    return {0, geometry_.rowY(indexPath), bounds().width(), geometry_.rowHeight(indexPath)};
}

// The position depends on the geometry alone and not on the scroll offset, so headers scroll away
// with their section.
Rect TableView::rectForHeaderInSection(int section) const {
    return {0, geometry_.headerY(section), bounds().width(), geometry_.headerHeight(section)};
}

Rect TableView::rectForFooterInSection(int section) const {
    return {0, geometry_.footerY(section), bounds().width(), geometry_.footerHeight(section)};
}

std::shared_ptr<View> TableView::headerViewForSection(int section) const {
    // The second part of the key is true for headers and false for footers.
    auto found = supplementary_.find({section, true});
    return found == supplementary_.end() ? nullptr : found->second;
}

std::shared_ptr<View> TableView::footerViewForSection(int section) const {
    auto found = supplementary_.find({section, false});
    return found == supplementary_.end() ? nullptr : found->second;
}

void TableView::scrollToRowAtIndexPath(const IndexPath& indexPath, TableViewScrollPosition position, bool animated) {
    // Makes the call work right after a data source was set, before any layout pass.
    if (!loaded_) reloadData();
    if (!geometry_.contains(indexPath)) return;
    const Rect row = rectForRowAtIndexPath(indexPath);
    const double height = bounds().height();
    double y = contentOffset().y;
    switch (position) {
        case TableViewScrollPosition::Top:
            y = row.minY();
            break;
        case TableViewScrollPosition::Middle:
            // For a row from 400 to 444 in a view 300 high, Top gives 400, Middle 272 and Bottom
            // 144.
            y = row.midY() - height / 2;
            break;
        case TableViewScrollPosition::Bottom:
            y = row.maxY() - height;
            break;
        case TableViewScrollPosition::None:
            // Scrolls as little as possible, and not at all when the row is fully visible. At
            // offset 200 and height 300, a row from 480 to 524 gives 224. A row taller than the
            // view ends up aligned at its bottom.
            if (row.minY() < y) y = row.minY();
            if (row.maxY() > y + height) y = row.maxY() - height;
            break;
    }
    const Rect limits = offsetLimits();
    // Near the ends of the table the wanted position may not be reachable, so the offset stops at
    // the limits.
    setContentOffset({contentOffset().x, std::clamp(y, limits.minY(), limits.maxY())}, animated);
}

// Selection and editing -----------------------------------------------------------------

void TableView::selectRowAtIndexPath(const IndexPath& indexPath, bool animated, TableViewScrollPosition position) {
    // At most one row is selected. The delegate is not told about selections made through this
    // call; onTap does that itself.
    if (selected_ && *selected_ != indexPath) deselectRowAtIndexPath(*selected_, false);
    // Remembered even when the row is off screen; makeCell marks the cell once it appears.
    selected_ = indexPath;
    if (auto cell = cellForRowAtIndexPath(indexPath)) cell->setSelected(true, animated);
    // None means no scrolling here, whereas scrollToRowAtIndexPath takes it as the shortest
    // scroll.
    if (position != TableViewScrollPosition::None) scrollToRowAtIndexPath(indexPath, position, animated);
}

void TableView::deselectRowAtIndexPath(const IndexPath& indexPath, bool animated) {
    if (selected_ == indexPath) selected_.reset();
    if (auto cell = cellForRowAtIndexPath(indexPath)) cell->setSelected(false, animated);
}

void TableView::setEditing(bool editing, bool animated) {
    if (editing_ == editing) return;
    editing_ = editing;
    // An open delete button belongs to the mode being left.
    hideDeleteConfirmation();
    for (auto& [path, cell] : visible_) {
        // The questions about the row are asked again, as the answers may depend on the mode.
        configureEditing(*cell, path);
        cell->setEditing(editing, animated);
    }
}

std::shared_ptr<TableViewEditingDataSource> TableView::editingDataSource() const {
    // Editing is an optional interface of the data source; null means that it does not commit
    // edits, or that it is gone.
    return std::dynamic_pointer_cast<TableViewEditingDataSource>(dataSource_.lock());
}

bool TableView::canSwipeDelete(const IndexPath& path) {
    auto source = dataSource_.lock();
    // The cast of a null pointer is null, so this also covers a missing source before it is used
    // below. In editing mode the delete controls take over from the swipe.
    if (editing_ || !dynamic_cast<TableViewEditingDataSource*>(source.get())) return false;
    if (!source->tableViewCanEditRowAtIndexPath(*this, path)) return false;
    TableViewCellEditingStyle style = TableViewCellEditingStyle::Delete;
    askDelegate([&](TableViewDelegate& d) { style = d.tableViewEditingStyleForRowAtIndexPath(*this, path); });
    return style == TableViewCellEditingStyle::Delete;
}

bool TableView::isOnReorderGrip(Point point) {
    if (!editing_) return false;
    auto path = indexPathForRowAtPoint(point);
    if (!path) return false;
    auto cell = cellForRowAtIndexPath(*path);
    // The grip's rect is in the cell's coordinates, so the point is converted first.
    return cell && cell->reorderControlRect().contains(cell->convertPointFrom(point, this));
}

// Claims a drag for the table when the scroll view wants it, when it starts on a reorder grip, or
// when it is a mostly leftward move on a row that can be deleted.
bool TableView::takesDrag(Point start, Point movement) {
    if (ScrollView::takesDrag(start, movement)) return true;
    const Point point = convertPointFrom(start, nullptr);
    if (isOnReorderGrip(point)) return true;
    // A movement of (-10, 4) goes on to the row check; (-4, 10) is too steep and (10, 0) goes the
    // wrong way.
    if (movement.x >= 0 || std::abs(movement.x) < std::abs(movement.y)) return false;
    const auto path = indexPathForRowAtPoint(point);
    return path && canSwipeDelete(*path);
}

bool TableView::canMoveRows(const IndexPath& path) {
    auto source = dataSource_.lock();
    // The cast is checked first, so a source without the reordering interface is not asked.
    return dynamic_cast<TableViewReorderingDataSource*>(source.get()) &&
           source->tableViewCanMoveRowAtIndexPath(*this, path);
}

void TableView::hideDeleteConfirmation() {
    if (!confirmingDelete_) return;
    // The cell may have scrolled away; the path is forgotten either way.
    if (auto cell = cellForRowAtIndexPath(*confirmingDelete_)) cell->setShowingDeleteConfirmation(false);
    confirmingDelete_.reset();
}

void TableView::onTap(GestureRecognizer& tap) {
    const Point point = tap.locationInView(this);
    const auto path = indexPathForRowAtPoint(point);
    // While a delete button is open, any tap is used up here: it either confirms or closes the
    // button and does not select a row.
    if (confirmingDelete_) {
        // Copied, because hideDeleteConfirmation resets the original before the commit.
        const IndexPath confirming = *confirmingDelete_;
        auto cell = cellForRowAtIndexPath(confirming);
        const bool onButton =
            cell && path == confirming && cell->deleteConfirmationRect().contains(cell->convertPointFrom(point, this));
        hideDeleteConfirmation();
        if (onButton) {
            if (auto source = editingDataSource()) {
                // The table removes nothing itself; the data source drops the item and then calls
                // deleteRowsAtIndexPaths or reloads.
                source->tableViewCommitEditingStyleForRowAtIndexPath(*this, TableViewCellEditingStyle::Delete,
                                                                     confirming);
            }
        }
        return;
    }
    if (!path) return;
    auto cell = cellForRowAtIndexPath(*path);
    if (!cell) return;
    const Point inCell = cell->convertPointFrom(point, this);
    // In editing mode taps act on the delete control alone and never select.
    if (editing_) {
        if (cell->deleteControlRect().contains(inCell)) {
            // Deletion needs a second tap on the confirmation button; other styles such as
            // insertion are committed at once.
            if (cell->editingStyle() == TableViewCellEditingStyle::Delete) {
                cell->setShowingDeleteConfirmation(true);
                confirmingDelete_ = *path;
            } else if (auto source = editingDataSource()) {
                source->tableViewCommitEditingStyleForRowAtIndexPath(*this, cell->editingStyle(), *path);
            }
        }
        return;
    }
    if (!allowsSelection_) return;
    // Selected before the delegate is told, so the delegate can deselect the row again within its
    // callback.
    selectRowAtIndexPath(*path, false, TableViewScrollPosition::None);
    askDelegate([&](TableViewDelegate& d) { d.tableViewDidSelectRowAtIndexPath(*this, *path); });
}

void TableView::onSwipe(GestureRecognizer& swipe, bool left) {
    if (swipe.state() != GestureRecognizer::State::Ended) return;
    if (!left) {
        hideDeleteConfirmation();
        return;
    }
    const auto path = indexPathForRowAtPoint(swipe.locationInView(this));
    if (!path || !canSwipeDelete(*path)) return;
    // One path is remembered, so another row's button is closed before this one opens.
    hideDeleteConfirmation();
    if (auto cell = cellForRowAtIndexPath(*path)) {
        cell->setShowingDeleteConfirmation(true);
        confirmingDelete_ = *path;
    }
}

// During the drag rows move on screen only: the geometry, the keys of visible_ and the data source
// keep the old order until the finger lifts.
void TableView::onReorder(PanGestureRecognizer& pan) {
    const Point point = pan.locationInView(this);
    switch (pan.state()) {
        case GestureRecognizer::State::Began: {
            const Point start = point - pan.translationInView(this);
            reorderSource_ = indexPathForRowAtPoint(start);
            if (!reorderSource_) return;
            reorderCell_ = cellForRowAtIndexPath(*reorderSource_);
            if (!reorderCell_) {
                reorderSource_.reset();
                return;
            }
            reorderTarget_ = reorderSource_;
            // Keeps the cell from jumping under the finger. Grabbed at 118 with its centre at 110,
            // the offset is 8, so a finger at 200 puts the centre at 192.
            reorderGrabOffset_ = start.y - reorderCell_->center().y;
            bringSubviewToFront(reorderCell_.get());
            reorderCell_->setAlpha(0.9);
            // The finger has already moved when the pan begins, so the cell is placed right away.
            [[fallthrough]];
        }
        case GestureRecognizer::State::Changed: {
            // Reached without a cell when the drag began where no row could be picked up.
            if (!reorderCell_) return;
            const int section = reorderSource_->section;
            const int rows = geometry_.numberOfRows(section);
            Rect moving = reorderCell_->frame();
            const double centerY = point.y - reorderGrabOffset_;
            moving.origin.y = centerY - moving.height() / 2;
            View::performWithoutAnimation([&] { reorderCell_->setFrame(moving); });
            // The row under the dragged cell's centre, kept within its section.
            int target = reorderTarget_->row;
            // If the centre is over no row of this section, the checks below clamp to its first or
            // last row; otherwise the previous target stays.
            if (auto under = geometry_.indexPathAtY(centerY); under && under->section == section) {
                target = under->row;
            } else if (centerY < geometry_.rowY({section, 0})) {
                target = 0;
            } else if (rows > 0 &&
                       centerY >= geometry_.rowY({section, rows - 1}) + geometry_.rowHeight({section, rows - 1})) {
                target = rows - 1;
            }
            // The other rows are animated again only when the landing place changes, not for each
            // movement.
            if (target == reorderTarget_->row) return;
            reorderTarget_ = IndexPath{section, target};
            // The other rows make room where the dragged one would land.
            const int from = reorderSource_->row;
            const double shift = geometry_.rowHeight(*reorderSource_);
            View::animate(0.2, [&] {
                for (auto& [path, cell] : visible_) {
                    if (cell == reorderCell_ || path.section != section) continue;
                    // Starts from the geometry and not from the current frame, so shifts do not
                    // add up over several targets.
                    Rect rect = rectForRowAtIndexPath(path);
                    // Dragging row 1 to 3 moves the rows 2 and 3 up by the dragged row's height;
                    // dragging row 3 to 1 moves the rows 1 and 2 down.
                    if (from < target && path.row > from && path.row <= target) rect.origin.y -= shift;
                    if (target < from && path.row >= target && path.row < from) rect.origin.y += shift;
                    cell->setFrame(rect);
                }
            });
            return;
        }
        default: {
            if (!reorderCell_) return;
            // Moving the pointer out leaves reorderCell_ empty, so tile treats this cell like any
            // other again and slides it into its slot.
            auto cell = std::move(reorderCell_);
            const IndexPath from = *reorderSource_;
            const IndexPath to = *reorderTarget_;
            reorderSource_.reset();
            reorderTarget_.reset();
            cell->setAlpha(1);
            if (from != to) {
                // The source reorders its data first, because applyUpdate reads the new state from
                // it.
                if (auto reordering = std::dynamic_pointer_cast<TableViewReorderingDataSource>(dataSource_.lock()))
                    reordering->tableViewMoveRowAtIndexPathToIndexPath(*this, from, to);
                TableUpdate update;
                update.moveRow(from, to);
                applyUpdate(update, TableViewRowAnimation::Automatic);
            } else {
                // Dropped where it started: the cell slides back and nothing is reported.
                tile(true);
            }
            return;
        }
    }
}

}  // namespace platform::ui
