/*
 * Runs one HTTP request from start to end on the calling queue thread. It builds the request, lets
 * the delegate adjust it, sends it and blocks for the reply, then stores the outcome and reports
 * it to the same delegate.
 */
#include "engine/forecast/push/httpRequestOperation.hpp"

#include <nlohmann/json.hpp>

#include "platform/foundation/Log.hpp"
#include "platform/net/HttpClient.hpp"

namespace engine {

httpRequestOperation::httpRequestOperation(std::string url, std::string requestType, std::optional<std::string> body,
                                           std::shared_ptr<platform::net::HttpClient> http)
    : url_(std::move(url)), requestType_(std::move(requestType)), body_(std::move(body)), http_(std::move(http)) {}

httpRequestDelegate& httpRequestOperation::activeDelegate() {
    // A set delegate replaces the operation's own steps instead of adding to them, so a subclass's
    // overrides are then not called from here.
    if (delegate_) return *delegate_;
    return *this;
}

void httpRequestOperation::main() {
    auto& delegate = activeDelegate();
    platform::net::Request request;
    request.url = url_;
    request.method = requestType_;
    request.body = body_.value_or("");
    request.timeoutSeconds = 20;
    request.cachePolicy = platform::net::CachePolicy::ReloadIgnoringLocalCacheData;
    delegate.prepareRequest(request);
    // Set after the delegate's step and counted from body_, so a delegate should leave
    // request.body as it is. No body counts as 0.
    request.setHeader("Content-Length", std::to_string(body_ ? body_->size() : 0));

    const auto reply = http_->sendSync(request);
    if (!reply) {
        const auto& error = reply.error();
        platform::log("Request failed with error code: " + error.localizedDescription());
        platform::log("\tFailure reason: " + error.domain + " " + std::to_string(error.code));
        for (const auto& [key, value] : error.userInfo.json().items())
            platform::log("\t\tkey: " + key + ", value: " + value.dump());
        platform::log("\tHTTP response dictionary:");
    }
    const long status = reply ? reply->status : 0;
    // The outcome is stored before the delegate is told, so the delegate can already read it. A
    // failed request is reported too, with status 0 and an empty text.
    statusCode_ = status;
    succeeded_ = reply && reply->isSuccess();
    delegate.requestFinishedWithCode(status, reply ? reply->body : std::string());
}

}  // namespace engine
