/*
 * Fills parallel per-column vectors (row counts, selected rows, widths, titles and row views) from
 * the data source and delegate, then lays rows out around the picker's vertical middle. Setting a
 * source or delegate only marks this data stale; the next layout, draw or selectRow call reloads
 * it. Drags and callers both change the selection through selectRow, which moves the delegate's
 * row views and requests a redraw for painted titles. A row shows either a view, placed as a
 * subview, or a title painted by drawRect. Only a finished drag reports a selection to the
 * delegate.
 */
#include "platform/ui/PickerView.hpp"

#include <algorithm>
#include <cmath>

#include <cairo.h>

#include "platform/ui/Layer.hpp"
#include "platform/ui/TextLayout.hpp"

namespace platform::ui {

PickerView::PickerView(Rect frame) : View(frame) {
    setBackgroundColor(Color::clear());
    // Rows just past the top or bottom edge may still overlap it, so the frame has to cut them
    // off.
    setClipsToBounds(true);
    pan_ = std::make_shared<PanGestureRecognizer>(
        [this](GestureRecognizer& r) { onPan(static_cast<PanGestureRecognizer&>(r)); });
    addGestureRecognizer(pan_);
}

void PickerView::setDataSource(std::weak_ptr<PickerViewDataSource> source) {
    dataSource_ = std::move(source);
    // Nothing is asked of the source here; clearing the flag leaves that to the next layout, draw
    // or selectRow.
    loaded_ = false;
    setNeedsLayout();
}

void PickerView::setDelegate(std::weak_ptr<PickerViewDelegate> delegate) {
    delegate_ = std::move(delegate);
    loaded_ = false;
    setNeedsLayout();
}

// Reads the stored counts and never triggers a load, so it gives 0 until the first reload.
int PickerView::numberOfRowsInComponent(int component) const {
    if (component < 0 || component >= numberOfComponents()) return 0;
    return rowCounts_[static_cast<std::size_t>(component)];
}

int PickerView::selectedRowInComponent(int component) const {
    if (component < 0 || component >= numberOfComponents()) return -1;
    // An empty column still stores 0 in selected_, so the row count is what tells "no rows" from
    // "row 0".
    return numberOfRowsInComponent(component) > 0 ? selected_[static_cast<std::size_t>(component)] : -1;
}

void PickerView::selectRow(int row, int component, bool) {
    // Without this, a selection made before the first layout would find no components and be
    // dropped.
    if (!loaded_) reloadAllComponents();
    if (component < 0 || component >= numberOfComponents()) return;
    const int rows = numberOfRowsInComponent(component);
    // With 5 rows, a request for row 9 selects 4 and one for row -2 selects 0.
    selected_[static_cast<std::size_t>(component)] = rows > 0 ? std::clamp(row, 0, rows - 1) : 0;
    placeRowViews();
    setNeedsDisplay();
}

double PickerView::rowHeight(int component) {
    double height = 32;
    if (auto d = delegate_.lock()) height = d->pickerViewRowHeightForComponent(*this, component);
    // A zero or negative answer falls back to 32, because onPan divides by this height.
    return height > 0 ? height : 32;
}

void PickerView::reloadAllComponents() {
    // Set before the delegate and source are called, so a callback that calls selectRow does not
    // start a second full reload.
    loaded_ = true;
    int components = 0;
    if (auto source = dataSource_.lock()) components = std::max(0, source->numberOfComponentsInPickerView(*this));
    // Counts start at 0 because each reloadComponent call ends in placeRowViews, which walks all
    // columns; those not yet reloaded then have no rows to place.
    rowCounts_.assign(static_cast<std::size_t>(components), 0);
    widths_.assign(static_cast<std::size_t>(components), 0);
    if (auto delegate = delegate_.lock())
        for (int c = 0; c < components; ++c)
            widths_[static_cast<std::size_t>(c)] = std::max(0.0, delegate->pickerViewWidthForComponent(*this, c));
    // Unlike the other vectors, this one keeps its old values, so the selection survives a reload;
    // reloadComponent clamps it to the new row count.
    selected_.resize(static_cast<std::size_t>(components), 0);
    titles_.assign(static_cast<std::size_t>(components), {});
    // The views leave the screen but stay in rowViews_, where reloadComponent finds them to offer
    // for reuse. This must come before the resize, which drops the columns that no longer exist.
    for (auto& views : rowViews_)
        for (auto& v : views)
            if (v) v->removeFromSuperview();
    rowViews_.resize(static_cast<std::size_t>(components));
    for (int c = 0; c < components; ++c) reloadComponent(c);
}

void PickerView::reloadComponent(int component) {
    if (component < 0 || component >= numberOfComponents()) return;
    const auto index = static_cast<std::size_t>(component);
    int rows = 0;
    if (auto source = dataSource_.lock())
        rows = std::max(0, source->pickerViewNumberOfRowsInComponent(*this, component));
    rowCounts_[index] = rows;
    selected_[index] = rows > 0 ? std::clamp(selected_[index], 0, rows - 1) : 0;
    auto delegate = delegate_.lock();
    // The old views are set aside so that each can be offered to the delegate for the same row
    // number while the new list is built.
    auto old = std::move(rowViews_[index]);
    rowViews_[index].assign(static_cast<std::size_t>(rows), nullptr);
    titles_[index].assign(static_cast<std::size_t>(rows), {});
    for (int r = 0; r < rows; ++r) {
        if (!delegate) break;
        std::shared_ptr<View> reusing =
            static_cast<std::size_t>(r) < old.size() ? old[static_cast<std::size_t>(r)] : nullptr;
        auto view = delegate->pickerViewViewForRowForComponentReusingView(*this, r, component, reusing);
        if (reusing && reusing != view) reusing->removeFromSuperview();
        if (view) {
            rowViews_[index][static_cast<std::size_t>(r)] = view;
            if (view->superview() != this) addSubview(view);
        } else {
            // A title is requested only when the delegate gives no view; a missing title becomes
            // an empty string.
            titles_[index][static_cast<std::size_t>(r)] =
                delegate->pickerViewTitleForRowForComponent(*this, r, component).value_or("");
        }
    }
    // Views of rows past the new end were never offered for reuse and would otherwise stay on
    // screen.
    for (std::size_t r = static_cast<std::size_t>(rows); r < old.size(); ++r)
        if (old[r]) old[r]->removeFromSuperview();
    placeRowViews();
    setNeedsDisplay();
}

// Columns without a width split what the others leave. In a picker 320 wide, widths 100, 0 and 0
// give a share of 110, so the columns start at 0, 100 and 210. With two columns of 100 and none
// sharing, the first starts at (320 - 200) / 2 = 60. A negative component is treated as 0.
Rect PickerView::componentRect(int component) const {
    const Rect b = bounds();
    double given = 0;
    int shared = 0;
    for (double width : widths_) {
        given += width;
        if (width <= 0) ++shared;
    }
    // Before any load, component 0 gets the picker's full width.
    if (widths_.empty()) shared = 1;
    const double share = shared > 0 ? std::max(0.0, b.width() - given) / shared : 0;
    auto widthOf = [&](std::size_t c) { return c < widths_.size() && widths_[c] > 0 ? widths_[c] : share; };
    double x = b.minX() + (shared > 0 ? 0 : (b.width() - given) / 2);
    for (std::size_t c = 0; c < static_cast<std::size_t>(std::max(component, 0)); ++c) x += widthOf(c);
    return {x, b.minY(), widthOf(static_cast<std::size_t>(std::max(component, 0))), b.height()};
}

// Gives nullptr for a row drawn as a title. Rows scrolled out of sight still return their view,
// since placeRowViews only hides it.
std::shared_ptr<View> PickerView::viewForRowForComponent(int row, int component) const {
    if (component < 0 || component >= numberOfComponents() || row < 0 || row >= numberOfRowsInComponent(component))
        return nullptr;
    return rowViews_[static_cast<std::size_t>(component)][static_cast<std::size_t>(row)];
}

void PickerView::placeRowViews() {
    for (int c = 0; c < numberOfComponents(); ++c) {
        const Rect column = componentRect(c);
        const double height = rowHeight(c);
        const int selected = selected_[static_cast<std::size_t>(c)];
        for (int r = 0; r < numberOfRowsInComponent(c); ++r) {
            auto& view = rowViews_[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)];
            if (!view) continue;
            // The selected row is centred and the others are stacked from it. In a picker 200 high
            // with rows of 32, selected row 2 starts at 100 - 16 = 84, row 3 at 116, and row 6 at
            // 212, which is hidden. drawRect uses the same formula for titles, so the two must
            // stay in step.
            const double y = column.midY() - height / 2 + (r - selected) * height;
            view->setFrame({column.minX(), y, column.width(), height});
            view->setHidden(y + height < 0 || y > bounds().height());
        }
    }
}

