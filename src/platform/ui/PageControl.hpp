#pragma once

#include "platform/ui/Color.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/Geometry.hpp"

namespace platform::ui {

/// A row of page dots. A tap right of the current dot moves one page on, left of it one
/// page back, and sends value-changed.
class PageControl : public Control {
public:
    static constexpr double kDotSize = 7;
    static constexpr double kDotSpacing = 9;

    explicit PageControl(Rect frame = {});

    int numberOfPages() const { return pages_; }
    void setNumberOfPages(int pages);
    int currentPage() const { return current_; }
    /// Clamped to the pages there are.
    void setCurrentPage(int page);
    bool hidesForSinglePage() const { return hidesForSinglePage_; }
    void setHidesForSinglePage(bool hides) { hidesForSinglePage_ = hides; }
    Color pageIndicatorTintColor() const { return dotColor_; }
    void setPageIndicatorTintColor(const Color& c) { dotColor_ = c; }
    Color currentPageIndicatorTintColor() const { return currentDotColor_; }
    void setCurrentPageIndicatorTintColor(const Color& c) { currentDotColor_ = c; }

    /// The size the dots of `pages` pages take.
    static Size sizeForNumberOfPages(int pages);
    Rect dotRect(int page) const;

    void endTracking(const Touch& touch, const Event& event) override;
    void drawRect(_cairo* cr, Rect rect) override;

private:
    int pages_ = 0;
    int current_ = 0;
    bool hidesForSinglePage_ = false;
    Color dotColor_ = Color::withWhite(1, 0.3);
    Color currentDotColor_ = Color::white();
};

}  // namespace platform::ui
