/*
 * Provides the shared pieces of the tile tests: short ways to build layers, a delegate that
 * records loading outcomes, small PNGs of known colours and a local HTTP server that hands them
 * out. A test points its tile addresses at the server, attaches the recorder as the delegate, and
 * then runs the main loop until enough outcomes have arrived. The recorder and the server are both
 * used from several threads, so their records are guarded by mutexes.
 */
#pragma once

#include <cairo.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/connectivity/ConnectionDelegate.hpp"
#include "engine/datasources/KZJDataProviderProtocol.hpp"
#include "engine/foundation/layers/KZJLayer.hpp"
#include "engine/foundation/layers/KZJMultiLayer.hpp"
#include "engine/foundation/util/KZJConstants.hpp"
#include "engine/mapview/KZJTilesLoadingProtocol.hpp"
#include "platform/foundation/Error.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/ui/Image.hpp"
#include "support/LoopbackServer.hpp"
#include "support/TableTileProvider.hpp"

namespace platform::net {
struct Request;
struct Response;
}  // namespace platform::net

namespace tile_test {

using TableProvider = testing_support::TableTileProvider;
using testing_support::TryHooks;

inline std::shared_ptr<engine::KZJLayer> sublayer(const std::string& id, std::uint32_t transparency = 0) {
    return testing_support::tileServiceSublayer(id, transparency);
}

inline std::shared_ptr<engine::KZJMultiLayer> multiLayer(std::vector<std::shared_ptr<engine::KZJLayer>> layers) {
    return testing_support::multiLayerOf(std::move(layers));
}

/// Records every outcome it hears, with the failure's reason and the thread it heard it on.
/// Outcomes are posted to the main loop, so waiting runs the loop.
class Recorder : public engine::KZJTilesLoadingProtocol {
public:
    struct Event {
        std::string kind;
        engine::TileRequest request;
        // Set for a failure only; success and cancel leave it empty.
        std::optional<platform::Error> error;
        std::thread::id thread;
    };
    void loadingDidSucceed(const engine::TileRequest& r) override { add("succeed", r); }
    void loadingDidFail(const engine::TileRequest& r, const platform::Error& error) override { add("fail", r, error); }
    void loadingDidCancel(const engine::TileRequest& r) override { add("cancel", r); }

    // Returns false if the time runs out first. It is satisfied by count events or more, so a test
    // that needs an exact number must check events() as well.
    bool waitFor(std::size_t count, double seconds = 60) {
        return platform::RunLoop::main().runUntil([&] { return events().size() >= count; }, platform::seconds(seconds));
    }
    // Hands out a copy made under the lock, so the caller can walk it while further outcomes are
    // being added.
    std::vector<Event> events() {
        std::lock_guard lock(mutex_);
        return events_;
    }

private:
    void add(const char* kind, const engine::TileRequest& r, std::optional<platform::Error> error = std::nullopt) {
        std::lock_guard lock(mutex_);
        events_.push_back({kind, r, std::move(error), std::this_thread::get_id()});
    }
    std::mutex mutex_;
    std::vector<Event> events_;
};

/// A 256-pixel PNG whose four quadrants are red, green, blue and yellow (NW, NE, SW, SE).
inline std::string quadrantPng() {
    auto image = platform::ui::Image::draw({256, 256}, 1, [](cairo_t* cr) {
        const double colours[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}};
        for (int q = 0; q < 4; ++q) {
            cairo_set_source_rgb(cr, colours[q][0], colours[q][1], colours[q][2]);
            // The remainder picks the column and the quotient the row, and cairo's y grows
            // downwards: q = 2 gives (0, 128), the south-west quadrant. Edges on whole pixels keep
            // the colours from blending.
            cairo_rectangle(cr, (q % 2) * 128, (q / 2) * 128, 128, 128);
            cairo_fill(cr);
        }
    });
    return image->pngData();
}

inline std::string solidPng(double r, double g, double b, double a = 1) {
    return platform::ui::Image::fromColor(platform::ui::Color::rgba(r, g, b, a), {256, 256}, 1)->pngData();
}

/// A loopback tile server: /tile/<layer>/<version>/<z>/<x>/<y>.png answers `png`, or the
/// status in `status` when it is not 200; every request is counted. While held, requests are
/// answered only once released.
struct TileServer {
    testing_support::LoopbackServer server;
    std::atomic<int> requests{0};
    std::atomic<int> status{200};
    std::string png = solidPng(0.2, 0.4, 0.9);
    std::string body;  // when set, answered instead of the PNG
    // Guards paths, which request handlers append to; a test takes it too before reading them.
    std::mutex pathsMutex;
    std::vector<std::string> paths;
    std::mutex holdMutex;
    std::condition_variable released;
    bool held = false;

    TileServer() {
        server.server.Get(R"(/tile/.*)", [this](const httplib::Request& request, httplib::Response& response) {
            // The request is counted and its path noted before the handler may block, so a test
            // can see that a held request has arrived.
            ++requests;
            {
                std::lock_guard lock(pathsMutex);
                paths.push_back(request.path);
            }
            {
                std::unique_lock lock(holdMutex);
                released.wait(lock, [&] { return !held; });
            }
            response.status = status;
            // Any other status goes out without content. An HTML body is labelled text/html, so
            // neither its type nor its bytes pass for an image.
            if (status == 200)
                response.set_content(body.empty() ? png : body, body.empty() ? "image/png" : "text/html");
        });
        server.start();
    }
    // Handlers still waiting are let go before the members are destroyed; a handler left blocked
    // could keep the server from stopping.
    ~TileServer() { release(); }
    std::string base() const { return server.baseUrl(); }
    void hold() {
        std::lock_guard lock(holdMutex);
        held = true;
    }
    void release() {
        {
            // The flag changes under the mutex the handlers test it with, so none of them can miss
            // the wake-up that follows.
            std::lock_guard lock(holdMutex);
            held = false;
        }
        released.notify_all();
    }
};

}  // namespace tile_test
