#include "platform/net/CacheChain.hpp"

#include <algorithm>
#include <array>
#include <cctype>

namespace platform::net {

namespace {

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

/// Headers of a 304 that describe its own (empty) body, not the kept one.
bool describesBody(std::string_view name) {
    static constexpr std::array<std::string_view, 4> kBodyHeaders = {"Content-Length", "Content-Encoding",
                                                                     "Transfer-Encoding", "Content-Range"};
    return std::any_of(kBodyHeaders.begin(), kBodyHeaders.end(),
                       [&](std::string_view header) { return equalsIgnoringCase(header, name); });
}

/// The kept reply brought up to date by a 304: its body and status, the new headers.
Response revalidated(Response kept, const Response& notModified) {
    for (const auto& header : notModified.headers) {
        if (describesBody(header.first)) continue;
        auto same = std::find_if(kept.headers.begin(), kept.headers.end(),
                                 [&](const auto& old) { return equalsIgnoringCase(old.first, header.first); });
        if (same != kept.headers.end()) {
            same->second = header.second;
        } else {
            kept.headers.push_back(header);
        }
    }
    return kept;
}

platform::Result<void> run(const ReplyCheck& check, const Response& response) {
    if (!check) return {};
    return check(response);
}

}  // namespace

CacheChain::CacheChain(std::shared_ptr<ResourceStore> store) : store_(std::move(store)) {}

bool CacheChain::applies(const Request& request) const {
    return store_ && request.method == "GET" && request.cachePolicy != CachePolicy::ReloadIgnoringLocalCacheData;
}

CacheChain::Lookup CacheChain::lookup(const std::string& key, Request& request, const ReplyCheck& check) const {
    Lookup found;
    if (!applies(request)) return found;
    auto entry = store_->cachedResponse(key);
    if (!entry) return found;
    if (!run(check, entry->response)) {
        store_->removeCachedResponse(key);  // kept by an older run or another caller: never again
        return found;
    }
    if (request.cachePolicy == CachePolicy::ReturnCacheDataElseLoad || entry->isFresh(platform::now())) {
        found.answer = std::move(entry->response);
        return found;
    }
    auto etag = entry->response.header("ETag");
    auto lastModified = entry->response.header("Last-Modified");
    if (!etag && !lastModified) return found;
    if (etag) request.setHeader("If-None-Match", *etag);
    if (lastModified) request.setHeader("If-Modified-Since", *lastModified);
    found.stale = std::move(entry);
    return found;
}

CacheChain::Settled CacheChain::settle(const std::string& key, const Request& request,
                                       std::optional<CachedUrlResponse> stale, Reply reply,
                                       const ReplyCheck& check) const {
    // A transport failure leaves what is kept as it is and is the verdict itself.
    if (!reply) {
        platform::Result<void> failed = reply.error();
        return {std::move(reply), std::move(failed)};
    }
    Response response = std::move(reply).value();
    if (stale && response.status == 304) response = revalidated(std::move(stale->response), response);
    auto verdict = run(check, response);
    // Only a complete reply replaces what is kept: an error status leaves it.
    if (applies(request) && response.status == 200) {
        if (verdict) {
            store_->storeCachedResponse(key, response);
        } else {
            store_->removeCachedResponse(key);
        }
    }
    return {std::move(response), std::move(verdict)};
}

}  // namespace platform::net
