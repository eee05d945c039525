#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>

#include <gtest/gtest.h>

#include "support/ChildProcess.hpp"
#include "support/LoopbackServer.hpp"

namespace {

// Generous: a child whose transfers end at once ends within a second or two.
constexpr auto kBound = std::chrono::seconds(120);

/// A server that takes requests and never answers them while the test runs.
class HoldingServer {
public:
    HoldingServer() {
        server_.server.Get("/hold", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(mutex_);
            ++arrived_;
            changed_.notify_all();
            changed_.wait_for(lock, kBound, [&] { return released_; });
            res.set_content("late", "text/plain");
        });
        server_.start();
    }
    ~HoldingServer() {
        {
            std::lock_guard lock(mutex_);
            released_ = true;
            changed_.notify_all();
        }
        server_.stop();
    }
    std::string url() const { return server_.baseUrl() + "/hold"; }
    bool waitForArrivals(int count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, kBound, [&] { return arrived_ >= count; });
    }

private:
    testing_support::LoopbackServer server_;
    std::mutex mutex_;
    std::condition_variable changed_;
    int arrived_ = 0;
    bool released_ = false;
};

}  // namespace

TEST(ProcessEndTransfersTest, TransfersUnderWayEndWhenTheProcessEndsItsWork) {
    // Workers blocked in synchronous transfers and transfers on the client's own thread, to a
    // server that would hold them for ten minutes: the process's end aborts them all, so its
    // workers are joined well within the grace and its exit handlers find no transfer.
    HoldingServer server;
    const auto program = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "process_end_child";
    testing_support::ChildProcess child(program, {"transfers", server.url(), "4", "2"});
    ASSERT_TRUE(child.started());
    EXPECT_TRUE(server.waitForArrivals(6));
    child.send("end\n");
    const auto ending = child.wait(kBound);
    ASSERT_TRUE(ending.ended) << "the child did not end: " << ending.err;
    EXPECT_TRUE(ending.exited) << "ended by signal " << ending.signal << ": " << ending.err;
    EXPECT_EQ(ending.status, 0) << ending.err;
    EXPECT_NE(ending.out.find("sync transfers: 4 cancelled"), std::string::npos) << ending.out << ending.err;
    EXPECT_NE(ending.out.find("async transfers: 2 let go"), std::string::npos) << ending.out << ending.err;
    EXPECT_EQ(ending.err.find("did not end"), std::string::npos) << ending.err;
}

TEST(ProcessEndTransfersTest, TheClientsThreadHasHandedOnItsTransfersWhenTheProcessEndReturns) {
    // Only transfers on the client's own thread: with no worker to wait for, the process's end
    // returns at once, and it used to return while that thread was still aborting them (in
    // TLS, as the exit handlers began). Now it returns once the thread has let them go.
    const auto program = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "process_end_child";
    for (int run = 0; run < 3; ++run) {
        HoldingServer server;  // one a run: each holds a server thread a request
        testing_support::ChildProcess child(program, {"transfers", server.url(), "0", "3"});
        ASSERT_TRUE(child.started());
        EXPECT_TRUE(server.waitForArrivals(3));
        child.send("end\n");
        const auto ending = child.wait(kBound);
        ASSERT_TRUE(ending.ended) << "the child did not end: " << ending.err;
        EXPECT_TRUE(ending.exited) << "ended by signal " << ending.signal << ": " << ending.err;
        EXPECT_EQ(ending.status, 0) << ending.err;
        EXPECT_NE(ending.out.find("async transfers: 3 let go"), std::string::npos) << ending.out << ending.err;
    }
}
