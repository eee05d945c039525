#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace httplib {
struct Response;
}

namespace demo {

/// How a misbehaving service answers: the app must refuse each within its bounds, with an
/// error, rather than fill its memory or wait without telling anyone.
enum class HostileReply {
    /// A 200 reply whose chunked body never ends.
    Endless,
    /// A gzip-encoded body of about a megabyte that decodes to a gigabyte of zeros.
    GzipBomb,
    /// A 200 reply that sends one byte a second and never ends.
    Trickle,
    /// A 200 reply with an HTML page, as a captive portal or a proxy's error page answers.
    Portal,
    /// A redirect to the same address, for ever.
    RedirectLoop,
    /// A redirect to a "file://" address, which the app never follows.
    RedirectToFile,
    /// A 200 reply whose chunked body breaks its framing after the first piece.
    BrokenChunks,
    /// A 500 status with a short text, as a failing server answers every request.
    Status500,
};

/// "endless", "bomb", "trickle", "portal", "redirect-loop", "redirect-file", "broken-chunks" or "status500".
std::optional<HostileReply> hostileReplyNamed(std::string_view name);

/// Which of the demo's services misbehave, and how (none by default).
struct DemoHostility {
    /// Raster tiles of the tile service.
    std::optional<HostileReply> tiles;
    /// The GML feature documents of the tile service's feature layers.
    std::optional<HostileReply> features;
    /// The tile service's capability list.
    std::optional<HostileReply> capabilities;
    /// The traffic service's incident documents and flow tiles.
    std::optional<HostileReply> traffic;
    /// The news service's pages of articles (of navigation items and sub-categories).
    std::optional<HostileReply> news;
};

/// How long each part of a hostile reply is, and how slow a trickle is; tests shorten them.
struct HostileShape {
    /// What a bomb decodes to.
    std::size_t bombDecodedBytes = std::size_t{1} << 30;
    std::chrono::milliseconds trickleInterval{1000};
};

/// Makes `response` the hostile reply. The reply ends when the client goes away or when
/// `stopping` (if given) answers true, so a server can always stop.
void serveHostileReply(httplib::Response& response, HostileReply reply, std::function<bool()> stopping = {},
                       HostileShape shape = {});

}  // namespace demo
