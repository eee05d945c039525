#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/datasources/KZJDataProviderProtocol.hpp"
#include "platform/foundation/Date.hpp"
#include "platform/foundation/Result.hpp"

namespace platform {
class UserDefaults;
}
namespace platform::net {
class HttpClient;
}

namespace engine {

class KZJSettings;

/// The engine's client of the traffic-data service's mobile API. It registers the device
/// once (the device id is kept in user defaults under "InrixDeviceID"), obtains and renews
/// an authorization token together with the service's server paths, and builds the URLs of
/// traffic flow tiles (by quadkey, with a pen width and road classes chosen by zoom), of
/// incidents around a point and of route finding. Registration and authorization are
/// synchronous requests made while a URL is being built, on the thread that asks.
///
/// Thread-safe. One thread at a time registers or authorizes; the others wait for its
/// result rather than asking the service again. The lock guarding the provider's state is
/// never held across a request. Tokens and device ids are credentials: they are never
/// logged. Every parameter value is escaped once, where it enters the URL, so a value can
/// never add a parameter or change the address. Server paths from an authorization reply
/// are kept only when they lie on the configured service's domain.
class KZJInrixDataProvider : public KZJDataProviderProtocol {
public:
    static constexpr double kRequestTimeout = 20;
    /// A token is renewed this long before the expiry the service gave it.
    static constexpr double kExpiryMargin = 300;
    static constexpr int kMaxZoom = 16;
    static constexpr int kMaxWaypoints = 10;
    static constexpr const char* kDeviceIDDefaultsKey = "InrixDeviceID";
    static constexpr const char* kDefaultServerPathKey = "InrixDefaultServerPath";
    static constexpr const char* kTilesServerPathKey = "TTS_NA";
    static constexpr const char* kMobileServerPathKey = "Mobile_NA";

    /// Request parameters by code, as `appendURL` appends them.
    enum Parameter : int {
        kAction = 0,
        kHardwareId = 1,
        kVendorId = 2,
        kDeviceModel = 3,
        kSystemVersion = 4,
        kAppVersion = 5,
        kDeviceId = 6,
        kToken = 7,
        kLayers = 8,
        kOpacity = 9,
        kFormat = 10,
        kQuadkey = 11,
        kCorner1 = 12,
        kCorner2 = 13,
        kPenWidth = 14,
        kHeight = 15,
        kWidth = 16,
        kFRCLevel = 17,
        kGeoId = 18,
        kCenter = 19,
        kRadius = 20,
    };

    /// The status attributes of a reply's root element.
    struct Status {
        std::string statusId;
        std::string statusText;
    };
    /// What an authorization reply gave.
    struct Authorization {
        std::optional<Status> status;
        std::optional<std::string> token;
        /// When the token is treated as expired: the reply's expiry less `kExpiryMargin`.
        std::optional<double> expireTimeSecondsSince1970;
        /// Server paths by key ("InrixDefaultServerPath", "<type>_<region>"), in document order.
        std::vector<std::pair<std::string, std::string>> serverPaths;
    };
    /// What a registration reply gave.
    struct Registration {
        std::optional<Status> status;
        std::optional<std::string> deviceID;
    };

    /// Reads the traffic-service section through `settings`' snapshots, keeps the device id in
    /// `defaults` and asks the service through `http` (its engine's client); all three must
    /// outlive the provider.
    KZJInrixDataProvider(const KZJSettings& settings, platform::UserDefaults& defaults,
                         platform::net::HttpClient& http);

    void reloadAllData() override {}
    bool isReady() override { return true; }
    bool supportsZoomLevel(int zoom) override { return zoom > 5; }
    int maxZoomForLayer(const std::string&) override { return kMaxZoom; }
    std::vector<std::string> versionsForLayer(const std::string& layerId) override;
    UrlResult urlForLayer(const std::string& layerId, const KZJTilePosition& position,
                          const std::string& version) override;
    UrlResult urlForOverlay(KZJOverlay& overlay, int zoom) override;
    platform::Result<std::string> urlForRouteWithWaypoints(const std::vector<Waypoint>& waypoints, int maxRoutes,
                                                           double departureTimeSecondsFromNow,
                                                           double arrivalTimeSecondsFromNow, bool metricUnits) override;
    bool isLayerSupported(const KZJLayer& layer) override;
    bool isOverlaySupported(const KZJOverlay& overlay) override;

