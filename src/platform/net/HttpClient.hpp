#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/foundation/Error.hpp"

namespace platform {
class OperationQueue;
}

namespace platform::net {

class UrlCache;

enum class CachePolicy {
    UseProtocolCachePolicy,        // the shared URL cache answers fresh replies
    ReloadIgnoringLocalCacheData,  // always asks the server, stores nothing
    ReturnCacheDataElseLoad,       // any cached reply, else the server
};

using Headers = std::vector<std::pair<std::string, std::string>>;

struct Request {
    std::string url;
    std::string method = "GET";
    Headers headers;
    std::string body;
    /// The whole exchange, connecting included; zero or less means the default 60 s.
    double timeoutSeconds = 60;
    CachePolicy cachePolicy = CachePolicy::UseProtocolCachePolicy;
    /// Replies larger than this fail with an error rather than filling memory.
    std::size_t maxBodyBytes = 64u << 20;

    /// Replaces a header of the same name (compared case-insensitively) or adds it.
    void setHeader(std::string name, std::string value);
};

/// Error domain of transport failures (no response at all: status 0).
inline constexpr const char* kErrorDomain = "platform.net";
enum ErrorCode : long {
    kErrorCannotConnect = 1,
    kErrorTimedOut = 2,
    kErrorBodyTooLarge = 3,
    kErrorBadURL = 4,
    kErrorCancelled = 5,
    kErrorTLS = 6,
    /// A header name or value holding a line break (it would forge further headers).
    kErrorBadRequest = 7,
    kErrorTooManyRedirects = 8,
    kErrorOther = 9,
};

struct Response {
    /// The HTTP status, or 0 when no response arrived.
    long status = 0;
    Headers headers;
    std::string body;
    /// Set when the transport failed (then status is 0) — never for an HTTP error status.
    std::optional<platform::Error> error;
    /// The address finally answered (after redirects).
    std::string url;

    /// A header's value; names compare case-insensitively.
    std::optional<std::string> header(std::string_view name) const;
    bool isSuccess() const { return !error && status >= 200 && status < 300; }
};

using Completion = std::function<void(Response)>;
using RequestId = std::uint64_t;

/// HTTP(S) over libcurl. Asynchronous requests share one transfer thread (no thread per
/// request); their completions run on the main run loop, or on `queue` when one is given.
/// TLS peer and host verification is always on; only http and https are spoken, redirects
/// included (at most 10 of them).
///
/// GETs with `CachePolicy::UseProtocolCachePolicy` or `ReturnCacheDataElseLoad` consult the
/// client's URL cache and store cacheable 200 replies in it.
class HttpClient {
public:
    /// The process's client, over `UrlCache::shared()`.
    static HttpClient& shared();
    /// A weak handle on the process's client, for objects whose destructors may run at exit
    /// after the client is gone (its lock then gives nothing).
    static std::weak_ptr<HttpClient> sharedHandle();

    /// Starts the request and returns at once. The completion runs exactly once: on the main
    /// run loop, or on `queue` (which must outlive the request) when one is given.
    RequestId send(Request request, Completion completion, platform::OperationQueue* queue = nullptr);
    /// Stops a request still under way; its completion then runs with status 0 and
    /// `kErrorCancelled`. Unknown or finished requests are ignored.
    void cancel(RequestId id);
    /// Blocks the calling thread until the reply (or failure) arrives. Runs the transfer on
    /// the calling thread, so it is safe from the main thread and from workers alike.
    Response sendSync(const Request& request);

    const std::shared_ptr<UrlCache>& urlCache() const;

    HttpClient();
    /// A client over its own cache (null: no caching at all).
    explicit HttpClient(std::shared_ptr<UrlCache> cache);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

private:
    struct Impl;
    Impl* impl_;
};

/// Percent-escapes (UTF-8 bytes, upper-case hex) every character of the reserved set
/// "!*'();:@&=+$,/?%#[]", every character that may not stand in a URL (space, '"', '<', '>',
/// backslash, '^', '`', '{', '|', '}') and every byte that is not printable ASCII; leaves the rest.
std::string escapeReserved(std::string_view text);
/// Percent-escapes everything but RFC 3986's unreserved characters (A-Z a-z 0-9 - . _ ~):
/// safe for one path segment or one query value.
std::string escapeUnreserved(std::string_view text);
/// Decodes %XX sequences; a '%' not followed by two hex digits stays as it is.
std::string unescape(std::string_view text);

}  // namespace platform::net
