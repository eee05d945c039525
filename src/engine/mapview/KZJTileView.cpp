/*
 * Holds at most one tile image; setting or clearing it only requests a redraw, and drawRect paints
 * whatever is held by then across the bounds.
 */
#include "engine/mapview/KZJTileView.hpp"

#include "platform/map/TileDrawing.hpp"
#include "platform/ui/Image.hpp"

namespace engine {

KZJTileView::KZJTileView(const KZJTilePosition& position) : position_(position) {
    setUserInteractionEnabled(false);
    setBackgroundColor(platform::ui::Color::clear());
}

void KZJTileView::setImage(std::shared_ptr<platform::ui::Image> image, double alpha) {
    // A null image leaves the opacity unchanged too; only clearImage empties the view.
    if (!image) return;
    image_ = std::move(image);
    setAlpha(alpha);
    setNeedsDisplay();
}

void KZJTileView::clearImage() {
    if (!image_) return;
    image_.reset();
    setNeedsDisplay();
}

// Omits the loop index, so views of different frames of one tile read alike.
std::string KZJTileView::description() const {
    return "tile (" + std::to_string(position_.X) + ", " + std::to_string(position_.Y) + ") " +
           std::to_string(position_.Z);
}

void KZJTileView::drawRect(_cairo* cr, platform::ui::Rect) {
    // Edges on whole pixels: the loop's tile views meet without seams.
    if (image_) platform::map::drawTileImage(cr, *image_, bounds());
}

}  // namespace engine
