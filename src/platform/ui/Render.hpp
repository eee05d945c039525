#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/ui/Image.hpp"

struct _cairo;

namespace platform::ui {

class View;

/// Draws view trees with cairo. Drawing order inside a view: shadow, background, layer
/// sublayers, `drawRect`, subviews (clipped when the view clips), border; alpha and masks
/// apply to the whole. Animated properties are drawn at their presentation values.
class Renderer {
public:
    /// Draws `view` (laid out first) in its superview's coordinate space.
    static void drawView(_cairo* cr, View& view, double deviceScale);
    /// Draws `view`'s own content and subviews in its bounds coordinates.
    static void drawContent(_cairo* cr, View& view, double deviceScale);
};

/// The view and its subviews as an image of its bounds at `scale`, on transparent pixels
/// (a window is drawn on opaque black).
std::shared_ptr<Image> renderViewToImage(View& view, double scale);

/// The visible tree, one view per line, two spaces of indent per level:
/// `ClassName [x y w h] "text"` or `ClassName [x y w h] image=NAME`, with the frame in the
/// superview's coordinates. Hidden and fully transparent views are left out with their subtrees.
/// A view `view`'s bounds do not show, or that lies wholly under an opaque view drawn above it,
/// ends its line with " (outside-window)" or " (covered)" (`ScreenVisibility`), so a reader
/// can tell what is drawn from what is merely in the tree.
std::string dumpViewTree(const View& view);
/// The same tree as JSON: {"class", "frame": [x, y, w, h], "text"?, "image"?,
/// "visibility"?: "outside-window" | "covered", "children": [...]}.
nlohmann::json dumpViewTreeJson(const View& view);

}  // namespace platform::ui