void PickerView::layoutSubviews() {
    View::layoutSubviews();
    if (!loaded_) reloadAllComponents();
    placeRowViews();
}

void PickerView::onPan(PanGestureRecognizer& pan) {
    switch (pan.state()) {
        case GestureRecognizer::State::Began: {
            // Taking the translation off gives the point where the drag started, so the wheel is
            // picked by that and not by where the finger is now.
            const Point start = pan.locationInView(this) - pan.translationInView(this);
            panComponent_ = -1;
            for (int c = 0; c < numberOfComponents(); ++c)
                if (componentRect(c).contains(start)) panComponent_ = c;
            // Kept fixed for the whole drag: each change is worked out from this row and the total
            // translation, so rounding errors do not add up.
            if (panComponent_ >= 0) panStartRow_ = selected_[static_cast<std::size_t>(panComponent_)];
            // Movement already made when the pan begins turns the wheel at once.
            [[fallthrough]];
        }
        case GestureRecognizer::State::Changed: {
            if (panComponent_ < 0) return;
            // Dragging up brings later rows into the band.
            const int moved = static_cast<int>(std::lround(-pan.translationInView(this).y / rowHeight(panComponent_)));
            selectRow(panStartRow_ + moved, panComponent_, false);
            return;
        }
        case GestureRecognizer::State::Ended: {
            if (panComponent_ < 0) return;
            const int component = panComponent_;
            // Cleared before the delegate is called, so its callback finds no drag in progress.
            panComponent_ = -1;
            // This is -1 if a reload during the drag removed the wheel or its rows, and then
            // nothing is reported.
            const int row = selectedRowInComponent(component);
            if (row >= 0 && row != panStartRow_) {
                if (auto d = delegate_.lock()) d->pickerViewDidSelectRowInComponent(*this, row, component);
            }
            return;
        }
        default:
            // A drag that ends in any other way puts the starting row back without telling the
            // delegate.
            if (panComponent_ >= 0) selectRow(panStartRow_, panComponent_, false);
            panComponent_ = -1;
            return;
    }
}

