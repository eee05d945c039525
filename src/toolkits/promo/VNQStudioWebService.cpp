/*
 * Sends form-encoded POST requests to the push back end and turns each reply into a JSON object or
 * an error. postWithData builds the request and hands it to the data store; the store's callback
 * checks the status, lets parseReturnData read the body, and passes the result to the completion
 * through the main queue. The method name is carried along the whole way so that a result, good or
 * bad, names its request.
 */
#include "toolkits/promo/VNQStudioWebService.hpp"

#include <nlohmann/json.hpp>

#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/Json.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/net/HttpClient.hpp"
#include "toolkits/promo/VNQDataStore.hpp"
#include "toolkits/promo/VNQInstalled.hpp"

namespace promo {

namespace {

constexpr double kStudioTimeoutSeconds = 10;

platform::Error failure(std::string message, const std::string& method) {
    auto error = VNQDataStore::customErrorWithMessage(std::move(message));
    error.userInfo["method"] = method;
    return error;
}

// The first field named "method" wins; without one the results carry an empty name.
std::string methodOf(const FormFields& fields) {
    for (const auto& [key, value] : fields)
        if (key == "method") return value;
    return {};
}

}  // namespace

VNQStudioWebService& VNQStudioWebService::sharedService() {
    return VNQInstalled<VNQStudioWebService>::object("VNQStudioWebService::sharedService");
}

platform::Result<nlohmann::json> VNQStudioWebService::parseReturnData(const std::string& body,
                                                                      const std::string& method) {
    auto parsed = platform::json::parse(body);
    // Valid JSON of another kind, such as an array, is refused too, since the entry below needs an
    // object.
    if (!parsed || !parsed->is_object()) return failure("Error parsing data.", method);
    nlohmann::json result = std::move(parsed).value();
    // Replaces a "method" entry the reply may have brought.
    result["method"] = method;
    return result;
}

void VNQStudioWebService::postWithData(const FormFields& fields, Completion completion) {
    platform::net::Request request;
    request.url = platform::Bundle::main().infoString(kAddressKey) + kPath;
    request.method = "POST";
    request.body = VNQString::encodedStringFromDictionary(fields);
    request.setHeader("Content-Length", std::to_string(request.body.size()));
    request.setHeader("Content-Type", "application/x-www-form-urlencoded");
    request.timeoutSeconds = kStudioTimeoutSeconds;
    request.cachePolicy = platform::net::CachePolicy::ReloadIgnoringLocalCacheData;
    // Copied out now because the reply may come after fields is gone.
    const std::string method = methodOf(fields);
    store_.send(std::move(request), [method, completion = std::move(completion)](platform::net::Reply reply) {
        // Zero stands for no reply and falls outside 200-299, so the branch that reads reply->body
        // is reached only with a reply.
        const long status = reply ? reply->status : 0;
        auto result = status < 200 || status >= 300 ? platform::Result<nlohmann::json>(failure(
                                                          "Invalid response status: " + std::to_string(status), method))
                                                    : parseReturnData(reply->body, method);
        platform::dispatchMain([completion, result = std::move(result)] {
            if (completion) completion(result);
        });
    });
}

}  // namespace promo
