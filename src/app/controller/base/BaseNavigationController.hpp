#pragma once

#include <memory>

#include "platform/ui/NavigationController.hpp"

namespace app {

/// The navigation stack that holds each centre screen. It adds nothing to the platform's;
/// its own class lets the orientation rule recognise it and look at the screen it shows.
class BaseNavigationController : public platform::ui::NavigationController {
public:
    using NavigationController::NavigationController;
};

}  // namespace app
