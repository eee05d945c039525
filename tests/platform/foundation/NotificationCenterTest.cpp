/*
 * Exercises a notification center through the tokens that addObserver returns: a token's lifetime
 * is the registration's lifetime, so the tests hold, reset or drop tokens and then post again to
 * see who is still called. Posts match on name and sender, and an observer runs either inside post
 * on the posting thread or later, when the main loop turns. The threaded tests join their worker
 * before they read final counts.
 */
#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/foundation/NotificationCenter.hpp"
#include "platform/foundation/OperationQueue.hpp"
#include "support/MainLoopTest.hpp"

using platform::Notification;
using platform::NotificationCenter;

class NotificationCenterTest : public testing_support::MainLoopTest {
protected:
    // A fresh center for each test; tokens are locals of the test bodies, so they unregister while
    // it still exists.
    NotificationCenter center;
};

TEST_F(NotificationCenterTest, DeliversByNameAndSenderFilter) {
    int a = 0, b = 0, any = 0;
    int senderA = 0, senderB = 0;
    auto t1 = center.addObserver("Changed", &senderA, [&](const Notification&) { ++a; });
    std::vector<const void*> senders;
    // A null sender matches both posts of "Changed", while the first observer's filter lets
    // through only the one from senderA.
    auto t2 = center.addObserver("Changed", nullptr, [&](const Notification& n) {
        ++b;
        senders.push_back(n.sender);
    });
    auto t3 = center.addObserver("", nullptr, [&](const Notification&) { ++any; });
    center.post("Changed", &senderA);
    center.post("Changed", &senderB);
    center.post("Other");
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(any, 3);
    EXPECT_EQ(senders, (std::vector<const void*>{&senderA, &senderB}));
}

TEST_F(NotificationCenterTest, TokenUnregistersOnDestruction) {
    int count = 0;
    {
        auto token = center.addObserver("N", nullptr, [&](const Notification&) { ++count; });
        center.post("N");
    }
    center.post("N");
    EXPECT_EQ(count, 1);
    // The entry itself must be gone, not merely skipped when posting.
    EXPECT_EQ(center.observerCount(), 0u);
}

TEST_F(NotificationCenterTest, PostingThreadVersusMainQueueDelivery) {
    // Atomic because the worker writes it; mainDelivered is written by the main queue's callback
    // alone, so a plain bool will do.
    std::atomic<bool> syncOnWorker{false};
    bool mainDelivered = false;
    auto sync =
        center.addObserver("N", nullptr, [&](const Notification&) { syncOnWorker = !platform::isMainThread(); });
    auto onMain = center.addObserver(
        "N", nullptr, [&](const Notification&) { mainDelivered = platform::isMainThread(); },
        NotificationCenter::Delivery::MainQueue);
    std::thread worker([&] { center.post("N"); });
    worker.join();
    EXPECT_TRUE(syncOnWorker);
    // The post has returned, but this thread has not turned its loop yet, so the main queue
    // delivery is still waiting.
    EXPECT_FALSE(mainDelivered);
    EXPECT_TRUE(runUntil([&] { return mainDelivered; }));
}

TEST_F(NotificationCenterTest, RemovalWhileAnotherThreadPostsIsSafe) {
    std::atomic<bool> stop{false};
    std::thread poster([&] {
        while (!stop) center.post("Tick");
    });
    for (int i = 0; i < 200; ++i) {
        auto counter = std::make_shared<int>(0);
        auto token = center.addObserver("Tick", nullptr, [counter](const Notification&) { ++*counter; });
        std::this_thread::yield();
        token.reset();  // after this the callback may not run again, so `counter` may go
    }
    // Must come before the join, since the poster loops until it sees the flag.
    stop = true;
    poster.join();
    EXPECT_EQ(center.observerCount(), 0u);
}

TEST_F(NotificationCenterTest, ObserverMayRemoveItselfFromItsCallback) {
    int count = 0;
    // Declared ahead of the registration so that the callback can capture it by reference and
    // reset it while post is still calling that callback.
    platform::ObserverToken token;
    token = center.addObserver("N", nullptr, [&](const Notification&) {
        ++count;
        token.reset();
    });
    center.post("N");
    center.post("N");
    EXPECT_EQ(count, 1);
}
