#pragma once

#include <optional>
#include <vector>

#include "platform/ui/IndexPath.hpp"

namespace platform::ui {

/// Heights of one table section, top to bottom.
struct SectionMetrics {
    double headerHeight = 0;
    double footerHeight = 0;
    std::vector<double> rowHeights;
};

/// Where every header, row and footer of a table lies along its content, top to bottom,
/// with lookups by position in logarithmic time so that scrolling a long table only
/// touches the rows on screen.
class TableGeometry {
public:
    void reset(std::vector<SectionMetrics> sections, double tableHeaderHeight = 0, double tableFooterHeight = 0);

    int numberOfSections() const { return static_cast<int>(sections_.size()); }
    int numberOfRows(int section) const;
    std::vector<int> rowCounts() const;

    double contentHeight() const { return contentHeight_; }
    double tableHeaderHeight() const { return tableHeaderHeight_; }
    /// Top of the table footer view.
    double tableFooterY() const;

    double rowY(const IndexPath& path) const;
    double rowHeight(const IndexPath& path) const;
    double headerY(int section) const;
    double headerHeight(int section) const;
    double footerY(int section) const;
    double footerHeight(int section) const;

    /// The row whose band holds `y`; none over headers, footers and outside the rows.
    std::optional<IndexPath> indexPathAtY(double y) const;
    /// The rows that overlap [top, bottom), in order.
    std::vector<IndexPath> indexPathsBetween(double top, double bottom) const;
    /// The sections whose header or footer overlaps [top, bottom).
    std::vector<int> sectionsBetween(double top, double bottom) const;

    bool contains(const IndexPath& path) const;

private:
    struct Section {
        SectionMetrics metrics;
        double top = 0;
        /// rowTops[i] is the top of row i; rowTops[count] is the top of the footer.
        std::vector<double> rowTops;
    };
    const Section* section(int index) const;

    std::vector<Section> sections_;
    double tableHeaderHeight_ = 0;
    double tableFooterHeight_ = 0;
    double contentHeight_ = 0;
};

}  // namespace platform::ui
