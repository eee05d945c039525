#include "platform/net/HttpClient.hpp"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>

#include <curl/curl.h>

#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/foundation/OperationQueue.hpp"
#include "platform/foundation/ProcessEnd.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/foundation/Text.hpp"
#include "platform/foundation/TypedNotification.hpp"
#include "platform/net/CacheChain.hpp"
#include "platform/net/CookieStorage.hpp"
#include "platform/net/UrlCache.hpp"

namespace platform::net {

namespace {

constexpr long kMaxRedirects = 10;
constexpr double kDefaultTimeoutSeconds = 60;
// What surrounds a header's name and value in the line the transfer hands over.
constexpr std::string_view kHeaderSpace = " \t\r\n";
constexpr double kLongestTimeoutSeconds = 7 * 24 * 3600.0;
/// Like the platform's per-host limit; it also keeps a small server's worker pool from
/// being tied up by idle kept-alive connections.
constexpr long kMaxConnectionsPerHost = 6;
constexpr const char* kAllowedProtocols = "http,https";
/// How long the process's end waits for a client's thread to hand back its transfers (it
/// takes microseconds; the bound only keeps a stuck completion queue from holding the end).
constexpr auto kEndingWait = std::chrono::seconds(5);

bool headerNameEquals(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

void initializeCurlOnce() {
    static const bool initialized = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
    (void)initialized;
}

platform::Error makeError(long code, std::string description) {
    return platform::Error{kErrorDomain, code, std::move(description), nlohmann::json::object()};
}

Reply failure(platform::Error error, std::string url) {
    error.userInfo["url"] = std::move(url);
    return error;
}

/// One request on its way: the easy handle and everything its callbacks fill in.
struct Transfer {
    RequestId id = 0;
    Request request;
    Completion completion;
    platform::OperationQueue* queue = nullptr;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    Response response;
    /// The kept reply a conditional request stands on.
    std::optional<CachedUrlResponse> stale;
    bool bodyTooLarge = false;
    bool bodyRefused = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    Transfer() = default;
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        curl_slist_free_all(headerList);
    }
};

std::size_t receiveBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    std::size_t length = size * count;
    if (length >
        transfer.request.maxBodyBytes - std::min(transfer.request.maxBodyBytes, transfer.response.body.size())) {
        transfer.bodyTooLarge = true;
        return 0;  // anything short of `length` makes curl abort the transfer
    }
    if (transfer.request.bodyCheck && !transfer.request.bodyCheck(std::string_view(data, length))) {
        transfer.bodyRefused = true;
        return 0;
    }
    transfer.response.body.append(data, length);
    return length;
}

std::size_t receiveHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto& headers = static_cast<Transfer*>(user)->response.headers;
    std::size_t length = size * count;
    std::string_view line(data, length);
    if (line.starts_with("HTTP/")) {
        headers.clear();  // a new reply begins (after a redirect or an interim 1xx): keep only the last
    } else if (!line.empty() && (line.front() == ' ' || line.front() == '\t') && !headers.empty()) {
        auto continuation = trimmed(line, kHeaderSpace);
        if (!continuation.empty()) headers.back().second.append(" ").append(continuation);
    } else if (auto colon = line.find(':'); colon != line.npos) {
        headers.emplace_back(std::string(trimmed(line.substr(0, colon), kHeaderSpace)),
                             std::string(trimmed(line.substr(colon + 1), kHeaderSpace)));
    }
    return length;
}

bool isToken(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        auto byte = static_cast<unsigned char>(c);
        return byte > 0x20 && byte < 0x7F && std::string_view("()<>@,;:\\\"/[]?={}").find(c) == std::string_view::npos;
    });
}

bool hasLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != text.npos;
}

bool wantsRequestBody(const Request& request) {
    return !request.body.empty() || request.method == "POST" || request.method == "PUT" || request.method == "PATCH";
}

platform::Error cancelledError() {
    return makeError(kErrorCancelled, "The request was cancelled.");
}

/// Curl asks about once a second and on every piece of data: the owner's flag, or the process
/// ending its work, aborts the transfer.
int checkCancelled(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto& cancelled = static_cast<const Transfer*>(user)->request.cancelled;
    return (cancelled && cancelled->load()) || platform::processWorkEnding() ? 1 : 0;
}

