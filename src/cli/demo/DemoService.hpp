#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "cli/demo/DemoHostileReplies.hpp"
#include "platform/foundation/Clock.hpp"
#include "platform/foundation/Date.hpp"

namespace httplib {
class Server;
struct Response;
}  // namespace httplib

namespace demo {

/// Stands for the service's own base address inside the demo's text files, so the replies
/// point at whatever port the service runs on.
inline constexpr std::string_view kBaseUrlToken = "{{DEMO_BASE_URL}}";

/// How long a new connection may take to send its first request.
inline constexpr int kFirstRequestTimeoutSeconds = 30;

/// Makes the listening socket `sock` hand a connection to its server only once the
/// connection's first request has come (for up to `kFirstRequestTimeoutSeconds`). The
/// server's short keep-alive wait, which the library also applies to a new connection's first
/// request, then only bounds the wait between requests: a client slow to write its first one
/// (a web engine's network process on a busy machine) is answered, not cut off.
void takeConnectionsWithTheirFirstRequest(int sock);

/// Serves a folder (the bundled demo station) over HTTP on 127.0.0.1. A request path maps
/// to the file of the same relative path, or to that path with ".json" appended (replies of
/// web services have no extension in their paths). Paths that would leave the folder and
/// unknown paths are answered with 404. Other parts register dynamic routes on `server()`
/// before `start`.
class DemoService {
public:
    explicit DemoService(std::filesystem::path root);
    ~DemoService();
    DemoService(const DemoService&) = delete;
    DemoService& operator=(const DemoService&) = delete;

    /// Binds to `port` (0: a free one) and serves on a thread of its own. False when the
    /// port cannot be bound.
    bool start(int port = 0);
    void stop();

    int port() const { return port_; }
    /// Set once `stop` has begun: a handler that holds its reply gives up then, since the
    /// stop waits for every handler to return.
    bool isStopping() const { return stopping_; }
    /// "http://127.0.0.1:PORT"
    std::string baseUrl() const;
    const std::filesystem::path& root() const { return root_; }
    httplib::Server& server() { return *server_; }

    /// The clock whose calendar time the services answer by (the weather's days and hours, the
    /// map's frames, the dates of the documents): the real clock unless set (none: the real
    /// one again). A run hands the app's clock here (the main loop's), so the app and its demo
    /// station agree on the day and the hour. Any thread.
    void setClock(std::shared_ptr<const platform::Clock> clock);
    /// The calendar time on that clock (its `wallNow`). Any thread.
    platform::Date now() const;

    /// Which services misbehave, for runs that check how the app bears them; set before
    /// `start`.
    void setHostility(DemoHostility hostility) { hostility_ = hostility; }
    const DemoHostility& hostility() const { return hostility_; }
    /// Makes `response` the hostile reply, ended when the service stops.
    void serveHostile(httplib::Response& response, HostileReply reply) const;
    /// Appends a line for every request answered, "METHOD TARGET STATUS" (the target: the path
    /// and its query), to the file at `path`, so a run can count what the app asked of the services;
    /// false when the file cannot be opened. Set before `start`.
    bool setRequestLog(const std::filesystem::path& path);

    /// The file a request path maps to inside the root, if any.
    std::optional<std::filesystem::path> resolve(const std::string& requestPath) const;

private:
    std::filesystem::path root_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    std::atomic<bool> loopEnded_{false};
    std::atomic<bool> stopping_{false};
    DemoHostility hostility_;
    mutable std::mutex clockMutex_;
    std::shared_ptr<const platform::Clock> clock_;
    int port_ = 0;
    int listenSocket_ = -1;
};

std::string contentTypeFor(const std::filesystem::path& file);

}  // namespace demo