    // Feature data by data type and a place. The service has one kind, traffic incidents, so
    // the data type chooses nothing.

    /// Incidents around a point: "latitude|longitude" and the radius as given.
    platform::Result<std::string> getGeoDataURLForDataTypeForLocation(int dataType, const std::string& latitude,
                                                                      const std::string& longitude,
                                                                      const std::string& radius);
    /// Incidents in a box (the engine does not ask for it).
    platform::Result<std::string> getGeoDataURLForDataTypeBounds(int dataType, double top, double left, double bottom,
                                                                 double right);
    /// By zoom level: the traffic service has no such request, so asking for it is a
    /// programming error (logged, then the process aborts).
    std::optional<std::string> getGeoDataURLForDataTypeZoom(int dataType, int zoom);

    /// The registered device id, registering first when there is none.
    std::string inrixDeviceID();
    /// A valid authorization token, authorizing (and registering) first when needed; empty
    /// when the service gave none.
    std::string inrixAuthorizationToken();
    void setInrixDeviceID(std::string deviceID);
    void setInrixAuthorizationToken(std::string token, double expireTimeSecondsSince1970);
    std::map<std::string, std::string> serverPaths() const;
    void setServerPaths(std::map<std::string, std::string> paths);
    bool isAuthorizationValid() const;
    /// The state for a person reading logs: whether a device id and a token are held, and
    /// until when the token is used. Never the credentials themselves.
    std::string description() const;

    // The pieces of every request, exposed for tests.
    static std::string getQuadKeyForTilePosition(const KZJTilePosition& position);
    static void getParametersForZoomLevel(int zoom, std::string& penWidth, std::string& frcLevel);
    static float interpolateValue(float value, float domainMin, float domainMax, float rangeMin, float rangeMax);
    /// The frame version at `now`: "19700101" with the UTC hour and the minute rounded down
    /// to five, then "00".
    static std::string versionForDate(platform::Date now);
    /// Appends "&Name=value" with the value escaped once; an unknown code appends nothing.
    static void appendURL(std::string& url, int code, std::string_view value);
    /// "%@T%@" of "yyyy-MM-dd" and "HH:mm:ssZZZZZ" in the device's zone, `seconds` from now.
    static std::string getInrixDateTimeStringForTimeFromNow(double seconds);
    /// Whether `url` may be used as a server path of the service whose gateway is `gateway`:
    /// http(s), no user part, not plain http when the gateway is https, and on the gateway's
    /// host or a subdomain of its domain (its host's last two labels; an address must match).
    static bool isServerPathOnDomain(std::string_view url, std::string_view gateway);

    // Reply readers: any bytes in, never a crash.
    static Registration getDeviceIDFromData(std::string_view data);
    static Authorization getAuthorizationFromData(std::string_view data);
    /// Logs a reply status's warning and, for "vendor forbidden", posts "InvalidInrixVendorError"
    /// from the provider's settings (its engine's facade hears it).
    void handleResponseError(const std::optional<Status>& status) const;

private:
    struct Credentials {
        std::string domain, mobileToken, vendorID;
    };
    Credentials credentials() const;
    /// The key's server path with "?" at its end; `kDataProviderNotInitialized` before the
    /// service gave one.
    platform::Result<std::string> getServerURL(const std::string& key) const;
    /// Registers when no device id is held; the caller holds `authorizationMutex_`.
    std::string registerIfNeeded();
    /// Authorizes when no valid token is held; the caller holds `authorizationMutex_`.
    std::string authorizeIfNeeded();
    /// The body of a 2xx reply; an error page is never read as the service's answer.
    platform::Result<std::string> getDataForURL(const std::string& url) const;
    std::optional<std::string> currentToken() const;

    const KZJSettings& settings_;
    platform::UserDefaults& defaults_;
    platform::net::HttpClient& http_;
    /// Serializes registration and authorization; never taken while `mutex_` is held.
    std::mutex authorizationMutex_;
    mutable std::mutex mutex_;
    std::string inrixDeviceID_;
    std::string inrixAuthorizationToken_;
    double authorizationExpireTimeSecondsSince1970_ = 0;
    std::map<std::string, std::string> serverPaths_;
    /// The gateway the token and the server paths came from.
    std::string authorizedDomain_;
};

}  // namespace engine
