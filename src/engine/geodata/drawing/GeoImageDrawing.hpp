#pragma once

#include "platform/ui/Geometry.hpp"

struct _cairo;

namespace platform::ui {
class Image;
}

namespace engine {

/// Paints `image` upright into `rect` of the cairo context, scaled to fit it.
void drawImageInRect(_cairo* cr, const platform::ui::Image& image, platform::ui::Rect rect);

}  // namespace engine
