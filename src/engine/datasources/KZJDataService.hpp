#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Result.hpp"

namespace engine {

class KZJConnectionManager;
class KZJSettings;
struct KZJServiceAddresses;

/// Receives the replies of the weather-data service's asynchronous requests, on the main
/// thread: the reply's bytes or why there are none, and the data id the caller gave.
class KZJDataServiceDelegate {
public:
    virtual ~KZJDataServiceDelegate() = default;
    virtual void receivedData(const platform::Result<std::string>& data, const std::string& dataID) = 0;
};

/// The weather vendor's XML data services: location look-ups and weather reports with
/// forecast filters. Builds their addresses on the services URL of an engine's settings and
/// fetches them through that engine's connection manager, synchronously on the calling
/// thread or asynchronously with the reply handed to the service's delegate. The replies are
/// read by their consumers, not here.
///
/// Everything that comes from outside (a zip code, a place name, a location id) goes into
/// the address as escaped path segments or query values, so it can never change the path.
class KZJDataService {
public:
    /// Forecast filters.
    static constexpr const char* kFilterCurrentConditions = "1";
    static constexpr const char* kFilterHistory = "2";
    static constexpr const char* kFilterHourly = "3";
    static constexpr const char* kFilterDaily = "4";
    static constexpr const char* kFilterAlerts = "9";

    /// A service over an engine's connection manager and settings, which must outlive it.
    KZJDataService(KZJConnectionManager& connection, const KZJSettings& settings);
    /// Waits for its asynchronous requests; replies still on their way to the main thread
    /// are dropped.
    ~KZJDataService();
    KZJDataService(const KZJDataService&) = delete;
    KZJDataService& operator=(const KZJDataService&) = delete;

    // Addresses.
    /// The location URL and the location part: a location id as it is, "lat/lon" for a
    /// coordinate pair (the bare location URL when out of range), "US/<region>/<place>"
    /// for "place, region".
    static std::string makeRequestForLocationID(const std::optional<std::string>& location,
                                                const KZJServiceAddresses& addresses);
    static std::string makeRequestForLocationIDByAirport(const std::optional<std::string>& airportCode,
                                                         const KZJServiceAddresses& addresses);
    static std::string makeRequestForForecastWithLocationID(const std::optional<std::string>& locationID,
                                                            const std::optional<std::string>& filters, int count,
                                                            const KZJServiceAddresses& addresses);
    static std::string removeSpaces(const std::string& text);
    /// The language of forecast texts: the device's, when it is "en" or "es"; else the
    /// first of the preferred languages that is; else "en".
    static std::string forecastLanguage();

    // Synchronous requests: the reply's bytes, or the error that kept them.
    /// A location look-up through an engine's connection manager, on its service addresses.
    static platform::Result<std::string> requestLocationID(const std::string& location,
                                                           KZJConnectionManager& connection,
                                                           const KZJServiceAddresses& addresses);
    platform::Result<std::string> requestLocationID(const std::string& location);
    platform::Result<std::string> requestLocationIDByAirport(const std::string& airportCode);
    platform::Result<std::string> requestDataWithLocation(const std::string& locationID);
    platform::Result<std::string> requestCurrentConditionsWithLocation(const std::string& locationID, int count);
    platform::Result<std::string> requestAlertDataWithLocation(const std::string& locationID);
    platform::Result<std::string> requestHourlyForecastDataWithLocation(const std::string& locationID);
    platform::Result<std::string> requestDailyForecastDataWithLocation(const std::string& locationID, int count);
    platform::Result<std::string> requestHistoryDataWithLocation(const std::string& locationID);
    /// The configured survey server's document; an error without a survey server.
    platform::Result<std::string> requestSurveyData();

    // Asynchronous requests: the reply reaches the delegate on the main thread.
    void setAsyncRequestDelegate(std::shared_ptr<KZJDataServiceDelegate> delegate);
    void asyncRequestLocationIDByAirport(const std::string& airportCode, const std::string& dataID);
    void asyncRequestCurrentConditionsWithLocation(const std::string& locationID, int count, const std::string& dataID);
    void asyncRequestHourlyForecastDataWithLocation(const std::string& locationID, const std::string& dataID);
    void asyncRequestDailyForecastDataWithLocation(const std::string& locationID, int count, const std::string& dataID);
    /// Fetches the address (ignoring cached data, 20 s time-out) on a serial queue of its own
    /// and hands the reply to the delegate: the error (with the data id) when the request
    /// fails or the connection manager is off.
    void requestDataAsync(const std::string& url, const std::string& dataID, bool errorReporting);

    /// Waits until the asynchronous requests started so far have finished.
    void waitUntilAsyncRequestsFinished();

private:
    struct AsyncState;

    KZJServiceAddresses addresses() const;

    KZJConnectionManager& connection_;
    const KZJSettings& settings_;
    // Shared with the replies on their way to the main thread, which may outlive the service.
    std::shared_ptr<AsyncState> async_;
};

}  // namespace engine
