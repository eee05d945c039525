#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Result.hpp"

namespace engine {

class KZJConnectionManager;
struct KZJServiceAddresses;

/// Receives the replies of the weather-data service's asynchronous requests, on the main
/// thread: the reply's bytes or why there are none, and the data id the caller gave.
class KZJDataServiceDelegate {
public:
    virtual ~KZJDataServiceDelegate() = default;
    virtual void receivedData(const platform::Result<std::string>& data, const std::string& dataID) = 0;
};

/// The weather vendor's XML data services: location look-ups and weather reports with
/// forecast filters. Builds their addresses on the configured services URL and fetches
/// them through the engine's connection manager, synchronously on the calling thread or
/// asynchronously with the reply handed to the one process-wide delegate. The replies are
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

    // Addresses.
    /// The location URL and the location part: a location id as it is, "lat/lon" for a
    /// coordinate pair (the bare location URL when out of range), "US/<region>/<place>"
    /// for "place, region".
    static std::string makeRequestForLocationID(const std::optional<std::string>& location);
    /// The same on an engine's own service addresses.
    static std::string makeRequestForLocationID(const std::optional<std::string>& location,
                                                const KZJServiceAddresses& addresses);
    static std::string makeRequestForLocationIDByAirport(const std::optional<std::string>& airportCode);
    static std::string makeRequestForForecastWithLocationID(const std::optional<std::string>& locationID,
                                                            const std::optional<std::string>& filters, int count);
    static std::string removeSpaces(const std::string& text);
    /// The language of forecast texts: the device's, when it is "en" or "es"; else the
    /// first of the preferred languages that is; else "en".
    static std::string forecastLanguage();

    // Synchronous requests: the reply's bytes, or the error that kept them.
    static platform::Result<std::string> requestLocationID(const std::string& location);
    /// The same through an engine's own connection manager, on its own service addresses.
    static platform::Result<std::string> requestLocationID(const std::string& location,
                                                           KZJConnectionManager& connection,
                                                           const KZJServiceAddresses& addresses);
    static platform::Result<std::string> requestLocationIDByAirport(const std::string& airportCode);
    static platform::Result<std::string> requestDataWithLocation(const std::string& locationID);
    static platform::Result<std::string> requestCurrentConditionsWithLocation(const std::string& locationID, int count);
    static platform::Result<std::string> requestAlertDataWithLocation(const std::string& locationID);
    static platform::Result<std::string> requestHourlyForecastDataWithLocation(const std::string& locationID);
    static platform::Result<std::string> requestDailyForecastDataWithLocation(const std::string& locationID, int count);
    static platform::Result<std::string> requestHistoryDataWithLocation(const std::string& locationID);
    /// The configured survey server's document; an error without a survey server.
    static platform::Result<std::string> requestSurveyData();

    // Asynchronous requests: the reply reaches the delegate on the main thread.
    static void setAsyncRequestDelegate(std::shared_ptr<KZJDataServiceDelegate> delegate);
    static void asyncRequestLocationIDByAirport(const std::string& airportCode, const std::string& dataID);
    static void asyncRequestCurrentConditionsWithLocation(const std::string& locationID, int count,
                                                          const std::string& dataID);
    static void asyncRequestHourlyForecastDataWithLocation(const std::string& locationID, const std::string& dataID);
    static void asyncRequestDailyForecastDataWithLocation(const std::string& locationID, int count,
                                                          const std::string& dataID);
    /// Fetches the address (ignoring cached data, 20 s time-out) on a serial queue of its own
    /// and hands the reply to the delegate: the error (with the data id) when the request
    /// fails or the connection manager is off.
    static void requestDataAsync(const std::string& url, const std::string& dataID, bool errorReporting);

    /// The connection manager requests go through (the shared one unless replaced; tests).
    static void setConnectionManager(KZJConnectionManager* manager);
    /// Waits until the asynchronous requests started so far have finished (tests, exit).
    static void waitUntilAsyncRequestsFinished();
};

}  // namespace engine
