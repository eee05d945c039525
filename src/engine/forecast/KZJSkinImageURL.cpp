/*
 * Fetches the image and decodes it within one blocking call, leaving the result in `image`. A
 * failed fetch, a reply without success or undecodable bytes clear the image, while a thrown
 * standard exception is logged and goes no further.
 */
#include "engine/forecast/KZJSkinImageURL.hpp"

#include <exception>

#include "platform/foundation/Log.hpp"
#include "platform/net/HttpClient.hpp"
#include "platform/ui/Image.hpp"

namespace engine {

void KZJSkinImageURL::loadImage(platform::net::HttpClient& http) {
    try {
        platform::net::Request request;
        request.url = url;
        auto reply = http.sendSync(request);
        if (!reply || !reply.value().isSuccess()) {
            image = nullptr;
            return;
        }
        image = platform::ui::Image::fromData(reply.value().body).valueOr(nullptr);
    } catch (const std::exception& error) {
        // The earlier image stays.
        platform::log(std::string("[KZJSkinImageURL loadImage] Handled exception. Exception description - ") +
                      error.what());
    }
}

}  // namespace engine
