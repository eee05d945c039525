/*
 * Chooses which image to show and draws it where the content mode puts it. Frames are not stepped
 * by a counter: each query works out the frame from the time since startAnimating, so drawing late
 * skips frames rather than slowing the cycle.
 */
#include "platform/ui/ImageView.hpp"

#include <cmath>

#include "platform/foundation/MainThread.hpp"
#include "platform/foundation/RunLoop.hpp"

namespace platform::ui {

namespace {
double nowSeconds() {
    return std::chrono::duration<double>(platform::RunLoop::main().now()).count();
}
}  // namespace

ImageView::ImageView(Rect frame) : View(frame) {
    setUserInteractionEnabled(false);
}

ImageView::ImageView(std::shared_ptr<Image> image) : ImageView(image ? Rect{{0, 0}, image->size()} : Rect{}) {
    image_ = std::move(image);
}

void ImageView::setImage(std::shared_ptr<Image> image) {
    platform::checkMainThread("ImageView::setImage");
    image_ = std::move(image);
    setNeedsDisplay();
}

void ImageView::startAnimating() {
    if (animationImages_.empty()) return;
    animating_ = true;
    animationStart_ = nowSeconds();
}

void ImageView::stopAnimating() {
    animating_ = false;
}

// A finite repeat count runs out by the clock alone, leaving animating_ set. With 15 images,
// duration 0 and 3 repeats, a cycle is 0.5 s and this turns false after 1.5 s.
bool ImageView::isAnimating() const {
    if (!animating_ || animationImages_.empty()) return false;
    if (repeatCount_ <= 0) return true;
    const double cycle = animationDuration_ > 0 ? animationDuration_ : animationImages_.size() / 30.0;
    return nowSeconds() - animationStart_ < cycle * repeatCount_;
}

std::shared_ptr<Image> ImageView::currentImage() const {
    if (isAnimating()) {
        const size_t n = animationImages_.size();
        const double cycle = animationDuration_ > 0 ? animationDuration_ : n / 30.0;
        // Fraction of the current cycle, from 0 up to 1. At 0.62 s into a 0.5 s cycle of 15 images
        // it is 0.24, giving index 3; the min guards against rounding up to n.
        const double phase = std::fmod(nowSeconds() - animationStart_, cycle) / cycle;
        return animationImages_[std::min(n - 1, static_cast<size_t>(phase * n))];
    }
    if (highlighted_ && highlightedImage_) return highlightedImage_;
    return image_;
}

Size ImageView::sizeThatFits(Size) const {
    return image_ ? image_->size() : Size{};
}

void ImageView::drawRect(_cairo* cr, Rect rect) {
    auto image = currentImage();
    if (!image) return;
    const Rect target = contentRect(contentMode(), image->size(), rect);
    image->drawInRect(cr, target, 1, tintColor());
}

std::optional<std::string> ImageView::dumpImageName() const {
    if (image_ && !image_->name().empty()) return image_->name();
    return std::nullopt;
}

}  // namespace platform::ui
