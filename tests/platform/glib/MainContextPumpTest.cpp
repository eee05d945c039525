/*
 * Runs a private GLib main context inside the platform's run loop and checks that GLib sources
 * fire on the loop's thread, that another thread can wake the loop through GLib, and that both
 * kinds of work get their turn. The fixture acquires a pump for the context and adds it to the
 * loop as a source; runUntil then drives both. The waits end as soon as their condition holds, and
 * the 60 seconds are only an upper bound.
 */
#include <atomic>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "platform/foundation/RunLoop.hpp"
#include "platform/glib/MainContextPump.hpp"

using platform::seconds;

namespace {

/// A private GLib context pumped by a private run loop on the real clock.
class MainContextPumpTest : public ::testing::Test {
protected:
    void SetUp() override {
        context_ = g_main_context_new();
        auto pump = platform::glib::MainContextPump::acquire(context_);
        ASSERT_TRUE(pump);
        pump_ = *pump;
        sourceId_ = loop_.addSource(pump_);
    }
    void TearDown() override {
        // Undoes SetUp in reverse: the source leaves the loop and the fixture lets go of its pump
        // before it gives up its reference to the context.
        loop_.removeSource(sourceId_);
        pump_.reset();
        g_main_context_unref(context_);
    }

    platform::RunLoop loop_;
    GMainContext* context_ = nullptr;
    std::shared_ptr<platform::glib::MainContextPump> pump_;
    platform::SourceId sourceId_ = 0;
};

gboolean countAndStop(gpointer data) {
    auto* count = static_cast<std::atomic<int>*>(data);
    // The first two calls make the count 1 and 2 and keep the source; the third makes it 3 and
    // removes it, so the count stops at exactly 3.
    return ++*count < 3 ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
}

}  // namespace

TEST_F(MainContextPumpTest, GLibTimeoutsRunOnTheLoopThread) {
    std::atomic<int> count{0};
    GSource* timeout = g_timeout_source_new(5);
    g_source_set_callback(timeout, countAndStop, &count, nullptr);
    g_source_attach(timeout, context_);
    // Attaching gave the context its own reference to the source, so the creator's can go.
    g_source_unref(timeout);
    EXPECT_TRUE(loop_.runUntil([&] { return count == 3; }, seconds(60)));
}

TEST_F(MainContextPumpTest, AnotherThreadWakesTheSleepingLoopThroughGLib) {
    // Nothing in our loop is due: only GLib's wake-up descriptor can end the wait.
    std::atomic<bool> ran{false};
    std::atomic<bool> onLoopThread{false};
    const auto loopThread = std::this_thread::get_id();
    struct Call {
        std::atomic<bool>* ran;
        std::atomic<bool>* onLoopThread;
        std::thread::id loopThread;
    } call{&ran, &onLoopThread, loopThread};
    std::thread other([&] {
        // GLib runs the function at once in the calling thread if that thread can acquire the
        // context. The recorded thread id therefore tells a call handed over to the loop from one
        // run here.
        g_main_context_invoke(
            context_,
            [](gpointer data) -> gboolean {
                auto* c = static_cast<Call*>(data);
                c->onLoopThread->store(std::this_thread::get_id() == c->loopThread);
                c->ran->store(true);
                return G_SOURCE_REMOVE;
            },
            &call);
    });
    EXPECT_TRUE(loop_.runUntil([&] { return ran.load(); }, seconds(60)));
    // The thread uses locals of this test by reference, so it must end before they do.
    other.join();
    EXPECT_TRUE(onLoopThread);
}

TEST_F(MainContextPumpTest, TheLoopsOwnWorkAndGLibsInterleave) {
    std::atomic<int> count{0};
    int posted = 0;
    GSource* idle = g_idle_source_new();
    g_source_set_callback(idle, countAndStop, &count, nullptr);
    g_source_attach(idle, context_);
    g_source_unref(idle);
    loop_.post([&] { ++posted; });
    loop_.schedule(std::chrono::milliseconds(1), {}, [&] { ++posted; });
    EXPECT_TRUE(loop_.runUntil([&] { return count == 3 && posted == 2; }, seconds(60)));
}

TEST_F(MainContextPumpTest, AContextAnotherThreadOwnsIsRefusedAtTheMaking) {
    GMainContext* other = g_main_context_new();
    std::atomic<bool> acquired{false};
    std::atomic<bool> release{false};
    std::thread owner([&] {
        acquired = g_main_context_acquire(other);
        while (!release) std::this_thread::yield();
        if (acquired) g_main_context_release(other);
    });
    while (!acquired) std::this_thread::yield();
    const auto pump = platform::glib::MainContextPump::acquire(other);
    // The owner is released and joined before the assertion, because leaving the test with a
    // joinable std::thread would terminate the process.
    release = true;
    owner.join();
    ASSERT_FALSE(pump);
    EXPECT_EQ(pump.error().domain, platform::glib::MainContextPump::kErrorDomain);
    EXPECT_EQ(pump.error().code, platform::glib::MainContextPump::kErrorContextOwned);
    // The pump made here is a temporary, gone at the end of the statement and so before the
    // context is released below.
    EXPECT_TRUE(platform::glib::MainContextPump::acquire(other)) << "free again once its owner lets go";
    g_main_context_unref(other);
}
