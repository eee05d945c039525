/*
 * Fills in the two steps that the base operation leaves open: the content type before sending, and
 * a notification carrying the reply text afterwards.
 */
#include "engine/forecast/push/formPOST.hpp"

#include "engine/foundation/util/KZJConstants.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/net/HttpClient.hpp"

namespace engine {

formPOST::formPOST(std::string url, std::string postBody, std::shared_ptr<platform::net::HttpClient> http)
    : httpRequestOperation(std::move(url), "POST", std::move(postBody), std::move(http)) {}

void formPOST::prepareRequest(platform::net::Request& request) {
    // The body has to be built with this same boundary, as the receiver splits the parts by it.
    request.setHeader("Content-Type", std::string("multipart/form-data; boundary=") + gFormBoundary);
}

void formPOST::requestFinishedWithCode(long, const std::string& data) {
    platform::postNotification(platform::NotificationCenter::defaultCenter(),
                               gPostRequestFinishedWithResultNotification, this, data);
    platform::log("POST data result: " + data);
}

}  // namespace engine
