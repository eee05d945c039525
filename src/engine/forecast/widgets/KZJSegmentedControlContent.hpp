/*
 * Adapts the toolkit's segmented control to the delegate interface by forwarding its selected
 * index and segment count, so the scrolling controller can query it without depending on this
 * class.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/forecast/widgets/KZJSegmentedControlDelegate.hpp"
#include "platform/ui/SegmentedControl.hpp"

namespace engine {

/// A segmented control that a `KZJSegmentedControl` can scroll.
class KZJSegmentedControlContent : public platform::ui::SegmentedControl, public KZJSegmentedControlDelegate {
public:
    using SegmentedControl::SegmentedControl;
    int getSelectedItemIndex() const override { return selectedSegmentIndex(); }
    int getItemsNumber() const override { return numberOfSegments(); }
};

}  // namespace engine
