/*
 * Pins control views to a base view and keeps them by key. Hiding a control only detaches its
 * view: the entry stays in the dictionary, so the control can be shown again. Adding attaches the
 * view without positioning it; refresh computes the frames from the base view's current size, so
 * it has to run after an add or a resize.
 */
#include "engine/mapview/MapUIControls.hpp"

#include <cmath>

#include "platform/ui/GestureRecognizer.hpp"

namespace engine {

using platform::ui::Rect;

// Bits are applied in turn, and an axis without bits keeps its present origin. A view 40 wide with
// kRight and margin 10 on a base 320 wide gets x = 320 - 40 - 10 = 270.
Rect MapControl::frameIn(platform::ui::Size base) const {
    Rect f = viewObj_->frame();
    const double w = f.size.width, h = f.size.height;
    if (alignment_ & kLeft) f.origin.x = xMargin_;
    if (alignment_ & kRight) f.origin.x = base.width - w - xMargin_;
    if (alignment_ & kTop) f.origin.y = yMargin_;
    if (alignment_ & kBottom) f.origin.y = base.height - h - yMargin_;
    if (alignment_ & kFullWidth) f.size.width = base.width;
    if (alignment_ & kHorizontalCentre) f.origin.x = std::round((base.width - w) * 0.5) + xMargin_;
    if (alignment_ & kFullHeight) f.size.height = base.height;
    if (alignment_ & kVerticalCentre) f.origin.y = std::round((base.height - h) * 0.5) + yMargin_;
    return f;
}

void MapUIControls::addElementAtKey(const std::string& key, std::shared_ptr<MapControl> element) {
    if (!element || !element->viewObj()) return;
    // Once the key is reassigned nothing here could reach the old view, so it is detached first.
    if (auto old = elementByKey(key); old && old != element) old->viewObj()->removeFromSuperview();
    addBlockingGestures(*element->viewObj());
    baseView_->addSubview(element->viewObj());
    mapUIControlsDictionary_[key] = std::move(element);
}

void MapUIControls::addBlockingGestures(platform::ui::View& view) {
    view.setUserInteractionEnabled(true);
    auto doubleTap = std::make_shared<platform::ui::TapGestureRecognizer>();
    doubleTap->numberOfTapsRequired = 2;
    auto singleTap = std::make_shared<platform::ui::TapGestureRecognizer>();
    auto twoFingerTap = std::make_shared<platform::ui::TapGestureRecognizer>();
    twoFingerTap->numberOfTouchesRequired = 2;
    view.addGestureRecognizer(doubleTap);
    view.addGestureRecognizer(singleTap);
    view.addGestureRecognizer(twoFingerTap);
}

void MapUIControls::hideElementAtKey(const std::string& key) {
    if (auto element = elementByKey(key)) element->viewObj()->removeFromSuperview();
}

void MapUIControls::showElementAtKey(const std::string& key) {
    if (auto element = elementByKey(key)) baseView_->addSubview(element->viewObj());
}

std::shared_ptr<MapControl> MapUIControls::elementByKey(const std::string& key) const {
    auto it = mapUIControlsDictionary_.find(key);
    return it == mapUIControlsDictionary_.end() ? nullptr : it->second;
}

void MapUIControls::refresh() {
    const auto base = baseView_->frame().size;
    // Hidden controls are laid out too, so they have a current frame when shown again.
    for (auto& [key, element] : mapUIControlsDictionary_) element->viewObj()->setFrame(element->frameIn(base));
}

}  // namespace engine
