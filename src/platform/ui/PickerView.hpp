#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/GestureRecognizer.hpp"
#include "platform/ui/View.hpp"

namespace platform::ui {

class PickerView;

class PickerViewDataSource {
public:
    virtual ~PickerViewDataSource() = default;
    virtual int numberOfComponentsInPickerView(PickerView&) = 0;
    virtual int pickerViewNumberOfRowsInComponent(PickerView&, int component) = 0;
};

/// Row titles or views, widths and heights, and selection; every method is optional.
class PickerViewDelegate {
public:
    virtual ~PickerViewDelegate() = default;
    virtual std::optional<std::string> pickerViewTitleForRowForComponent(PickerView&, int, int) { return std::nullopt; }
    /// A view for the row; `reusing` is a view this picker showed before, for reuse.
    virtual std::shared_ptr<View> pickerViewViewForRowForComponentReusingView(PickerView&, int, int,
                                                                              std::shared_ptr<View> /*reusing*/) {
        return nullptr;
    }
    virtual double pickerViewRowHeightForComponent(PickerView&, int) { return 32; }
    /// 0: the component shares the picker's width with the others that give none. Components
    /// that all give a width sit side by side in the middle of the picker.
    virtual double pickerViewWidthForComponent(PickerView&, int) { return 0; }
    virtual void pickerViewDidSelectRowInComponent(PickerView&, int /*row*/, int /*component*/) {}
};

/// Spinning wheels of rows, one per component, side by side; the row in the middle band
/// is the selected one. A vertical drag over a wheel turns it by whole rows and tells the
/// delegate which row it stopped on.
class PickerView : public View {
public:
    explicit PickerView(Rect frame = {});

    std::weak_ptr<PickerViewDataSource> dataSource() const { return dataSource_; }
    void setDataSource(std::weak_ptr<PickerViewDataSource> source);
    std::weak_ptr<PickerViewDelegate> delegate() const { return delegate_; }
    void setDelegate(std::weak_ptr<PickerViewDelegate> delegate);

    int numberOfComponents() const { return static_cast<int>(rowCounts_.size()); }
    int numberOfRowsInComponent(int component) const;
    /// -1 for a component without rows or out of range.
    int selectedRowInComponent(int component) const;
    /// Selects without telling the delegate (like the platform); out-of-range rows are clamped.
    void selectRow(int row, int component, bool animated);
    void reloadAllComponents();
    void reloadComponent(int component);
    /// The view shown for a row, when the delegate gives views and the row is on screen.
    std::shared_ptr<View> viewForRowForComponent(int row, int component) const;
    Rect componentRect(int component) const;

    void layoutSubviews() override;
    void drawRect(_cairo* cr, Rect rect) override;
    std::optional<std::string> dumpText() const override;

private:
    double rowHeight(int component);
    void onPan(PanGestureRecognizer& pan);
    void placeRowViews();

    std::weak_ptr<PickerViewDataSource> dataSource_;
    std::weak_ptr<PickerViewDelegate> delegate_;
    std::vector<int> rowCounts_;
    std::vector<int> selected_;
    /// The delegate's component widths as of the last reload (0: none given).
    std::vector<double> widths_;
    std::vector<std::vector<std::string>> titles_;
    std::vector<std::vector<std::shared_ptr<View>>> rowViews_;
    bool loaded_ = false;
    std::shared_ptr<PanGestureRecognizer> pan_;
    int panComponent_ = -1;
    int panStartRow_ = 0;
};

}  // namespace platform::ui
