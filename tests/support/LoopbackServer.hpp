#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>

#include "cli/demo/DemoService.hpp"

namespace testing_support {

/// A server's answer held back until the test lets it go (or the test ends): a handler calls
/// `wait()`, the test `release()`s it. Declare it before the server and hand it to the server's
/// `releaseOnStop`: the server, ending first, lets its handlers go and waits for them, so a
/// request that comes late (a busy machine, a web process that asks again) never finds it gone.
class HeldAnswer {
public:
    ~HeldAnswer() {
        std::unique_lock lock(mutex_);
        released_ = true;
        changed_.notify_all();
        changed_.wait(lock, [&] { return waiting_ == 0; });
    }
    void release() {
        {
            std::lock_guard lock(mutex_);
            released_ = true;
        }
        changed_.notify_all();
    }
    void wait() {
        std::unique_lock lock(mutex_);
        ++waiting_;
        changed_.wait(lock, [&] { return released_; });
        --waiting_;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool released_ = false;
    int waiting_ = 0;
};

/// A real HTTP server on 127.0.0.1 and a free port, serving the handlers a test installs
/// on `server` before `start`.
class LoopbackServer {
public:
    // A stop waits for every kept-alive connection's idle wait to run out (the library's 5 s).
    // That wait also bounds a new connection's first request, so, as the demo station does, a
    // connection is handed over only once its request has come.
    LoopbackServer() {
        server.set_keep_alive_timeout(1);
        server.set_socket_options([](int sock) {
            httplib::default_socket_options(sock);
            demo::takeConnectionsWithTheirFirstRequest(sock);
        });
    }
    ~LoopbackServer() { stop(); }

    httplib::Server server;

    void start() { listenOn(server.bind_to_any_port("127.0.0.1")); }
    /// Starts on a chosen port, for a server that comes up while a client keeps retrying.
    void startOnPort(int port) { listenOn(server.bind_to_port("127.0.0.1", port) ? port : 0); }
    /// Lets the answer go when the server stops, before it waits for its handlers.
    void releaseOnStop(HeldAnswer& answer) { held_.push_back(&answer); }
    void stop() {
        for (auto* answer : held_) answer->release();
        if (thread_.joinable()) {
            server.stop();
            thread_.join();
        }
    }
    int port() const { return port_; }
    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    std::vector<HeldAnswer*> held_;

    void listenOn(int port) {
        port_ = port;
        if (port_ <= 0) return;
        thread_ = std::thread([this] { server.listen_after_bind(); });
        // A stop that comes before the listening loop has begun is lost and the loop then
        // never ends; wait until it runs.
        for (int i = 0; port_ > 0 && !server.is_running() && i < 60000; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    std::thread thread_;
    int port_ = 0;
};

/// A loopback port with nothing listening on it (for refused connections).
int unusedLoopbackPort();

/// A client of a server on 127.0.0.1, with bounds a busy machine stays within (the library's
/// own read bound is 5 s).
httplib::Client loopbackClient(int port);

}  // namespace testing_support
