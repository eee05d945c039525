/*
 * Starts reachability monitors on loopback hosts and checks their status, asked for directly and
 * posted through the notification centre. The loop's clock is moved by hand, so the notifier's
 * repeated checks run without waiting out real seconds.
 */
#include <any>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "platform/foundation/NotificationCenter.hpp"
#include "platform/net/Reachability.hpp"
#include "support/MainLoopTest.hpp"

using namespace platform::net;

class ReachabilityTest : public testing_support::MainLoopTest {};

TEST_F(ReachabilityTest, LoopbackHostsAreReachable) {
    for (const char* host : {"127.0.0.1", "127.8.9.10", "::1", "localhost"}) {
        EXPECT_EQ(Reachability::reachabilityWithHostName(host)->currentReachabilityStatus(), ReachableViaWiFi) << host;
    }
    // The machine running the test may or may not have a network, so any of the three statuses
    // passes here.
    auto internet = Reachability::reachabilityForInternetConnection()->currentReachabilityStatus();
    EXPECT_TRUE(internet == NotReachable || internet == ReachableViaWiFi || internet == ReachableViaWWAN);
}

TEST_F(ReachabilityTest, NotifierPostsTheFirstStatusOnceAndStopsCleanly) {
    auto monitor = Reachability::reachabilityWithHostName("127.0.0.1");
    std::vector<std::pair<ReachabilityChange, const void*>> seen;
    auto token = platform::observeNotification(
        platform::NotificationCenter::defaultCenter(), kReachabilityChangedNotification, nullptr,
        [&](const ReachabilityChange& change, const void* sender) { seen.emplace_back(change, sender); });

    // An interval of zero is refused and leaves the notifier free to be started properly on the
    // next line.
    EXPECT_FALSE(monitor->startNotifier(0));
    ASSERT_TRUE(monitor->startNotifier(1.0));
    advance(0);
    ASSERT_TRUE(runUntil([&] { return !seen.empty(); }));
    EXPECT_TRUE(platform::isMainThread());
    EXPECT_EQ(seen[0].second, monitor.get());
    EXPECT_EQ(seen[0].first.status, ReachableViaWiFi);
    EXPECT_EQ(seen[0].first.monitor, monitor);
    EXPECT_EQ(seen[0].first.monitor->currentReachabilityStatus(), ReachableViaWiFi);

    // Later checks find the same status and stay quiet.
    for (int i = 0; i < 3; ++i) {
        // The predicate stays false, so runUntil spends its whole 0.1 seconds letting a late post
        // arrive before the count is checked.
        advance(1.0);
        runUntil([] { return false; }, 0.1);
    }
    EXPECT_EQ(seen.size(), 1u);

    monitor->stopNotifier();
    EXPECT_FALSE(monitor->isNotifierRunning());
    // Stopping must also take the repeating timer off the loop.
    EXPECT_EQ(loop().timerCount(), 0u);
}
