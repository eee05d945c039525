/*
 * Takes a new reading for each question, from the host's source if one was handed in, else from
 * the platform; nothing is cached.
 */
#include "toolkits/settingskit/ConnectivityHelper.hpp"

namespace settingskit {

platform::net::NetworkStatus ConnectivityHelper::currentStatus() const {
    return source_ ? source_() : platform::net::internetStatus();
}

bool ConnectivityHelper::hasConnectivity() const {
    return currentStatus() != platform::net::NotReachable;
}

bool ConnectivityHelper::wifiIsON() const {
    return currentStatus() == platform::net::ReachableViaWiFi;
}

}  // namespace settingskit
