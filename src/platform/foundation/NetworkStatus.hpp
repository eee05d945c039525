#pragma once

namespace platform::net {

/// Whether the network can be reached, in the platform's three statuses (`Reachability`
/// reads them from the interfaces).
enum NetworkStatus : int {
    NotReachable = 0,
    ReachableViaWiFi = 1,
    ReachableViaWWAN = 2,
};

}  // namespace platform::net