/// Prepares the easy handle; an error when the request itself cannot be sent as given.
std::optional<platform::Error> configure(Transfer& transfer, const std::string& userAgent, CookieStorage* cookies) {
    const Request& request = transfer.request;
    if (!isToken(request.method)) return makeError(kErrorBadRequest, "The request method is not valid.");
    bool hasExpect = false;
    for (const auto& [name, value] : request.headers) {
        if (!isToken(name) || hasLineBreak(value)) return makeError(kErrorBadRequest, "A request header is not valid.");
        hasExpect = hasExpect || headerNameEquals(name, "Expect");
        // "Name;" is curl's way of sending a header with an empty value.
        auto line = value.empty() ? name + ";" : name + ": " + value;
        transfer.headerList = curl_slist_append(transfer.headerList, line.c_str());
    }
    // Large bodies would otherwise wait for a "100 Continue" that many servers never send.
    if (!hasExpect) transfer.headerList = curl_slist_append(transfer.headerList, "Expect:");

    transfer.easy = curl_easy_init();
    if (!transfer.easy) return makeError(kErrorOther, "The transfer could not be started.");
    CURL* easy = transfer.easy;
    double timeout =
        request.timeoutSeconds > 0 ? std::min(request.timeoutSeconds, kLongestTimeoutSeconds) : kDefaultTimeoutSeconds;
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, kAllowedProtocols);
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, kAllowedProtocols);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout * 1000));
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(
        easy, CURLOPT_MAXFILESIZE_LARGE,
        static_cast<curl_off_t>(std::min<std::size_t>(request.maxBodyBytes, static_cast<std::size_t>(INT64_MAX))));
    curl_easy_setopt(easy, CURLOPT_USERAGENT, userAgent.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer.headerList);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, receiveBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, receiveHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorBuffer);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &transfer);
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, checkCancelled);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &transfer);
    if (cookies) {
        curl_easy_setopt(easy, CURLOPT_SHARE, static_cast<CURLSH*>(cookies->shareHandle()));
        curl_easy_setopt(easy, CURLOPT_COOKIEFILE, "");  // the cookie engine, with no file to read
    }

    if (request.method == "GET") {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    } else if (request.method == "HEAD") {
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    } else {
        // Plain POST keeps curl's redirect rules (301/302/303 continue as GET).
        if (request.method != "POST") curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
        if (wantsRequestBody(request)) {
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
        }
    }
    return std::nullopt;
}

// The request as a log line may show it: method and address without user name, password,
// query or fragment, where keys and tokens travel.
std::string requestForLog(const Request& request) {
    std::string url = request.url.substr(0, request.url.find_first_of("?#"));
    const auto authority = url.find("://");
    if (authority != std::string::npos) {
        const auto path = url.find('/', authority + 3);
        const auto at = url.rfind('@', path);
        if (at != std::string::npos && at > authority) url.erase(authority + 3, at - authority - 2);
    }
    return (request.method.empty() ? std::string("GET") : request.method) + " " + url;
}

/// Whether a failed receive broke on the reply's own framing (curl's "malformed chunked
/// encoding") rather than on the connection: the status line had come, and the system reported
/// no error of the socket, as a reset connection's ECONNRESET.
bool isMalformedReply(const Transfer& transfer) {
    long status = 0;
    long socketError = 0;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_getinfo(transfer.easy, CURLINFO_OS_ERRNO, &socketError);
    return status > 0 && socketError == 0;
}

/// Whether the transfer stopped at a redirect it may not follow (to a "file://" address, say):
/// the server answered, with a reply that leads nowhere the client goes.
bool isRefusedRedirect(const Transfer& transfer) {
    long status = 0;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    return status >= 300 && status < 400;
}