void PickerView::drawRect(_cairo* cr, Rect) {
    if (!loaded_) reloadAllComponents();
    for (int c = 0; c < numberOfComponents(); ++c) {
        const Rect column = componentRect(c);
        const double height = rowHeight(c);
        const int selected = selected_[static_cast<std::size_t>(c)];
        // The selection band.
        cairo_set_source_rgba(cr, 0, 0, 0, 0.12);
        // Two lines half a point thick mark the top and bottom of the selected row.
        cairo_rectangle(cr, column.minX(), column.midY() - height / 2, column.width(), 0.5);
        cairo_rectangle(cr, column.minX(), column.midY() + height / 2, column.width(), 0.5);
        cairo_fill(cr);
        for (int r = 0; r < numberOfRowsInComponent(c); ++r) {
            // Rows with a view are subviews and are drawn as such.
            if (rowViews_[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)]) continue;
            const double y = column.midY() - height / 2 + (r - selected) * height;
            if (y + height < 0 || y > bounds().height()) continue;
            TextStyle style;
            style.font = Font::systemFont(r == selected ? 21 : 18);
            style.alignment = TextAlignment::Center;
            TextLayout layout(titles_[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)], style,
                              column.width() - 8);
            setSourceColor(cr, Color::black(), r == selected ? 1 : 0.4);
            // The layout is 8 points narrower than the column, which leaves 4 on each side; a text
            // 20 high in a row of 32 starts 6 points down.
            layout.draw(cr, {column.minX() + 4, y + (height - layout.size().height) / 2});
        }
    }
}

// Reports the first column only, and nothing when its selected row is shown by a view, because
// such a row has an empty title.
std::optional<std::string> PickerView::dumpText() const {
    if (numberOfComponents() == 0 || numberOfRowsInComponent(0) == 0) return std::nullopt;
    const auto& titles = titles_[0];
    const auto row = static_cast<std::size_t>(selected_[0]);
    if (row < titles.size() && !titles[row].empty()) return titles[row];
    return std::nullopt;
}

}  // namespace platform::ui
