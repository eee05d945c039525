#pragma once

#include <optional>
#include <string>
#include <unordered_map>

#include "platform/ui/Geometry.hpp"

namespace platform::ui {

class View;

/// Whether a shown view can be seen by a user: a view in the tree may still lie outside the
/// window (a pager's neighbour page, a panel slid away, a part clipped by its superview) or
/// wholly under a view drawn above it that hides what is behind (an opaque screen, a splash,
/// an alert's dimming).
enum class ScreenVisibility { Visible, OutsideWindow, Covered };

/// "outside-window" / "covered", as the tree dumps mark the two; none for a visible view.
std::optional<std::string> visibilityMark(ScreenVisibility visibility);

/// The visibility of every shown view of one tree, worked out once (model values: a view
/// sliding away counts as where it goes). A view counts as covered when a single view drawn
/// after it (not one of its own subviews) hides everything of it that the window shows.
class VisibilityMap {
public:
    explicit VisibilityMap(const View& root);
    /// Visible for the root; OutsideWindow for views not shown (hidden, transparent or not in the tree).
    ScreenVisibility of(const View& view) const;

private:
    std::unordered_map<const View*, ScreenVisibility> visibility_;
};

}  // namespace platform::ui