platform::Error errorFor(CURLcode code, const Transfer& transfer) {
    long kind = kErrorOther;
    bool refusedRedirect = false;
    if (transfer.bodyTooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        kind = kErrorBodyTooLarge;
    } else if (transfer.bodyRefused) {
        kind = kErrorBodyRefused;
    } else {
        switch (code) {
            case CURLE_COULDNT_RESOLVE_HOST:
            case CURLE_COULDNT_RESOLVE_PROXY:
            case CURLE_COULDNT_CONNECT:
                kind = kErrorCannotConnect;
                break;
            case CURLE_OPERATION_TIMEDOUT:
                kind = kErrorTimedOut;
                break;
            case CURLE_UNSUPPORTED_PROTOCOL:
            case CURLE_URL_MALFORMAT:
                refusedRedirect = isRefusedRedirect(transfer);
                kind = refusedRedirect ? kErrorBadReply : kErrorBadURL;
                break;
            case CURLE_TOO_MANY_REDIRECTS:
                kind = kErrorTooManyRedirects;
                break;
            case CURLE_PARTIAL_FILE:
            case CURLE_BAD_CONTENT_ENCODING:
            case CURLE_WEIRD_SERVER_REPLY:
                kind = kErrorBadReply;
                break;
            case CURLE_RECV_ERROR:
                if (isMalformedReply(transfer)) kind = kErrorBadReply;
                break;
            case CURLE_ABORTED_BY_CALLBACK:
                kind = kErrorCancelled;
                break;
            case CURLE_PEER_FAILED_VERIFICATION:
            case CURLE_SSL_CONNECT_ERROR:
            case CURLE_SSL_CERTPROBLEM:
            case CURLE_SSL_CIPHER:
            case CURLE_SSL_CACERT_BADFILE:
            case CURLE_SSL_ISSUER_ERROR:
            case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
            case CURLE_SSL_INVALIDCERTSTATUS:
            case CURLE_SSL_CRL_BADFILE:
            case CURLE_USE_SSL_FAILED:
                kind = kErrorTLS;
                break;
            default:
                break;
        }
    }
    std::string description = kind == kErrorBodyTooLarge  ? "The reply is larger than allowed."
                              : kind == kErrorBodyRefused ? "The reply was refused as it arrived."
                              : kind == kErrorCancelled   ? cancelledError().description
                              : refusedRedirect           ? "The reply redirects to an address that is not followed."
                                                          : curl_easy_strerror(code);
    // A time-out logged on its own says nothing of which of many requests took too long.
    if (kind == kErrorTimedOut) description += " (" + requestForLog(transfer.request) + ")";
    auto error = makeError(kind, std::move(description));
    error.userInfo["curlCode"] = static_cast<int>(code);
    if (transfer.errorBuffer[0] != '\0') error.userInfo["detail"] = std::string(transfer.errorBuffer);
    return error;
}

/// The reply of a finished transfer, or an error whenever curl did not succeed.
Reply finish(Transfer& transfer, CURLcode code) {
    char* effectiveUrl = nullptr;
    curl_easy_getinfo(transfer.easy, CURLINFO_EFFECTIVE_URL, &effectiveUrl);
    std::string url = effectiveUrl ? effectiveUrl : transfer.request.url;
    if (code != CURLE_OK) return failure(errorFor(code, transfer), std::move(url));
    Response response = std::move(transfer.response);
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &response.status);
    response.url = std::move(url);
    return response;
}

void deliver(Completion completion, platform::OperationQueue* queue, Reply reply) {
    if (!completion) return;
    auto run = [completion = std::move(completion), reply = std::move(reply)]() mutable {
        completion(std::move(reply));
    };
    if (queue) {
        queue->addOperation(std::move(run));
    } else {
        platform::dispatchMain(std::move(run));
    }
}

/// A transfer that ends without its reply: its completion learns it was cancelled.
void endCancelled(Transfer& transfer) {
    deliver(std::move(transfer.completion), transfer.queue, failure(cancelledError(), transfer.request.url));
}

std::string defaultUserAgent() {
    auto& bundle = platform::Bundle::main();
    return bundle.infoString("CFBundleName", "StationNews") + "/" + bundle.infoString("CFBundleVersion", "1.0");
}

}  // namespace

void Request::setHeader(std::string name, std::string value) {
    for (auto& header : headers) {
        if (headerNameEquals(header.first, name)) {
            header.second = std::move(value);
            return;
        }
    }
    headers.emplace_back(std::move(name), std::move(value));
}

std::optional<std::string> Response::header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (headerNameEquals(key, name)) return value;
    }
    return std::nullopt;
}

