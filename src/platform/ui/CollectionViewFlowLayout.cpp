/*
 * Computes where equal-sized items go in a wrapping grid, and how large the whole grid is. Both
 * frameForItem and contentSize build on itemsPerLine, so they agree on where lines break. Nothing
 * is cached: each call works from the current settings and the bounds passed in.
 */
#include "platform/ui/CollectionViewFlowLayout.hpp"

#include <algorithm>
#include <cmath>

namespace platform::ui {

int CollectionViewFlowLayout::itemsPerLine(Size bounds) const {
    const double room = horizontal() ? bounds.height - sectionInset_.top - sectionInset_.bottom
                                     : bounds.width - sectionInset_.left - sectionInset_.right;
    const double item = horizontal() ? itemSize_.height : itemSize_.width;
    const double step = item + minimumInteritemSpacing_;
    // Written as negations so that NaN also ends up here; a step of zero would otherwise be a
    // divisor below.
    if (!(step > 0) || !(room >= item)) return 1;
    // n items need only n - 1 gaps, so one gap is added to the room: 320 wide with items of 50 and
    // gaps of 10 gives 330 / 60 = 5.5, so 5 items.
    return std::max(1, static_cast<int>(std::floor((room + minimumInteritemSpacing_) / step)));
}

Rect CollectionViewFlowLayout::frameForItem(int index, Size bounds) const {
    const int perLine = itemsPerLine(bounds);
    const int line = index / perLine;
    const int place = index % perLine;
    if (horizontal()) {
        return {sectionInset_.left + line * (itemSize_.width + minimumLineSpacing_),
                sectionInset_.top + place * (itemSize_.height + minimumInteritemSpacing_), itemSize_.width,
                itemSize_.height};
    }
    return {sectionInset_.left + place * (itemSize_.width + minimumInteritemSpacing_),
            sectionInset_.top + line * (itemSize_.height + minimumLineSpacing_), itemSize_.width, itemSize_.height};
}

Size CollectionViewFlowLayout::contentSize(int count, Size bounds) const {
    const int perLine = itemsPerLine(bounds);
    // Division rounded up: 7 items at 3 per line give (7 + 2) / 3 = 3 lines.
    const int lines = count > 0 ? (count + perLine - 1) / perLine : 0;
    if (horizontal()) {
        const double along = lines > 0 ? lines * itemSize_.width + (lines - 1) * minimumLineSpacing_ : 0;
        return {sectionInset_.left + along + sectionInset_.right, bounds.height};
    }
    const double along = lines > 0 ? lines * itemSize_.height + (lines - 1) * minimumLineSpacing_ : 0;
    return {bounds.width, sectionInset_.top + along + sectionInset_.bottom};
}

}  // namespace platform::ui
