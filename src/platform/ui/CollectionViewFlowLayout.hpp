#pragma once

#include "platform/ui/Geometry.hpp"

namespace platform::ui {

enum class CollectionViewScrollDirection { Vertical, Horizontal };

/// The flow layout of a collection of equal items. Items fill a line across the scroll
/// direction (a row when it scrolls vertically, a column when it scrolls horizontally) from
/// its leading edge, `minimumInteritemSpacing` apart; the next line follows along the scroll
/// direction, `minimumLineSpacing` further on; all of it inside `sectionInset`. A line holds
/// at least one item, however little room there is.
class CollectionViewFlowLayout {
public:
    Size itemSize() const { return itemSize_; }
    void setItemSize(Size size) { itemSize_ = size; }
    double minimumLineSpacing() const { return minimumLineSpacing_; }
    void setMinimumLineSpacing(double spacing) { minimumLineSpacing_ = spacing; }
    double minimumInteritemSpacing() const { return minimumInteritemSpacing_; }
    void setMinimumInteritemSpacing(double spacing) { minimumInteritemSpacing_ = spacing; }
    EdgeInsets sectionInset() const { return sectionInset_; }
    void setSectionInset(EdgeInsets inset) { sectionInset_ = inset; }
    CollectionViewScrollDirection scrollDirection() const { return scrollDirection_; }
    void setScrollDirection(CollectionViewScrollDirection direction) { scrollDirection_ = direction; }

    /// How many items one line holds in a collection view of `bounds`.
    int itemsPerLine(Size bounds) const;
    /// The frame of item `index` (from 0) in a collection view of `bounds`.
    Rect frameForItem(int index, Size bounds) const;
    /// The size of the content that `count` items take in a collection view of `bounds`.
    Size contentSize(int count, Size bounds) const;

private:
    bool horizontal() const { return scrollDirection_ == CollectionViewScrollDirection::Horizontal; }

    Size itemSize_{50, 50};
    double minimumLineSpacing_ = 10;
    double minimumInteritemSpacing_ = 10;
    EdgeInsets sectionInset_;
    CollectionViewScrollDirection scrollDirection_ = CollectionViewScrollDirection::Vertical;
};

}  // namespace platform::ui
