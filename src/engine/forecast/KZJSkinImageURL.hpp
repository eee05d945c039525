#pragma once

#include <string>

#include "engine/forecast/KZJSkinRecords.hpp"

namespace platform::net {
class HttpClient;
}

namespace engine {

/// A skin image that lives at an address instead of in the app's resources. Nothing in the
/// app makes one; a skin may.
struct KZJSkinImageURL : KZJSkinImage {
    std::string url;

    /// Fetches `url` through `http` (its engine's client) on the calling thread (so never on
    /// the main thread) and decodes it into `image`: none when the fetch fails, the reply is
    /// not a success or the bytes are no image the platform decodes within its size limits.
    /// Only http and https are fetched.
    void loadImage(platform::net::HttpClient& http);
};

}  // namespace engine
