#include "app/rest/ObjectManager.hpp"

#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/Json.hpp"
#include "platform/net/HttpClient.hpp"

namespace app {

namespace {

platform::Error apiError(long code, std::string description) {
    return platform::Error{kAPIErrorDomain, code, std::move(description)};
}

}  // namespace

platform::Result<nlohmann::json> ObjectManager::checkReply(const platform::net::Reply& reply) {
    if (!reply) return apiError(kAPIErrorHTTPStatus, "0");
    const auto& response = reply.value();
    long status = response.status;
    if (status < 200 || status >= 300) return apiError(kAPIErrorHTTPStatus, std::to_string(status));
    if (response.body.empty()) return apiError(kAPIErrorEmptyReply, std::to_string(status));
    if (auto value = platform::json::parse(response.body)) return std::move(value).value();
    return apiError(kAPIErrorNotJSON, platform::localized("error_no_return_data"));
}

void ObjectManager::sendJSONRequest(const std::string& url, JsonCompletion completion) {
    platform::net::Request request;
    request.url = url;
    request.method = "GET";
    request.setHeader("Content-Type", kRequestSerializationMIMEType);
    request.setHeader("Accept", kRequestSerializationMIMEType);
    platform::net::HttpClient::shared().send(std::move(request),
                                             [completion = std::move(completion)](platform::net::Reply reply) {
                                                 if (!completion) return;
                                                 auto checked = checkReply(reply);
                                                 if (checked) {
                                                     completion(std::move(checked).value(), std::nullopt);
                                                 } else {
                                                     completion(std::nullopt, checked.error());
                                                 }
                                             });
}

}  // namespace app
