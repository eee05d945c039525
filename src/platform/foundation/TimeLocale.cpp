/*
 * Asks the current device for its locale on each call.
 */
#include "platform/foundation/TimeLocale.hpp"

#include "platform/foundation/Device.hpp"

namespace platform {

std::string timeLocale() {
    return Device::current().timeLocale();
}

}  // namespace platform
