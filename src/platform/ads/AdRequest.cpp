/*
 * Looks for this device's identifier in the request's test-device list; an empty list never
 * matches.
 */
#include "platform/ads/AdRequest.hpp"

#include <algorithm>

namespace platform::ads {

const char* currentDeviceID() {
    return kSimulatorDeviceID;
}

bool AdRequest::isTestDevice() const {
    return std::find(testDevices_.begin(), testDevices_.end(), currentDeviceID()) != testDevices_.end();
}

}  // namespace platform::ads
