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

std::pair<std::optional<nlohmann::json>, std::optional<platform::Error>> ObjectManager::checkReply(
    const platform::net::Response& response) {
    long status = response.status;
    if (status < 200 || status >= 300) return {std::nullopt, apiError(kAPIErrorHTTPStatus, std::to_string(status))};
    if (response.error || response.body.empty())
        return {std::nullopt, apiError(kAPIErrorEmptyReply, std::to_string(status))};
    if (auto value = platform::json::parse(response.body)) return {std::move(value), std::nullopt};
    return {std::nullopt, apiError(kAPIErrorNotJSON, platform::localized("error_no_return_data"))};
}

void ObjectManager::sendJSONRequest(const std::string& url, JsonCompletion completion) {
    platform::net::Request request;
    request.url = url;
    request.method = "GET";
    request.setHeader("Content-Type", kRequestSerializationMIMEType);
    request.setHeader("Accept", kRequestSerializationMIMEType);
    platform::net::HttpClient::shared().send(std::move(request),
                                             [completion = std::move(completion)](platform::net::Response response) {
                                                 auto [value, error] = checkReply(response);
                                                 if (completion) completion(std::move(value), std::move(error));
                                             });
}

}  // namespace app
