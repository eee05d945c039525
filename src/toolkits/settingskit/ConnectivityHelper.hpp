#pragma once

#include <functional>
#include <utility>

#include "platform/net/Reachability.hpp"

namespace settingskit {

/// The toolkit's connection test, on a reading of the internet's reachability: the platform's
/// unless the host hands in its own (a test simulating an offline machine).
class ConnectivityHelper {
public:
    using StatusSource = std::function<platform::net::NetworkStatus()>;

    /// On the platform's reachability of the internet.
    ConnectivityHelper() = default;
    explicit ConnectivityHelper(StatusSource source) : source_(std::move(source)) {}

    /// Whether the internet can be reached at all.
    bool hasConnectivity() const;
    /// Whether the connection is a Wi-Fi (not a mobile-broadband) one.
    bool wifiIsON() const;

private:
    platform::net::NetworkStatus currentStatus() const;

    StatusSource source_;
};

}  // namespace settingskit
