#pragma once

#include <functional>

#include "platform/net/Reachability.hpp"

namespace settingskit {

/// The toolkit's connection test, on the platform's reachability of the internet.
class ConnectivityHelper {
public:
    /// Whether the internet can be reached at all.
    static bool hasConnectivity();
    /// Whether the connection is a Wi-Fi (not a mobile-broadband) one.
    static bool wifiIsON();
    /// Replaces the reachability reading (tests simulate an offline machine); an empty
    /// function restores the platform's.
    static void setStatusSource(std::function<platform::net::NetworkStatus()> source);
};

}  // namespace settingskit