struct HttpClient::Impl {
    std::shared_ptr<UrlCache> cache;
    std::shared_ptr<CookieStorage> cookies;
    CacheChain chain{nullptr};
    std::string userAgent = defaultUserAgent();
    std::atomic<RequestId> nextId{1};
    CURLM* multi = nullptr;
    std::thread thread;
    // Wakes the transfer thread when the process ends its work: curl then asks every transfer
    // under way whether to go on, and each one ends as cancelled.
    platform::ObserverToken endingObserver;

    std::mutex mutex;  // guards the members below up to `freeWhenDone`
    std::deque<std::unique_ptr<Transfer>> incoming;
    std::vector<RequestId> cancellations;
    bool stopping = false;
    // Set by the transfer thread when it leaves its loop because the process ends its work:
    // `accepting` as it takes the last requests handed to it, `loopEnded` once every
    // transfer's completion has been handed on. `ended` signals the latter.
    bool accepting = true;
    bool loopEnded = false;
    std::condition_variable ended;
    bool freeWhenDone = false;  // transfer thread only: the client was destroyed from it

    // Touched by the transfer thread only.
    std::unordered_map<RequestId, std::unique_ptr<Transfer>> active;

    void startIncoming(std::deque<std::unique_ptr<Transfer>> starting) {
        for (auto& transfer : starting) {
            if (auto error = configure(*transfer, userAgent, cookies.get())) {
                deliver(std::move(transfer->completion), transfer->queue,
                        failure(std::move(*error), transfer->request.url));
                continue;
            }
            curl_multi_add_handle(multi, transfer->easy);
            auto id = transfer->id;
            active.emplace(id, std::move(transfer));
        }
    }

    void cancelActive(const std::vector<RequestId>& ids) {
        for (auto id : ids) {
            auto it = active.find(id);
            if (it == active.end()) continue;
            auto& transfer = *it->second;
            curl_multi_remove_handle(multi, transfer.easy);
            endCancelled(transfer);
            active.erase(it);
        }
    }

    void collectFinished() {
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            CURL* easy = message->easy_handle;
            CURLcode code = message->data.result;
            Transfer* transfer = nullptr;
            curl_easy_getinfo(easy, CURLINFO_PRIVATE, reinterpret_cast<char**>(&transfer));
            curl_multi_remove_handle(multi, easy);
            auto reply = chain
                             .settle(transfer->request.url, transfer->request, std::move(transfer->stale),
                                     finish(*transfer, code), {})
                             .response;
            deliver(std::move(transfer->completion), transfer->queue, std::move(reply));
            active.erase(transfer->id);
        }
    }

    /// The process ends its work: every transfer under way and every request not yet started
    /// ends as cancelled, and the thread leaves its loop, so that no transfer (nor its TLS)
    /// is left for the libraries' exit handlers to free under it.
    void endForProcess(std::deque<std::unique_ptr<Transfer>> left) {
        {
            std::lock_guard lock(mutex);
            for (auto& transfer : incoming) left.push_back(std::move(transfer));
            incoming.clear();
            accepting = false;
        }
        for (auto& transfer : left) endCancelled(*transfer);
        for (auto& [id, transfer] : active) {
            curl_multi_remove_handle(multi, transfer->easy);
            endCancelled(*transfer);
        }
        active.clear();
        {
            std::lock_guard lock(mutex);
            loopEnded = true;
        }
        ended.notify_all();
    }

    /// On the thread that ends the process's work, after it has woken the transfer thread.
    void awaitEndForProcess() {
        std::unique_lock lock(mutex);
        ended.wait_for(lock, kEndingWait, [&] { return loopEnded || stopping; });
    }

    void run() {
        while (true) {
            std::deque<std::unique_ptr<Transfer>> starting;
            std::vector<RequestId> cancelling;
            {
                std::lock_guard lock(mutex);
                if (stopping) break;
                starting.swap(incoming);
                cancelling.swap(cancellations);
            }
            if (platform::processWorkEnding()) {
                endForProcess(std::move(starting));
                return;
            }
            startIncoming(std::move(starting));
            cancelActive(cancelling);
            int running = 0;
            curl_multi_perform(multi, &running);
            collectFinished();
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
        // The client is going away: requests in flight end without their completions.
        for (auto& [id, transfer] : active) curl_multi_remove_handle(multi, transfer->easy);
        active.clear();
    }
};

