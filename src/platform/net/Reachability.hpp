#pragma once

#include <memory>
#include <string>

#include "platform/foundation/NetworkStatus.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/foundation/TypedNotification.hpp"

namespace platform::net {

class Reachability;

/// What a monitor's change notification carries: the monitor that changed and its new status.
struct ReachabilityChange {
    std::shared_ptr<Reachability> monitor;
    NetworkStatus status = NotReachable;
};

/// Posted on the main run loop when a started notifier sees its status change (and once
/// with the first status it sees); `sender` is the monitor.
inline constexpr NotificationKind<ReachabilityChange> kReachabilityChangedNotification{
    "kNetworkReachabilityChangedNotification"};

/// Whether the network, or one host, can be reached, in the platform's three statuses.
///
/// On Linux there is no radio to ask, so the statuses are read from the interfaces:
/// 1 when an interface other than loopback is up and running with an IPv4 or IPv6 address,
/// 2 when the only such interfaces are mobile-broadband ones (named "wwan…" or "ppp…"),
/// 0 otherwise. A host is 1 when it is a loopback address or a name that resolves to one;
/// otherwise a name must resolve, and then the host takes the internet's status. Nothing
/// is sent to the host itself.
///
/// Reading the status of a host name resolves it and may block for the resolver's time;
/// the notifier does that on a worker thread, never on the main run loop.
class Reachability : public std::enable_shared_from_this<Reachability> {
public:
    static std::shared_ptr<Reachability> reachabilityForInternetConnection();
    static std::shared_ptr<Reachability> reachabilityWithHostName(std::string hostName);

    ~Reachability();
    Reachability(const Reachability&) = delete;
    Reachability& operator=(const Reachability&) = delete;

    NetworkStatus currentReachabilityStatus() const;
    /// Whether a connection would first have to be set up; never so on Linux.
    bool connectionRequired() const { return false; }
    const std::string& hostName() const { return hostName_; }

    /// Re-checks every `intervalSeconds` on the main run loop's timers and posts
    /// `kReachabilityChangedNotification` on changes. False when the interval is not positive.
    bool startNotifier(double intervalSeconds = 2.0);
    void stopNotifier();
    bool isNotifierRunning() const { return timer_ != 0; }

private:
    explicit Reachability(std::string hostName);
    void check();
    void report(NetworkStatus status);

    const std::string hostName_;   // empty: the internet connection
    platform::TimerId timer_ = 0;  // main thread only, like the fields below
    bool reported_ = false;
    NetworkStatus lastStatus_ = NotReachable;
    bool checking_ = false;
};

/// The status of the interfaces alone (see `Reachability`), or the one the device was given
/// (`Device::setInternetStatusOverride`).
NetworkStatus internetStatus();

}  // namespace platform::net
