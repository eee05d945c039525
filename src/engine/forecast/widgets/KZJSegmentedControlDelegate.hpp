#pragma once

namespace engine {

/// What a segmented control's scrolled content tells it.
class KZJSegmentedControlDelegate {
public:
    virtual ~KZJSegmentedControlDelegate() = default;
    /// -1 when nothing is selected.
    virtual int getSelectedItemIndex() const = 0;
    virtual int getItemsNumber() const = 0;
};

}  // namespace engine
