#pragma once

#include <atomic>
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
#include "platform/foundation/Result.hpp"

namespace platform {
class OperationQueue;
}

namespace platform::net {

class CookieStorage;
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
    /// Shown each piece of the body as it arrives (decoded, in order, on the thread of the
    /// transfer); false ends the exchange with `kErrorBodyRefused`, so a reply known bad from
    /// its start is not read to its end. Replies the URL cache answers are not shown to it.
    std::function<bool(std::string_view piece)> bodyCheck;
    /// Set by its owner from any thread to end the exchange early (`kErrorCancelled`): a
    /// worker blocked in `sendSync` on a slow server is released when its owner goes away.
    std::shared_ptr<const std::atomic<bool>> cancelled;

    /// Replaces a header of the same name (compared case-insensitively) or adds it.
    void setHeader(std::string name, std::string value);
};

/// Error domain of transport failures (no response at all). The error's `userInfo["url"]` is
/// the address last tried.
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
    /// The request's `bodyCheck` refused the reply while it arrived.
    kErrorBodyRefused = 10,
    /// The server answered, but its reply cannot be read as HTTP: a chunked body whose framing
    /// breaks, a body cut short of its announced length or last chunk, a body its encoding
    /// does not decode, no HTTP at all, or a redirect to an address of a scheme the client
    /// does not follow ("file://"). The connection itself was sound.
    kErrorBadReply = 11,
};

/// What a server answered, whatever its status: an HTTP error status is a reply, not a
/// transport failure.
struct Response {
    long status = 0;
    Headers headers;
    std::string body;
    /// The address finally answered (after redirects).
    std::string url;

    /// A header's value; names compare case-insensitively.
    std::optional<std::string> header(std::string_view name) const;
    bool isSuccess() const { return status >= 200 && status < 300; }
};

/// The reply, or the transport error (domain `kErrorDomain`) that kept one from arriving.
using Reply = platform::Result<Response>;
using Completion = std::function<void(Reply)>;
using RequestId = std::uint64_t;

/// HTTP(S) over libcurl. Asynchronous requests share one transfer thread (no thread per
/// request); their completions run on the main run loop, or on `queue` when one is given.
/// TLS peer and host verification is always on; only http and https are spoken, redirects
/// included (at most 10 of them).
///
/// GETs with `CachePolicy::UseProtocolCachePolicy` or `ReturnCacheDataElseLoad` consult the
/// client's URL cache and store cacheable 200 replies in it. A client over a cookie store
/// keeps the cookies servers set there and sends them back.
///
/// Once the process ends its work (`platform::endProcessWork`), every transfer under way ends
/// with `kErrorCancelled` and new requests fail with it at once, so no worker is left in a
/// transfer (nor in TLS) while the libraries' exit handlers run: the client's own thread has
/// handed on its transfers' completions and left its loop before the process waits for its
/// workers.
class HttpClient {
public:
    /// The device's client, over `UrlCache::shared()` and `CookieStorage::shared()`; never
    /// destroyed, so a request may be cancelled on it at any time, at exit too.
    static HttpClient& shared();

    /// Starts the request and returns at once. The completion runs exactly once: on the main
    /// run loop, or on `queue` (which must outlive the request) when one is given.
    RequestId send(Request request, Completion completion, platform::OperationQueue* queue = nullptr);
    /// Stops a request still under way; its completion then runs with `kErrorCancelled`. Unknown or finished requests
    /// are ignored.
    void cancel(RequestId id);
    /// Blocks the calling thread until the reply (or failure) arrives. Runs the transfer on
    /// the calling thread, so it is safe from the main thread and from workers alike.
    Reply sendSync(const Request& request);

    const std::shared_ptr<UrlCache>& urlCache() const;

    /// A client over its own cache (null: no caching at all) and cookie store (null: no
    /// cookies kept or sent).
    explicit HttpClient(std::shared_ptr<UrlCache> cache, std::shared_ptr<CookieStorage> cookies = nullptr);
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

}  // namespace platform::net