HttpClient& HttpClient::shared() {
    // Never destroyed, like the main run loop: engine workers still finishing a request at exit
    // (their queues outlive main) would otherwise send through a client that static destruction
    // has already freed.
    static HttpClient* const client = [] {
        platform::RunLoop::main();
        return new HttpClient(UrlCache::shared(), CookieStorage::shared());
    }();
    return *client;
}

HttpClient::HttpClient(std::shared_ptr<UrlCache> cache, std::shared_ptr<CookieStorage> cookies) : impl_(new Impl) {
    initializeCurlOnce();
    impl_->cache = cache;
    impl_->chain = CacheChain(std::move(cache));
    impl_->cookies = std::move(cookies);
    impl_->multi = curl_multi_init();
    curl_multi_setopt(impl_->multi, CURLMOPT_MAX_HOST_CONNECTIONS, kMaxConnectionsPerHost);
    impl_->thread = std::thread([impl = impl_] {
        impl->run();
        if (impl->freeWhenDone) {
            curl_multi_cleanup(impl->multi);
            delete impl;
        }
    });
    // The observer runs before the process waits for its workers, and returns once this
    // client's transfers have ended: what the exit handlers free is then no longer in use.
    impl_->endingObserver =
        platform::observeNotification(platform::NotificationCenter::defaultCenter(),
                                      platform::kProcessWorkWillEndNotification, nullptr, [impl = impl_] {
                                          curl_multi_wakeup(impl->multi);
                                          impl->awaitEndForProcess();
                                      });
}

HttpClient::~HttpClient() {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->stopping = true;
    }
    // Before the observer goes: a process ending its work may be waiting in it for this
    // client's thread, which may be the one destroying it.
    impl_->ended.notify_all();
    impl_->endingObserver.reset();
    curl_multi_wakeup(impl_->multi);
    // A completion handed over on the transfer thread can hold the last reference to this
    // client's owner: a queue whose pool has stopped drops it there at once, at the end of the
    // process. A thread cannot join itself, so it is let go and frees what it runs on once its
    // loop has ended; the caller is still inside that loop, which must not find it freed.
    if (impl_->thread.get_id() == std::this_thread::get_id()) {
        impl_->thread.detach();
        impl_->freeWhenDone = true;
        return;
    }
    impl_->thread.join();
    curl_multi_cleanup(impl_->multi);
    delete impl_;
}

const std::shared_ptr<UrlCache>& HttpClient::urlCache() const {
    return impl_->cache;
}

RequestId HttpClient::send(Request request, Completion completion, platform::OperationQueue* queue) {
    auto id = impl_->nextId++;
    if (platform::processWorkEnding()) {
        deliver(std::move(completion), queue, failure(cancelledError(), std::move(request.url)));
        return id;
    }
    auto found = impl_->chain.lookup(request.url, request, {});
    if (found.answer) {
        deliver(std::move(completion), queue, std::move(*found.answer));
        return id;
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->id = id;
    transfer->stale = std::move(found.stale);
    transfer->request = std::move(request);
    transfer->completion = std::move(completion);
    transfer->queue = queue;
    {
        std::lock_guard lock(impl_->mutex);
        if (impl_->accepting) {
            impl_->incoming.push_back(std::move(transfer));
            transfer = nullptr;
        }
    }
    if (transfer) {
        // The transfer thread has ended with the process's work (the request came as it did).
        endCancelled(*transfer);
        return id;
    }
    curl_multi_wakeup(impl_->multi);
    return id;
}

void HttpClient::cancel(RequestId id) {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->cancellations.push_back(id);
    }
    curl_multi_wakeup(impl_->multi);
}

Reply HttpClient::sendSync(const Request& request) {
    if (platform::processWorkEnding()) return failure(cancelledError(), request.url);
    Transfer transfer;
    transfer.request = request;
    auto found = impl_->chain.lookup(request.url, transfer.request, {});
    if (found.answer) return std::move(*found.answer);
    if (auto error = configure(transfer, impl_->userAgent, impl_->cookies.get())) {
        return failure(std::move(*error), request.url);
    }
    auto reply = finish(transfer, curl_easy_perform(transfer.easy));
    return impl_->chain.settle(request.url, transfer.request, std::move(found.stale), std::move(reply), {}).response;
}

}  // namespace platform::net
