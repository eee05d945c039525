#pragma once

#include <string>
#include <vector>

#include "platform/ui/Control.hpp"
#include "platform/ui/Font.hpp"
#include "platform/ui/Geometry.hpp"

namespace platform::ui {

/// A row of equally wide titled segments of which one (or none) is selected. Tapping an
/// unselected segment selects it and sends value-changed.
class SegmentedControl : public Control {
public:
    static constexpr int noSegment = -1;

    explicit SegmentedControl(std::vector<std::string> items = {}, Rect frame = {});

    int numberOfSegments() const { return static_cast<int>(titles_.size()); }
    std::string titleForSegmentAtIndex(int index) const;
    void setTitle(const std::string& title, int index);
    void insertSegmentWithTitle(const std::string& title, int index);
    void removeAllSegments();
    int selectedSegmentIndex() const { return selected_; }
    /// Out-of-range indexes select nothing.
    void setSelectedSegmentIndex(int index);
    /// Where a segment lies in the bounds.
    Rect segmentRect(int index) const;

    void endTracking(const Touch& touch, const Event& event) override;
    void drawRect(_cairo* cr, Rect rect) override;
    std::optional<std::string> dumpText() const override;

private:
    std::vector<std::string> titles_;
    int selected_ = noSegment;
    Font font_ = Font::systemFont(13);
};

}  // namespace platform::ui
