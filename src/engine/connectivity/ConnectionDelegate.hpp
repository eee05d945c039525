#pragma once

#include "engine/connectivity/ConnectionManagerRequestConstructor.hpp"

namespace engine {

class KZJCache;
class KZJSettings;

/// The engine's default request constructor: addresses from the configuration, the saved
/// tiles map in the tile cache's data folder, tries per tile by tile-service version.
class ConnectionDelegate : public ConnectionManagerRequestConstructor {
public:
    /// Reads `settings` and keeps the tiles map in `cache`, which must outlive it.
    ConnectionDelegate(const KZJSettings& settings, KZJCache& cache);

    std::string makeRequestForTokenString() override;
    std::string makeRequestForFeaturesString(const std::string& token) override;
    std::string makeRequestForTilesMapString(const std::string& token) override;
    platform::net::Request addCookieToRequest(platform::net::Request request) override { return request; }
    std::string zxyURL(int z, int x, int y, const std::string& urlString, const std::string& imageFormat,
                       int serverNumber) override;
    std::string baseURL() override;
    /// By tile-service version: below 2 none, below 3 five, below 4 one, else none.
    int downloadTileDataTryCount() override;
    int maxConcurentTileRequests() override { return 15; }
    bool isAuthorized() override { return true; }
    void setIsAuthorized(bool) override {}
    std::optional<std::string> savedTilesData() override;
    void setSavedTilesData(const std::string& data) override;
    std::optional<std::string> savedFeaturesData() override { return std::nullopt; }
    void setSavedFeaturesData(const std::string&) override {}

private:
    const KZJSettings& settings() const { return settings_; }
    KZJCache& cache() const { return cache_; }
    const KZJSettings& settings_;
    KZJCache& cache_;
};

}  // namespace engine
