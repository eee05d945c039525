#pragma once

#include <memory>
#include <vector>

#include "platform/ui/Image.hpp"
#include "platform/ui/View.hpp"

namespace platform::ui {

/// Shows an image placed by the content mode (scale to fill by default), or cycles through
/// animation images on the run loop's clock while animating.
class ImageView : public View {
public:
    explicit ImageView(Rect frame = {});
    explicit ImageView(std::shared_ptr<Image> image);

    const std::shared_ptr<Image>& image() const { return image_; }
    void setImage(std::shared_ptr<Image> image);
    const std::shared_ptr<Image>& highlightedImage() const { return highlightedImage_; }
    void setHighlightedImage(std::shared_ptr<Image> image) { highlightedImage_ = std::move(image); }
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool h) { highlighted_ = h; }

    const std::vector<std::shared_ptr<Image>>& animationImages() const { return animationImages_; }
    void setAnimationImages(std::vector<std::shared_ptr<Image>> images) { animationImages_ = std::move(images); }
    /// One cycle through all animation images; 0 means 1/30 s per image.
    double animationDuration() const { return animationDuration_; }
    void setAnimationDuration(double d) { animationDuration_ = d; }
    /// Cycles; 0 means for ever.
    int animationRepeatCount() const { return repeatCount_; }
    void setAnimationRepeatCount(int n) { repeatCount_ = n; }
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const;
    /// The image drawn now (an animation frame while animating).
    std::shared_ptr<Image> currentImage() const;

    /// The image's size in points.
    Size sizeThatFits(Size size) const override;
    void drawRect(_cairo* cr, Rect rect) override;
    std::optional<std::string> dumpImageName() const override;

private:
    std::shared_ptr<Image> image_;
    std::shared_ptr<Image> highlightedImage_;
    bool highlighted_ = false;
    std::vector<std::shared_ptr<Image>> animationImages_;
    double animationDuration_ = 0;
    int repeatCount_ = 0;
    bool animating_ = false;
    double animationStart_ = 0;
};

}  // namespace platform::ui
