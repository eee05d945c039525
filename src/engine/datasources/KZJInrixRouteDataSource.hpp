#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/datasources/KZJDataProviderProtocol.hpp"
#include "platform/foundation/Error.hpp"
#include "platform/xml/XmlParser.hpp"

namespace platform::net {
class HttpClient;
}

namespace engine {

/// One route of a route reply: every attribute of its "Route" element by name, and the
/// text of the route's "Text" element under `kRouteDescriptionKey`.
using KZJInrixRoute = std::map<std::string, std::string>;
using KZJInrixRouteList = std::vector<KZJInrixRoute>;
inline constexpr char kRouteDescriptionKey[] = "routeDescription";
/// The error domain of a reply whose status is not 0; the code is the reply's statusId.
inline constexpr char kInrixErrorDomain[] = "INRIX";

/// Hears how a route request ended. Both calls are optional: the defaults do nothing.
class KZJInrixRouteDataDelegate {
public:
    virtual ~KZJInrixRouteDataDelegate() = default;
    /// The reply's routes; none when it had no "Route".
    virtual void onInrixRouteDataReceived(const std::optional<KZJInrixRouteList>& routes) { (void)routes; }
    virtual void onInrixRouteFailure(const platform::Error& error) { (void)error; }
};

/// Asks the traffic-data service for driving routes between waypoints and hands the routes,
/// or the failure, to its delegate. The URL is built on a worker thread (building it may
/// register and authorize with the service, which must not hold up the main thread); the
/// reply and the callbacks arrive on the main run loop. Every request ends in exactly one
/// callback: a reply that is not a complete route document is a failure too, never silence.
/// One request at a time: a caller starts the next after the previous one has reported.
class KZJInrixRouteDataSource : public platform::xml::XmlParserDelegate,
                                public std::enable_shared_from_this<KZJInrixRouteDataSource> {
public:
    /// Reading states.
    enum ParserState : int { kReading = 0, kFailed = 1, kInsideText = 2 };
    /// The error code of a reply that is not a route document.
    static constexpr long kMalformedReplyCode = -1;

    /// A data source over a traffic provider and the HTTP client the routes are asked through
    /// (its engine's: `KZJDataProvider::kTrafficService`, `KZJEngineContext::httpHandle`).
    /// `owner` owns what the provider reads (its engine context): a route's address is made
    /// on a worker, which keeps it until it is made and lets it go on the main thread.
    static std::shared_ptr<KZJInrixRouteDataSource> initWithDelegate(std::weak_ptr<KZJInrixRouteDataDelegate> delegate,
                                                                     std::shared_ptr<KZJDataProviderProtocol> provider,
                                                                     std::shared_ptr<platform::net::HttpClient> http,
                                                                     std::shared_ptr<const void> owner = nullptr);
    ~KZJInrixRouteDataSource() override;

    /// With fewer than two waypoints nothing happens and no callback follows.
    void requestRouteWithWayPoints(const std::vector<KZJDataProviderProtocol::Waypoint>& waypoints, int maxRoutes,
                                   double departureTimeSecondsFromNow, double arrivalTimeSecondsFromNow,
                                   bool metricUnits);

    /// The reply's body arrived whole: reads it and reports.
    void connectionDidFinishLoading(std::string_view body);
    /// No reply: reports the transport error.
    void connectionDidFail(const platform::Error& error);

    void gotRoutes();
    void failedToGetRoutesWithStatusId(long statusId, const std::string& statusText);

    const std::optional<KZJInrixRouteList>& currentRoutes() const { return currentRoutes_; }
    int parserState() const { return parserState_; }

    void didStartElement(platform::xml::XmlParser& parser, std::string_view name,
                         const platform::xml::XmlAttributes& attributes) override;
    void foundCharacters(platform::xml::XmlParser& parser, std::string_view text) override;
    void didEndElement(platform::xml::XmlParser& parser, std::string_view name) override;

private:
    KZJInrixRouteDataSource() = default;
    void reportFailure(const platform::Error& error);

    std::shared_ptr<KZJDataProviderProtocol> dataProvider_;
    std::shared_ptr<platform::net::HttpClient> http_;
    std::shared_ptr<const void> owner_;
    std::weak_ptr<KZJInrixRouteDataDelegate> delegate_;
    int parserState_ = kReading;
    bool reported_ = false;
    std::optional<KZJInrixRouteList> currentRoutes_;
};

}  // namespace engine
