#include "app/rest/ObjectManager.hpp"

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>

#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/Json.hpp"
#include "platform/foundation/JsonLimits.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/net/HttpClient.hpp"
#include "platform/net/ResourceLoader.hpp"
#include "platform/net/UrlCache.hpp"

namespace app {

namespace {

/// Longest list a reply may hold (articles of a page, menu entries, team members): a page
/// of the service holds tens, and every entry becomes a record the app keeps.
constexpr std::size_t kMaxListEntries = 2000;

/// Largest reply read: a page of the service is tens of kilobytes, and even its longest
/// list a few megabytes. A bigger reply is refused as it arrives instead of being read up to
/// the general 64 MB cap, which a slow link may not reach within the time-out: until then the
/// screen stayed empty and said nothing, where a failed request is told at once.
constexpr std::size_t kMaxReplyBytes = 8u << 20;

constexpr const char* kReasonKey = "reason";

constexpr std::pair<FailureReason, const char*> kReasonNames[] = {
    {FailureReason::NoConnection, "noConnection"}, {FailureReason::TimedOut, "timedOut"},
    {FailureReason::TooLarge, "tooLarge"},         {FailureReason::Unreadable, "unreadable"},
    {FailureReason::ErrorStatus, "errorStatus"},
};

platform::Error apiError(long code, std::string description, FailureReason reason) {
    for (const auto& [value, name] : kReasonNames)
        if (value == reason)
            return platform::Error{kAPIErrorDomain, code, std::move(description), {{kReasonKey, name}}};
    return platform::Error{kAPIErrorDomain, code, std::move(description)};
}

platform::Error unreadable() {
    return apiError(kAPIErrorNotJSON, platform::localized("error_no_return_data"), FailureReason::Unreadable);
}

FailureReason transportReason(const platform::Error& error) {
    if (error.domain != platform::net::kErrorDomain) return FailureReason::NoConnection;
    switch (error.code) {
        case platform::net::kErrorTimedOut:
            return FailureReason::TimedOut;
        case platform::net::kErrorBodyTooLarge:
        case platform::net::kErrorBodyRefused:
            return FailureReason::TooLarge;
        // The service answered, with a reply that cannot be read: no fault of the connection.
        case platform::net::kErrorBadReply:
        case platform::net::kErrorTooManyRedirects:
            return FailureReason::Unreadable;
        default:
            return FailureReason::NoConnection;
    }
}

}  // namespace

ObjectManager::ObjectManager(std::shared_ptr<platform::net::HttpClient> client)
    : client_(std::move(client)), resources_(*client_, client_->urlCache()) {}

FailureReason failureReasonOf(const platform::Error& error) {
    const auto& info = error.userInfo.json();
    if (error.domain == kAPIErrorDomain && info.is_object())
        if (auto it = info.find(kReasonKey); it != info.end() && it->is_string())
            for (const auto& [value, name] : kReasonNames)
                if (*it == name) return value;
    return FailureReason::NoConnection;
}

platform::Result<nlohmann::json> ObjectManager::checkReply(const platform::net::Reply& reply, ReplyShape shape,
                                                           EntryCheck readable) {
    if (!reply) return apiError(kAPIErrorHTTPStatus, "0", transportReason(reply.error()));
    const auto& response = reply.value();
    long status = response.status;
    if (status < 200 || status >= 300)
        return apiError(kAPIErrorHTTPStatus, std::to_string(status), FailureReason::ErrorStatus);
    if (response.body.empty()) return apiError(kAPIErrorEmptyReply, std::to_string(status), FailureReason::Unreadable);
    auto value = platform::json::parseBounded(response.body, kMaxListEntries);
    if (value) {
        if (shape == ReplyShape::List && !value->is_array()) return unreadable();
        // Entries of which not one reads say nothing the app can show: the reply is told as
        // unreadable, not as an empty list, and is not kept.
        if (readable && value->is_array() && !value->empty() && std::none_of(value->begin(), value->end(), readable)) {
            platform::log("A news reply listed " + std::to_string(value->size()) +
                          " entries and none could be read: it was refused");
            return unreadable();
        }
        return std::move(value).value();
    }
    if (value.error().code != platform::json::kErrorTooManyElements) return unreadable();
    platform::log("A news reply listed more than " + std::to_string(kMaxListEntries) +
                  " entries and was refused: what is shown stays");
    return apiError(kAPIErrorNotJSON, platform::localized("error_no_return_data"), FailureReason::TooLarge);
}

void ObjectManager::sendJSONRequest(const std::string& url, JsonCompletion completion, ReplyShape shape,
                                    EntryCheck readable) {
    platform::net::Request request;
    request.url = url;
    request.method = "GET";
    request.setHeader("Content-Type", kRequestSerializationMIMEType);
    request.setHeader("Accept", kRequestSerializationMIMEType);
    request.maxBodyBytes = kMaxReplyBytes;
    // The reply check is the chain's check: a reply that does not parse is never kept in the
    // URL cache, and one kept by an older run is dropped, so a bad reply is asked for again.
    auto parse = [shape, readable](const platform::net::Response& response) {
        return checkReply(response, shape, readable);
    };
    resources_.load<nlohmann::json>(
        std::move(request), parse, [completion = std::move(completion)](platform::Result<nlohmann::json> result) {
            if (!completion) return;
            // No reply at all, or one refused for its size, is reported as the check reports
            // a failed request, so screens tell it as they tell an error status.
            if (!result && result.error().domain == platform::net::kErrorDomain) {
                if (result.error().code == platform::net::kErrorBodyTooLarge)
                    platform::log("A news reply was larger than " + std::to_string(kMaxReplyBytes >> 20) +
                                  " MB and was refused");
                return completion(checkReply(result.error()).error());
            }
            completion(std::move(result));
        });
}

}  // namespace app
