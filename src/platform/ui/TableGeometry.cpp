/*
 * Lays out a table's sections on one vertical axis and answers where things sit and what lies in a
 * band of it. One call to `reset` turns heights into running tops, and the queries then read those
 * stored positions without changing them. Heights are clamped to zero or more, so positions never
 * decrease from section to section or row to row, and the binary searches in `indexPathsBetween`
 * depend on that order. Positions count from the top of the table header.
 */
#include "platform/ui/TableGeometry.hpp"

#include <algorithm>

namespace platform::ui {

// Walks down the table once with `y` as the running edge. With a table header of 10 and one
// section of header 20, rows 40 and 40 and footer 5, the section's top is 10, its `rowTops` are
// 30, 70 and 110, and the next section starts at 115.
void TableGeometry::reset(std::vector<SectionMetrics> sections, double tableHeaderHeight, double tableFooterHeight) {
    sections_.clear();
    sections_.reserve(sections.size());
    // With 0.0 as the first argument, `std::max` also turns a NaN height into 0.
    tableHeaderHeight_ = std::max(0.0, tableHeaderHeight);
    tableFooterHeight_ = std::max(0.0, tableFooterHeight);
    double y = tableHeaderHeight_;
    for (auto& metrics : sections) {
        Section section;
        section.top = y;
        section.metrics = std::move(metrics);
        section.metrics.headerHeight = std::max(0.0, section.metrics.headerHeight);
        section.metrics.footerHeight = std::max(0.0, section.metrics.footerHeight);
        y += section.metrics.headerHeight;
        section.rowTops.reserve(section.metrics.rowHeights.size() + 1);
        for (double& height : section.metrics.rowHeights) {
            height = std::max(0.0, height);
            section.rowTops.push_back(y);
            y += height;
        }
        // One entry more than there are rows: the bottom of the last row, which is also the
        // footer's top. It keeps `rowTops.back()` valid in a section without rows and lets
        // `tops[row + 1]` serve as the bottom of every row.
        section.rowTops.push_back(y);
        y += section.metrics.footerHeight;
        sections_.push_back(std::move(section));
    }
    contentHeight_ = y + tableFooterHeight_;
}

// The pointer leads into `sections_`, so the next `reset` invalidates it.
const TableGeometry::Section* TableGeometry::section(int index) const {
    if (index < 0 || index >= numberOfSections()) return nullptr;
    return &sections_[static_cast<std::size_t>(index)];
}

int TableGeometry::numberOfRows(int index) const {
    const Section* s = section(index);
    return s ? static_cast<int>(s->metrics.rowHeights.size()) : 0;
}

std::vector<int> TableGeometry::rowCounts() const {
    std::vector<int> counts;
    counts.reserve(sections_.size());
    for (const auto& s : sections_) counts.push_back(static_cast<int>(s.metrics.rowHeights.size()));
    return counts;
}

double TableGeometry::tableFooterY() const {
    return contentHeight_ - tableFooterHeight_;
}

bool TableGeometry::contains(const IndexPath& path) const {
    return path.row >= 0 && path.row < numberOfRows(path.section);
}

// An unknown path gives 0, which can also be a real row's position; `contains` tells them apart.
double TableGeometry::rowY(const IndexPath& path) const {
    if (!contains(path)) return 0;
    return sections_[static_cast<std::size_t>(path.section)].rowTops[static_cast<std::size_t>(path.row)];
}

double TableGeometry::rowHeight(const IndexPath& path) const {
    if (!contains(path)) return 0;
    return sections_[static_cast<std::size_t>(path.section)].metrics.rowHeights[static_cast<std::size_t>(path.row)];
}

double TableGeometry::headerY(int index) const {
    const Section* s = section(index);
    return s ? s->top : 0;
}

double TableGeometry::headerHeight(int index) const {
    const Section* s = section(index);
    return s ? s->metrics.headerHeight : 0;
}

double TableGeometry::footerY(int index) const {
    const Section* s = section(index);
    return s ? s->rowTops.back() : 0;
}

double TableGeometry::footerHeight(int index) const {
    const Section* s = section(index);
    return s ? s->metrics.footerHeight : 0;
}

// None when `y` falls on a header, a footer or outside the rows.
std::optional<IndexPath> TableGeometry::indexPathAtY(double y) const {
    auto rows = indexPathsBetween(y, y);
    if (rows.empty()) return std::nullopt;
    return rows.front();
}

std::vector<IndexPath> TableGeometry::indexPathsBetween(double top, double bottom) const {
    std::vector<IndexPath> result;
    // A zero-height band still asks for the row under one point.
    const bool point = bottom <= top;
    // The first section that ends below `top`.
    auto first = std::partition_point(sections_.begin(), sections_.end(), [&](const Section& s) {
        // A section ending exactly at `top` is skipped, as its bottom edge belongs to what
        // follows.
        return s.rowTops.back() + s.metrics.footerHeight <= top;
    });
    for (auto it = first; it != sections_.end(); ++it) {
        if (point ? it->top > top : it->top >= bottom) break;
        const auto& tops = it->rowTops;
        const auto rowCount = it->metrics.rowHeights.size();
        // First row whose bottom lies below `top`.
        auto row = static_cast<std::size_t>(std::upper_bound(tops.begin() + 1, tops.end(), top) - (tops.begin() + 1));
        for (; row < rowCount; ++row) {
            const double rowTop = tops[row];
            const double rowBottom = tops[row + 1];
            if (point ? rowTop > top : rowTop >= bottom) break;
            if (rowBottom <= rowTop) continue;  // zero-height rows are never on screen
            if (point && !(top >= rowTop && top < rowBottom)) continue;
            result.push_back(IndexPath{static_cast<int>(it - sections_.begin()), static_cast<int>(row)});
        }
    }
    return result;
}

// Finds sections whose header or footer shows in the band; one with only rows in it is left out.
// Edges that merely touch the band don't count.
std::vector<int> TableGeometry::sectionsBetween(double top, double bottom) const {
    std::vector<int> result;
    for (std::size_t i = 0; i < sections_.size(); ++i) {
        const auto& s = sections_[i];
        const double headerBottom = s.top + s.metrics.headerHeight;
        const double footerTop = s.rowTops.back();
        const double footerBottom = footerTop + s.metrics.footerHeight;
        const bool header = s.metrics.headerHeight > 0 && s.top < bottom && headerBottom > top;
        const bool footer = s.metrics.footerHeight > 0 && footerTop < bottom && footerBottom > top;
        if (header || footer) result.push_back(static_cast<int>(i));
    }
    return result;
}

}  // namespace platform::ui
