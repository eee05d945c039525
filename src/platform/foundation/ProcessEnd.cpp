#include "platform/foundation/ProcessEnd.hpp"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>

#include "platform/foundation/Log.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/foundation/UserDefaults.hpp"
#include "platform/foundation/WorkerPool.hpp"

namespace platform {
namespace {

std::atomic<bool> ending{false};

// The exit handlers would free what a worker still uses, and a static destructor could wait
// for it for ever: the process ends without either, keeping only what the user chose.
[[noreturn]] void endWithoutExitHandlers(int status, Duration grace, UserDefaults* choices) {
    std::ostringstream line;
    line << "Background work did not end within " << std::chrono::duration_cast<Seconds>(grace).count()
         << " s; the process ends without its exit handlers.";
    log(line.str());
    if (choices) choices->synchronize();
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    std::_Exit(status);
}

}  // namespace

bool processWorkEnding() {
    return ending.load(std::memory_order_acquire);
}

void endProcessWork(int status, Duration grace, UserDefaults* choices) {
    if (ending.exchange(true, std::memory_order_acq_rel)) return;
    postNotification(NotificationCenter::defaultCenter(), kProcessWorkWillEndNotification);
    RunLoop::main().endServingWaiters();
    if (!WorkerPool::shared().stop(grace)) endWithoutExitHandlers(status, grace, choices);
}

}  // namespace platform
