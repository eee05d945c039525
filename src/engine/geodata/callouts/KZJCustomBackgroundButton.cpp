/*
 * Gives a button stretchable backgrounds loaded by name from the engine's station resources. The
 * constructor runs the setup once, and calling the setup again replaces the images.
 */
#include "engine/geodata/callouts/KZJCustomBackgroundButton.hpp"

#include <algorithm>
#include <cmath>

#include "engine/foundation/images/KZJImage.hpp"
#include "platform/ui/Geometry.hpp"

namespace engine {

KZJCustomBackgroundButton::KZJCustomBackgroundButton(platform::ui::Rect frame, const std::string& normalBackground,
                                                     const std::string& pressedBackground,
                                                     const KZJStationResources& resources)
    : Button(frame) {
    setupControlWithNormalBackground(normalBackground, pressedBackground, resources);
}

std::shared_ptr<platform::ui::Image> KZJCustomBackgroundButton::stretchableBackground(
    const std::string& name, const KZJStationResources& resources) {
    auto image = KZJImage::imageNamed(name, resources);
    if (!image) return nullptr;
    const platform::ui::Size size = image->size();
    // A 30 by 40 image gets caps of top 20, left 10, bottom 19 and right 19, which leaves one
    // point each way to stretch. An image narrower than 10 points is all left cap, and the lower
    // bound of zero keeps the right cap from going negative.
    const double left = std::min(10.0, size.width), top = std::round(size.height / 2);
    // One column and one row between the caps stretch.
    return image->stretchable({top, left, std::max(0.0, size.height - top - 1), std::max(0.0, size.width - left - 1)});
}

void KZJCustomBackgroundButton::setupControlWithNormalBackground(const std::string& normalBackground,
                                                                 const std::string& pressedBackground,
                                                                 const KZJStationResources& resources) {
    setBackgroundImage(stretchableBackground(normalBackground, resources), platform::ui::ControlStateNormal);
    // Loaded once and shared by the highlighted and selected states.
    auto pressed = stretchableBackground(pressedBackground, resources);
    setBackgroundImage(pressed, platform::ui::ControlStateHighlighted);
    setBackgroundImage(pressed, platform::ui::ControlStateSelected);
    setAdjustsImageWhenHighlighted(false);
}

}  // namespace engine
