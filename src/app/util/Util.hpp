#pragma once

#include <memory>

#include "platform/foundation/Error.hpp"
#include "platform/location/Coordinate.hpp"
#include "platform/ui/AlertView.hpp"
#include "platform/ui/Geometry.hpp"

namespace app {

/// Device and alert helpers of the app's screens.
class Util {
public:
    static bool isIPhone();
    /// The system version read as a number is 7 or more.
    static bool isIOS7();
    /// Kept for the screens that call it while laying out; writes nothing.
    static void logRect(const platform::ui::Rect& rect, const std::string& prefix);
    /// An "Error" alert with the error's description and one "OK" button.
    static std::shared_ptr<platform::ui::AlertView> showAlertBoxForError(
        const platform::Error& error, std::weak_ptr<platform::ui::AlertViewDelegate> delegate);
    /// Metres between two points on the earth.
    static double getDistanceBetweenLocation1(const platform::location::Coordinate& first,
                                              const platform::location::Coordinate& second);
};

}  // namespace app
