/*
 * Derives a three-way network status from the machine's interfaces and from name resolution, and
 * can poll it. A started monitor's timer runs a check on the main run loop, the check resolves the
 * host on a worker thread, and the result comes back to the main run loop, where a changed status
 * is posted. The timer id and the flags have no lock, so the notifier must be started and stopped
 * on the main thread.
 */
#include "platform/net/Reachability.hpp"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstring>
#include <optional>
#include <string_view>

#include "platform/foundation/Device.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/foundation/OperationQueue.hpp"

namespace platform::net {

namespace {

bool isLoopback(const sockaddr* address) {
    if (address->sa_family == AF_INET) {
        auto ip = ntohl(reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr);
        return (ip >> 24) == 127;
    }
    if (address->sa_family == AF_INET6) {
        const auto& ip = reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr;
        if (IN6_IS_ADDR_LOOPBACK(&ip)) return true;
        // An IPv4-mapped address keeps its IPv4 part in bytes 12 to 15, so byte 12 is the first
        // octet, as in ::ffff:127.0.0.1.
        return IN6_IS_ADDR_V4MAPPED(&ip) && ip.s6_addr[12] == 127;
    }
    return false;
}

bool isMobileBroadband(std::string_view interfaceName) {
    return interfaceName.starts_with("wwan") || interfaceName.starts_with("ppp");
}

/// Resolves `host` (a name or a literal address) without sending anything to it.
/// Empty when it does not resolve; otherwise whether any of its addresses is loopback.
std::optional<bool> resolvesToLoopback(const std::string& host) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    // Without a socket type the resolver may list the same address once per type.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* results = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &results) != 0 || !results) return std::nullopt;
    bool loopback = false;
    for (auto* item = results; item; item = item->ai_next) {
        if (item->ai_addr && isLoopback(item->ai_addr)) loopback = true;
    }
    freeaddrinfo(results);
    return loopback;
}

// A name that does not resolve is unreachable even when interfaces are up, and a loopback host is
// reachable even when none is. The device's override therefore affects only an empty host or one
// that resolves elsewhere.
NetworkStatus statusForHost(const std::string& host) {
    if (host.empty()) return internetStatus();
    auto loopback = resolvesToLoopback(host);
    if (!loopback) return NotReachable;
    return *loopback ? ReachableViaWiFi : internetStatus();
}

}  // namespace

NetworkStatus internetStatus() {
    if (auto forced = Device::current().internetStatusOverride()) return *forced;
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) return NotReachable;
    bool wired = false;
    bool mobile = false;
    for (auto* item = interfaces; item; item = item->ifa_next) {
        // `getifaddrs` gives one entry per address, so an interface can appear several times, and
        // `ifa_addr` may be null.
        if (!item->ifa_addr || (item->ifa_addr->sa_family != AF_INET && item->ifa_addr->sa_family != AF_INET6))
            continue;
        unsigned flags = item->ifa_flags;
        if (!(flags & IFF_UP) || !(flags & IFF_RUNNING) || (flags & IFF_LOOPBACK)) continue;
        if (isMobileBroadband(item->ifa_name ? item->ifa_name : "")) {
            mobile = true;
        } else {
            wired = true;
        }
    }
    freeifaddrs(interfaces);
    // Any interface not named as mobile broadband sets `wired`, Wi-Fi included, and it wins: with
    // eth0 and wwan0 both running the answer is `ReachableViaWiFi`.
    return wired ? ReachableViaWiFi : mobile ? ReachableViaWWAN : NotReachable;
}

std::shared_ptr<Reachability> Reachability::reachabilityForInternetConnection() {
    // The constructor is private, which rules out `make_shared`. The object must still be owned by
    // a `shared_ptr`, or `weak_from_this` would give the notifier an empty pointer.
    return std::shared_ptr<Reachability>(new Reachability({}));
}

std::shared_ptr<Reachability> Reachability::reachabilityWithHostName(std::string hostName) {
    return std::shared_ptr<Reachability>(new Reachability(std::move(hostName)));
}

Reachability::Reachability(std::string hostName) : hostName_(std::move(hostName)) {}

Reachability::~Reachability() {
    stopNotifier();
}

NetworkStatus Reachability::currentReachabilityStatus() const {
    return statusForHost(hostName_);
}

bool Reachability::startNotifier(double intervalSeconds) {
    // Written as a negation so that NaN is refused along with zero and negative values.
    if (!(intervalSeconds > 0)) return false;
    // A restart replaces the running timer; overwriting its id would leave it firing with no way
    // to cancel it.
    stopNotifier();
    // A strong pointer here would let the timer keep the monitor alive, and the destructor that
    // cancels the timer would not run.
    std::weak_ptr<Reachability> weak = weak_from_this();
    timer_ = platform::RunLoop::main().schedule(platform::Duration::zero(), platform::seconds(intervalSeconds), [weak] {
        if (auto self = weak.lock()) self->check();
    });
    return true;
}

void Reachability::stopNotifier() {
    if (timer_ == 0) return;
    platform::RunLoop::main().cancel(timer_);
    timer_ = 0;
}

void Reachability::check() {
    if (checking_) return;  // the previous look-up is still running
    checking_ = true;
    std::weak_ptr<Reachability> weak = weak_from_this();
    // The host is copied so the worker needs nothing from the monitor. The weak pointer is locked
    // only back on the main run loop, so the worker never holds the last reference.
    platform::OperationQueue::global().addOperation([weak, host = hostName_] {
        auto status = statusForHost(host);
        platform::dispatchMain([weak, status] {
            if (auto self = weak.lock()) self->report(status);
        });
    });
}

void Reachability::report(NetworkStatus status) {
    // Cleared ahead of the early return below; otherwise one dropped or unchanged result would
    // block later checks.
    checking_ = false;
    // A result that arrives after `stopNotifier` is dropped here. `reported_` lets a first
    // `NotReachable` through, although it equals the initial `lastStatus_`.
    if (timer_ == 0 || (reported_ && status == lastStatus_)) return;
    reported_ = true;
    lastStatus_ = status;
    postNotification(NotificationCenter::defaultCenter(), kReachabilityChangedNotification, this,
                     ReachabilityChange{shared_from_this(), status});
}

}  // namespace platform::net
