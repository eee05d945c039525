#pragma once

#include <string>

#include "engine/foundation/images/KZJStationResources.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Geometry.hpp"

namespace engine {

/// A button whose background images (normal, and pressed for the highlighted and selected
/// states) stretch to its size: a 10-point left cap and a top cap of half the image's height
/// keep their size, the column and row after them stretch. The images do not darken when
/// pressed.
class KZJCustomBackgroundButton : public platform::ui::Button {
public:
    /// The backgrounds are found in `resources`, those of the button's engine.
    KZJCustomBackgroundButton(platform::ui::Rect frame, const std::string& normalBackground,
                              const std::string& pressedBackground, const KZJStationResources& resources);
    void setupControlWithNormalBackground(const std::string& normalBackground, const std::string& pressedBackground,
                                          const KZJStationResources& resources);

    /// The engine image of that name, stretchable as above; none when it cannot be loaded.
    static std::shared_ptr<platform::ui::Image> stretchableBackground(const std::string& name,
                                                                      const KZJStationResources& resources);
};

}  // namespace engine
