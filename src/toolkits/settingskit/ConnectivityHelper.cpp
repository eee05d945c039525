#include "toolkits/settingskit/ConnectivityHelper.hpp"

#include <mutex>

namespace settingskit {

namespace {

std::mutex& sourceMutex() {
    static std::mutex mutex;
    return mutex;
}

std::function<platform::net::NetworkStatus()>& statusSource() {
    static std::function<platform::net::NetworkStatus()> source;
    return source;
}

platform::net::NetworkStatus currentStatus() {
    std::function<platform::net::NetworkStatus()> source;
    {
        std::lock_guard lock(sourceMutex());
        source = statusSource();
    }
    return source ? source() : platform::net::internetStatus();
}

}  // namespace

bool ConnectivityHelper::hasConnectivity() {
    return currentStatus() != platform::net::NotReachable;
}

bool ConnectivityHelper::wifiIsON() {
    return currentStatus() == platform::net::ReachableViaWiFi;
}

void ConnectivityHelper::setStatusSource(std::function<platform::net::NetworkStatus()> source) {
    std::lock_guard lock(sourceMutex());
    statusSource() = std::move(source);
}

}  // namespace settingskit
