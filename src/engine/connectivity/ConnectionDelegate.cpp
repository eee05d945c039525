/*
 * Builds the tile service's request addresses from the engine's settings and passes the saved
 * tiles map on to the tile cache. Addresses of its own start with baseURL(), which asks the
 * settings on each call; tile addresses start from a template the caller gives.
 */
#include "engine/connectivity/ConnectionDelegate.hpp"

#include "engine/connectivity/KZJCache.hpp"
#include "engine/foundation/settings/KZJSettings.hpp"
#include "engine/foundation/util/KZJConstants.hpp"
#include "platform/foundation/Text.hpp"

namespace engine {

ConnectionDelegate::ConnectionDelegate(const KZJSettings& settings, KZJCache& cache)
    : settings_(settings), cache_(cache) {}

std::string ConnectionDelegate::baseURL() {
    // The engine's own tile-service host: two engines may be configured with two.
    return KZJConstants::baseURL(settings().serviceAddresses());
}

std::string ConnectionDelegate::makeRequestForTokenString() {
    return baseURL() + gTokenFile + "?k=" + settings().configValues().sharedKey +
           "&s=S&m=" + settings().configValues().memberID;
}

std::string ConnectionDelegate::makeRequestForFeaturesString(const std::string& token) {
    return baseURL() + "features.axd?t=" + token;
}

std::string ConnectionDelegate::makeRequestForTilesMapString(const std::string& token) {
    return baseURL() + gTileMapsFile + "?t=" + token;
}

// With the template "{1}/{0}", server 2, z 3, x 4, y 5 and format "png", this gives "2/3/4/5.png".
std::string ConnectionDelegate::zxyURL(int z, int x, int y, const std::string& urlString,
                                       const std::string& imageFormat, int serverNumber) {
    std::string url = urlString;
    platform::replaceAll(url, "{1}", std::to_string(serverNumber));
    platform::replaceAll(url, "{0}",
                         std::to_string(z) + "/" + std::to_string(x) + "/" + std::to_string(y) + "." + imageFormat);
    return url;
}

// The tests rise, so each needs only its upper bound: version 2.0 gets 5, 3.5 gets 1 and 4.0 gets
// 0.
int ConnectionDelegate::downloadTileDataTryCount() {
    float version = settings().tilvexVersion();
    if (version < 2) return 0;
    if (version < 3) return 5;
    if (version < 4) return 1;
    return 0;
}

std::optional<std::string> ConnectionDelegate::savedTilesData() {
    return cache().loadDataFromFile(gTileMapsFile);
}

// The file name is the constant savedTilesData() reads, so the two must change together.
void ConnectionDelegate::setSavedTilesData(const std::string& data) {
    cache().saveDataToFile(data, gTileMapsFile);
}

}  // namespace engine
