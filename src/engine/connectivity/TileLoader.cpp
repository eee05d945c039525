/*
 * Brings one tile into the engine's tile store and reports only success or an error, not the image
 * itself. loadTile works out the store key and hands over to fetch when it has both key and
 * address; without an address, a tile already kept is enough. fetch builds a request for each
 * attempt, lets the hooks alter it, and runs it through the loader with acceptTile as the check,
 * repeating until success, a final error or the last attempt. At the end it asks the cache whether
 * the tile is really there.
 */
#include "engine/connectivity/TileLoader.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/connectivity/ConnectionManagerRequestConstructor.hpp"
#include "engine/connectivity/KZJCache.hpp"
#include "engine/connectivity/TileImageCheck.hpp"
#include "engine/foundation/util/KZJConstants.hpp"
#include "engine/foundation/util/KZJUtilString.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/net/HttpClient.hpp"

namespace engine {
namespace {

std::string orNull(const std::optional<std::string>& text) {
    return text ? *text : "(null)";
}

// The chain's check, on a reply from the network and on a kept tile alike.
platform::Result<bool> acceptTile(const platform::net::Response& response) {
    if (response.status != kHTTPResponseCodeOK) {
        return platform::Error{kTileLoaderErrorDomain,
                               kTileErrorHTTPStatus,
                               "The tile service answered with status " + std::to_string(response.status) + ".",
                               {{"status", response.status}}};
    }
    if (!isWellFormedTileImage(response.body)) {
        return platform::Error{kTileLoaderErrorDomain, kTileErrorNotAnImage, "The reply is not a complete tile image."};
    }
    return true;
}

bool isTileError(const platform::Error& error, long code) {
    return error.domain == kTileLoaderErrorDomain && error.code == code;
}

// The same service answers a second attempt with the same refusal.
bool isFinal(const platform::Error& error) {
    // Other errors, such as an HTTP error status or a lost connection, may pass, so fetch tries
    // them again while attempts remain.
    return isTileError(error, kTileErrorNotAnImage) ||
           (error.domain == platform::net::kErrorDomain && error.code == platform::net::kErrorBodyTooLarge);
}

}  // namespace

TileLoader::TileLoader(KZJCache& cache, platform::net::HttpClient& http,
                       std::shared_ptr<ConnectionManagerRequestConstructor> hooks)
    : cache_(cache), hooks_(std::move(hooks)), loader_(http, cache.tileStore()) {}

int TileLoader::attemptCount() const {
    // Without hooks, or with a count of zero or less, there is still one attempt, so the loop in
    // fetch runs at least once.
    return std::max(1, hooks_ ? hooks_->downloadTileDataTryCount() : 0);
}

platform::Result<void> TileLoader::loadTile(const std::string& folder, const KZJTilePosition& position,
                                            const std::optional<std::string>& version,
                                            const std::optional<std::string>& url) const {
    const auto key = KZJCache::tileKey(folder, position, version);
    // The version is dereferenced on the strength of the key alone, so this relies on tileKey
    // giving no key when there is no version.
    if (key && url) return fetch(folder, position, *version, *url, *key);
    // A tile kept before needs no address.
    if (key && cache_.isTileWithName(folder, position, version)) return {};
    const std::string shown = KZJUtilString::addressForLog(orNull(url));
    platform::log("TILE LOADER FAILED: no url = " + shown + " or version = " + orNull(version));
    platform::log("TILE LOADER FAILED: Cancelled updating tile for LOD: " + std::to_string(position.Z) +
                  ", URL: " + shown);
    return platform::Error{kTileLoaderErrorDomain, kTileErrorNoAddress, "The tile has no usable address or version."};
}

platform::Result<void> TileLoader::fetch(const std::string& folder, const KZJTilePosition& position,
                                         const std::string& version, const std::string& url,
                                         const std::string& key) const {
    const std::string shown = KZJUtilString::addressForLog(url);
    const int tries = attemptCount();
    // A placeholder that the first attempt replaces.
    platform::Result<bool> outcome = platform::Error{};
    int attempts = 0;
    while (attempts < tries) {
        ++attempts;
        // Built afresh each time, because the hooks take the request over and may return another.
        // Address and time-out are set before them and can be changed by them; the size cap and
        // cache policy are set after and cannot.
        platform::net::Request request;
        request.url = url;
        request.timeoutSeconds = gTimeoutURLConnection;
        if (hooks_) request = hooks_->addCookieToRequest(std::move(request));
        // After the hooks, whose request may be one they made anew.
        request.maxBodyBytes = kMaxTileBytes;
        // The tile store is the engine's cache of tiles: it is read first, while the request
        // that goes out bypasses the URL cache as every engine request does.
        request.cachePolicy = platform::net::CachePolicy::UseProtocolCachePolicy;
        outcome = loader_.loadSync<bool>(request, acceptTile, key);
        // With three tries, a service answering 503 is asked three times, while a reply that is
        // not an image ends the loop after the first.
        if (outcome || isFinal(outcome.error())) break;
        const auto& error = outcome.error();
        // An HTTP refusal is logged with its status and "(null)" as description, for instance 503;
        // any other failure is logged with status 0 and its own description.
        const bool answered = isTileError(error, kTileErrorHTTPStatus);
        const int status = answered ? error.userInfo.json().value("status", 0) : 0;
        platform::log("TILE LOADER: Can't load tile from " + shown + ". Response Code=" + std::to_string(status) +
                      " error Description=" + (answered ? std::string("(null)") : error.description));
    }
    if (attempts > 1) {
        platform::log("TILE LOADER: performed " + std::to_string(attempts) + " attempts of loading URL: " + shown);
    }
    // A good reply is not enough: the caller gets no bytes and must find the tile in the cache, so
    // a tile missing there turns success into an error.
    if (outcome && !cache_.isTileWithName(folder, position, version)) {
        outcome = platform::Error{kTileLoaderErrorDomain, kTileErrorNotKept, "The tile could not be kept."};
    }
    if (outcome) return {};
    platform::log("TILE LOADER FAILED: Cancelled updating tile for LOD: " + std::to_string(position.Z) +
                  ", URL: " + shown);
    return outcome.error();
}

}  // namespace engine
