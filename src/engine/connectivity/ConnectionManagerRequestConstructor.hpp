#pragma once

#include <optional>
#include <string>

#include "platform/net/HttpClient.hpp"

namespace engine {

/// Builds the tile service's request addresses and sets the tile-download policy; the
/// engine installs `ConnectionDelegate` and a host may install its own.
class ConnectionManagerRequestConstructor {
public:
    virtual ~ConnectionManagerRequestConstructor() = default;

    virtual std::string makeRequestForTokenString() = 0;
    virtual std::string makeRequestForFeaturesString(const std::string& token) = 0;
    virtual std::string makeRequestForTilesMapString(const std::string& token) = 0;
    virtual platform::net::Request addCookieToRequest(platform::net::Request request) = 0;
    /// The template with "{1}" the server number and "{0}" "z/x/y.format".
    virtual std::string zxyURL(int z, int x, int y, const std::string& urlString, const std::string& imageFormat,
                               int serverNumber) = 0;
    virtual std::string baseURL() = 0;
    virtual int downloadTileDataTryCount() = 0;
    virtual int maxConcurentTileRequests() = 0;
    virtual bool isAuthorized() = 0;
    virtual void setIsAuthorized(bool authorized) = 0;
    virtual std::optional<std::string> savedTilesData() = 0;
    virtual void setSavedTilesData(const std::string& data) = 0;
    virtual std::optional<std::string> savedFeaturesData() = 0;
    virtual void setSavedFeaturesData(const std::string& data) = 0;
};

}  // namespace engine
