/*
 * Answers small display questions from the current device, an orientation number or a count, and
 * keeps no state.
 */
#include "engine/services/KZJUtilUI.hpp"

#include "platform/foundation/Device.hpp"

namespace engine {

bool KZJUtilUI::is4InchScreen() {
    const auto& device = platform::Device::current();
    return device.userInterfaceIdiom() == platform::UserInterfaceIdiom::Phone && device.screenHeight() > 480;
}

bool KZJUtilUI::isPortraitOrientation(int orientation) {
    return orientation == 1 || orientation == 2;
}

std::string KZJUtilUI::getLabelTextForCount(int count) {
    // Negative counts pass as well: -3 gives "-3".
    return count < 10 ? std::to_string(count) : "!";
}

}  // namespace engine
