#pragma once

#include <memory>
#include <string>

#include "engine/foundation/geometry/KZJTilePosition.hpp"
#include "platform/ui/View.hpp"

namespace platform::ui {
class Image;
}

namespace engine {

/// One tile of a whole frame laid over the map while the map's own tile drawing is off
/// (the loop animation and the still screenshot). Main thread only.
class KZJTileView : public platform::ui::View {
public:
    explicit KZJTileView(const KZJTilePosition& position);

    const KZJTilePosition& position() const { return position_; }
    void setPosition(const KZJTilePosition& position) { position_ = position; }
    /// Shows the image at the opacity; without an image the view keeps what it showed.
    void setImage(std::shared_ptr<platform::ui::Image> image, double alpha);
    /// Shows nothing until the next image.
    void clearImage();
    const std::shared_ptr<platform::ui::Image>& image() const { return image_; }
    /// A tile of the frame on screen that has not arrived yet.
    bool awaitsContent() const override { return !image_; }
    std::string description() const;

    void drawRect(_cairo* cr, platform::ui::Rect rect) override;

private:
    KZJTilePosition position_;
    std::shared_ptr<platform::ui::Image> image_;
};

}  // namespace engine
