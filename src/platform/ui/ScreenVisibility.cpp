#include "platform/ui/ScreenVisibility.hpp"

#include <vector>

#include "platform/ui/AlertView.hpp"
#include "platform/ui/View.hpp"

namespace platform::ui {

namespace {

struct Placed {
    const View* view;
    Rect seen;          // the part the window shows, in window coordinates (before covers)
    size_t subtreeEnd;  // index after the view's last descendant in drawing order
    bool hides;
};

/// Nothing behind an opaque background shows through; an alert's dimming blocks the screen
/// behind it until a button is pressed.
bool hidesViewsBelow(const View& view) {
    return view.backgroundColor().a >= 1 || dynamic_cast<const AlertView*>(&view) != nullptr;
}

bool shown(const View& view) {
    return !view.isHidden() && view.alpha() > 0;
}

/// Walks the tree in drawing order; `clip` is what the ancestors let through.
void place(const View& view, const View& root, Rect clip, bool opaqueChain, std::vector<Placed>& out) {
    if (!shown(view)) return;
    const Rect frame = view.convertRectTo(view.bounds(), &root);
    const Rect seen = frame.intersection(clip);
    opaqueChain = opaqueChain && view.alpha() >= 1;
    const size_t index = out.size();
    out.push_back({&view, seen, 0, opaqueChain && hidesViewsBelow(view)});
    const Rect inner = view.clipsToBounds() ? seen : clip;
    for (const auto& sub : view.subviews()) place(*sub, root, inner, opaqueChain, out);
    out[index].subtreeEnd = out.size();
}

}  // namespace

std::optional<std::string> visibilityMark(ScreenVisibility visibility) {
    switch (visibility) {
        case ScreenVisibility::Visible:
            return std::nullopt;
        case ScreenVisibility::OutsideWindow:
            return "outside-window";
        case ScreenVisibility::Covered:
            return "covered";
    }
    return std::nullopt;
}

VisibilityMap::VisibilityMap(const View& root) {
    std::vector<Placed> placed;
    place(root, root, root.bounds(), true, placed);
    std::vector<size_t> covers;
    for (size_t i = 0; i < placed.size(); ++i)
        if (placed[i].hides && !placed[i].seen.isEmpty()) covers.push_back(i);
    for (size_t i = 0; i < placed.size(); ++i) {
        const Placed& p = placed[i];
        ScreenVisibility visibility = ScreenVisibility::Visible;
        if (i > 0 && p.seen.isEmpty()) {
            visibility = ScreenVisibility::OutsideWindow;
        } else {
            for (size_t c : covers) {
                if (c >= p.subtreeEnd && placed[c].seen.contains(p.seen)) {
                    visibility = ScreenVisibility::Covered;
                    break;
                }
            }
        }
        visibility_[p.view] = visibility;
    }
}

ScreenVisibility VisibilityMap::of(const View& view) const {
    const auto found = visibility_.find(&view);
    return found == visibility_.end() ? ScreenVisibility::OutsideWindow : found->second;
}

}  // namespace platform::ui
