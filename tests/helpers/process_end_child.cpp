// A program the process-end tests start as a child: it leaves work running on the shared
// worker pool when `main` returns, as a test binary or the app at quit does, and ends its
// process the way they do (`platform::endProcessWork`). What it prints, its exit status and
// whether it crashes are what the tests look at.
//
//   process_end_child work                       jobs hashing, operations waiting in a queue
//                                                and a job waiting for the main thread
//   process_end_child stuck DEFAULTS_FILE        a job that never ends, a user default not yet
//                                                written
//   process_end_child transfers URL SYNC ASYNC   transfers to a server that never answers;
//                                                ends when standard input says "end"
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/foundation/Digest.hpp"
#include "platform/foundation/OperationQueue.hpp"
#include "platform/foundation/ProcessEnd.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/foundation/UserDefaults.hpp"
#include "platform/foundation/WorkerPool.hpp"
#include "platform/net/HttpClient.hpp"

namespace {

constexpr auto kGrace = platform::seconds(60);

/// Counts jobs that have begun, so `main` ends only once all of them run.
class Started {
public:
    void one() {
        std::lock_guard lock(mutex_);
        ++count_;
        changed_.notify_all();
    }
    void waitFor(int count) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return count_ >= count; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int count_ = 0;
};

// Each round hashes through OpenSSL's digest fetch, which its exit handler tears down.
std::string hashRound(const std::string& text) {
    return platform::sha1Hex(text) + text.substr(40);
}

int leaveWork() {
    auto& pool = platform::WorkerPool::shared();
    auto started = std::make_shared<Started>();
    // Jobs still hashing when main returns, as a test's late look-up hashes its cache key.
    const int hashing = static_cast<int>(pool.size()) - 2;
    for (int i = 0; i < hashing; ++i) {
        pool.post([started] {
            started->one();
            std::string text(1024, 'h');
            for (int round = 0; round < 20000; ++round) text = hashRound(text);
        });
    }
    // A job waiting for the main thread, which no longer serves its loop.
    auto ranOnMain = std::make_shared<std::atomic<bool>>(false);
    pool.post([started, ranOnMain] {
        started->one();
        platform::dispatchMainSync([ranOnMain] { *ranOnMain = true; });
    });
    // A queue whose first operation runs until the others, waiting behind it, are taken
    // from the queue by the process's end.
    auto ran = std::make_shared<std::atomic<int>>(0), told = std::make_shared<std::atomic<int>>(0);
    platform::OperationQueue queue("left over", 1);
    // Held until all twenty wait: a first operation that started before the others were added
    // found none behind it and ended at once, and the others then ran (a loaded machine's
    // "16 ran, 4 told they were cancelled").
    queue.setSuspended(true);
    for (int i = 0; i < 20; ++i) {
        auto operation = platform::BlockOperation::create([started, &queue, first = i == 0] {
            if (!first) return;
            started->one();
            std::string text(1024, 'q');
            while (queue.operationCount() > 1) text = hashRound(text);
        });
        operation->setCompletionBlock([op = operation.get(), ran, told] { op->isCancelled() ? ++*told : ++*ran; });
        queue.addOperation(operation);
    }
    queue.setSuspended(false);
    started->waitFor(hashing + 2);

    platform::endProcessWork(0, kGrace, nullptr);
    std::printf("queued operations: %d ran, %d told they were cancelled\n", ran->load(), told->load());
    std::printf("main-thread task ran: %s\n", *ranOnMain ? "yes" : "no");
    return 0;
}

int leaveStuckJob(const char* defaultsFile) {
    platform::UserDefaults choices{std::filesystem::path(defaultsFile)};
    choices.setString("choice", "kept");
    std::atexit([] { std::puts("exit handlers ran"); });
    Started started;
    platform::WorkerPool::shared().post([&started] {
        started.one();
        std::string text(1024, 's');
        for (;;) text = hashRound(text);
    });
    started.waitFor(1);
    platform::endProcessWork(3, platform::seconds(0.5), &choices);
    std::puts("endProcessWork returned");
    return 0;
}

int leaveTransfers(const std::string& url, int syncCount, int asyncCount) {
    // No cache and no cookies: the transfers reach the server, and nothing is written.
    platform::net::HttpClient client(nullptr, nullptr);
    platform::net::Request request;
    request.url = url;
    request.timeoutSeconds = 600;  // only the process's end stops them
    auto cancelled = std::make_shared<std::atomic<int>>(0);
    for (int i = 0; i < syncCount; ++i) {
        platform::WorkerPool::shared().post([&client, request, cancelled] {
            auto reply = client.sendSync(request);
            if (!reply && reply.error().code == platform::net::kErrorCancelled) ++*cancelled;
        });
    }
    // Completions for the main loop, which no longer runs: the process's end drops them there.
    // Each one's last copy counts as it goes, so the count tells how many the client's thread
    // had let go of when the process's end returned.
    auto letGo = std::make_shared<std::atomic<int>>(0);
    for (int i = 0; i < asyncCount; ++i) {
        std::shared_ptr<void> lastCopy(nullptr, [letGo](void*) { ++*letGo; });
        client.send(request, [lastCopy](platform::net::Reply) {});
    }
    std::string line;
    while (std::getline(std::cin, line) && line != "end") {
    }
    platform::endProcessWork(0, kGrace, nullptr);
    std::printf("sync transfers: %d cancelled\n", cancelled->load());
    std::printf("async transfers: %d let go\n", letGo->load());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view scenario = argc > 1 ? argv[1] : "";
    if (scenario == "work") return leaveWork();
    if (scenario == "stuck" && argc == 3) return leaveStuckJob(argv[2]);
    if (scenario == "transfers" && argc == 5) return leaveTransfers(argv[2], std::atoi(argv[3]), std::atoi(argv[4]));
    std::fputs("usage: process_end_child work | stuck DEFAULTS_FILE | transfers URL SYNC ASYNC\n", stderr);
    return 2;
}
