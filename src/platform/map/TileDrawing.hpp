#pragma once

#include "platform/ui/Geometry.hpp"

struct _cairo;

namespace platform::ui {
class Image;
}

namespace platform::map {

/// Draws a map tile's image into `rect` with its edges on whole device pixels and its edge
/// pixels repeated outwards, so neighbouring tiles meet without the faint dark seams that
/// antialiased edges leave where two half-covered pixels meet.
void drawTileImage(_cairo* cr, const ui::Image& image, ui::Rect rect, double alpha = 1);

}  // namespace platform::map
