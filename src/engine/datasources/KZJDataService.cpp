/*
 * Turns places and location IDs into service URLs and fetches them, either blocking the caller or
 * in the background. The makeRequest methods only build text; the request methods pass it to the
 * connection manager and return its result. Background requests all go through requestDataAsync,
 * which gives each one its own queue and delivers the reply to the delegate on the main thread.
 * The mutex in AsyncState guards what the caller, the main thread and the destructor share.
 * Destruction waits for the running requests, because their workers use the connection manager
 * through a plain pointer.
 */
#include "engine/datasources/KZJDataService.hpp"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <mutex>
#include <vector>

#include "engine/connectivity/KZJConnectionManager.hpp"
#include "engine/foundation/settings/KZJSettings.hpp"
#include "engine/foundation/util/KZJConstants.hpp"
#include "platform/foundation/Device.hpp"
#include "platform/foundation/OperationQueue.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/foundation/Text.hpp"
#include "platform/net/HttpClient.hpp"

namespace engine {

namespace {

/// Largest location reply read: the look-ups answer a handful of places (about 200 bytes
/// each, and no more than 500 are read), so a bigger reply is refused as it arrives.
constexpr std::size_t kMaxLocationReplyBytes = 1u << 20;

// Whether the text starts with a number ("42.5", "-71", "+3", ".5").
bool startsWithNumber(const std::string& text) {
    // Skips blanks, one sign and one dot, then looks at a single character: "-.5" passes and
    // "Boston" does not. What follows the first digit is not checked, so "4x" passes too and is
    // left to parseNumber.
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    if (i < text.size() && text[i] == '.') ++i;
    return i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]));
}

// The whole text as a finite number.
std::optional<double> parseNumber(const std::string& text) {
    // Needed because strtod on empty text gives 0 and stops right at the end, which the test below
    // would accept as a number.
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // strtod stops at the first character it cannot use: for "42.5N" it stops at the N, short of
    // the end, and the text is refused. The finite test refuses "nan", "inf" and overflowing
    // values such as "1e999".
    if (end != text.c_str() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Callers escape each piece of text on its own and add the separators afterwards, so the
// separators stay unescaped.
std::string segment(const std::string& text) {
    return platform::net::escapeUnreserved(text);
}

}  // namespace

// The serial queue of each asynchronous request still running, by request number (a
// request waiting on the retry alert so holds up no other request), and the delegate.
struct KZJDataService::AsyncState {
    // Guards the three members below.
    std::mutex mutex;
    std::shared_ptr<KZJDataServiceDelegate> delegate;
    // Raised before use, so the first request gets number 1.
    std::uint64_t next = 0;
    // The entry keeps a queue alive until the delivery on the main thread takes it out.
    std::map<std::uint64_t, std::shared_ptr<platform::OperationQueue>> running;
};

KZJDataService::KZJDataService(KZJConnectionManager& connection, const KZJSettings& settings)
    : connection_(connection), settings_(settings), async_(std::make_shared<AsyncState>()) {}

KZJDataService::~KZJDataService() {
    // Comes first and without the lock: a delivery on the main thread takes the same mutex.
    waitUntilAsyncRequestsFinished();
    std::lock_guard lock(async_->mutex);
    // A delivery that already holds the state but has not yet read the delegate finds none and
    // calls nobody.
    async_->delegate.reset();
}

KZJServiceAddresses KZJDataService::addresses() const {
    return settings_.serviceAddresses();
}

std::string KZJDataService::removeSpaces(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c != ' ') out += c;
    return out;
}

// Picks one of three address forms. Text without a comma is appended as a single segment, a number
// before the comma means coordinates, and anything else is read as city and state. Without a
// location, or with unusable coordinates, the bare service address comes back, so callers get no
// error from here.
std::string KZJDataService::makeRequestForLocationID(const std::optional<std::string>& location,
                                                     const KZJServiceAddresses& addresses) {
    std::string url = KZJConstants::locationServiceURL(addresses);
    if (!location) return url;
    // Only the first comma splits; later ones stay in the right part.
    const auto comma = location->find(',');
    if (comma == std::string::npos) return url + segment(*location);
    const std::string left = location->substr(0, comma);
    const std::string right = location->substr(comma + 1);
    if (startsWithNumber(left)) {
        // parseNumber accepts no trailing blank, so the blanks go before parsing: "42.5 , -71.2"
        // becomes "42.5" and "-71.2", and the address ends in the two values with a slash between
        // them.
        const std::string latitude = removeSpaces(left);
        const std::string longitude = removeSpaces(right);
        const auto lat = parseNumber(latitude);
        const auto lon = parseNumber(longitude);
        // The limits themselves are allowed: latitude 90 and longitude 180 pass, while "95,10"
        // gives the bare address.
        if (!lat || !lon || std::fabs(*lat) > 90 || std::fabs(*lon) > 180) return url;
        return url + segment(latitude) + "/" + segment(longitude);
    }
    // The state goes before the city: "Boston, MA" ends in "US/MA/Boston". Trimming drops the
    // blank after the comma.
    return url + "US/" + segment(std::string(platform::trimmed(right))) + "/" + segment(left);
}

std::string KZJDataService::makeRequestForLocationIDByAirport(const std::optional<std::string>& airportCode,
                                                              const KZJServiceAddresses& addresses) {
    std::string url = KZJConstants::airportLocationServiceURL(addresses);
    return airportCode ? url + segment(*airportCode) : url;
}

// Returns either "en" or "es", whatever the device prefers, with "en" as the last resort.
std::string KZJDataService::forecastLanguage() {
    const auto& device = platform::Device::current();
    const auto preferred = device.preferredLanguages();
    std::string language = preferred.empty() ? "en" : preferred.front();
    const std::string localeID = device.localeIdentifier();
    const std::string localeLanguage = localeID.substr(0, localeID.find_first_of("_-"));
    if (localeLanguage == language) {
        language = localeID;
        for (char& c : language)
            if (c == '_') c = '-';
    }
    if (language == "en" || language == "es") return language;
    // Takes the first exact match in the user's order: with "fr" and then "es" preferred, the
    // result is "es". A tag with a region, such as "es-MX", is not an exact match.
    for (const auto& candidate : preferred)
        if (candidate == "en" || candidate == "es") return candidate;
    return "en";
}

// Builds the forecast address; the count matters for the hourly and daily filters alone.
std::string KZJDataService::makeRequestForForecastWithLocationID(const std::optional<std::string>& locationID,
                                                                 const std::optional<std::string>& filters, int count,
                                                                 const KZJServiceAddresses& addresses) {
    std::string url = KZJConstants::weatherServiceURL(addresses) + (locationID ? segment(*locationID) : std::string());
    const std::string language = segment(forecastLanguage());
    // Without a filter the locale is the first query parameter and needs the question mark;
    // further down it follows the filter and takes an ampersand.
    if (!filters || filters->empty()) return url + "?locale=" + language;
    url += "?filter=" + segment(*filters);
    // The count is written with a trailing blank, as the service has always received it.
    if (*filters == kFilterHourly) url += "&hours=" + std::to_string(count) + "%20";
    // The blank is appended already escaped, so a count of 5 gives "&days=5%20"; passing it
    // through segment would escape the percent sign again.
    if (*filters == kFilterDaily) url += "&days=" + std::to_string(count) + "%20";
    return url + "&locale=" + language;
}

platform::Result<std::string> KZJDataService::requestLocationID(const std::string& location) {
    return requestLocationID(location, connection_, addresses());
}

// Works from its arguments alone and reads no member, so the connection and addresses are the
// caller's choice.
platform::Result<std::string> KZJDataService::requestLocationID(const std::string& location,
                                                                KZJConnectionManager& connection,
                                                                const KZJServiceAddresses& addresses) {
    return connection.requestDataWithLimit(makeRequestForLocationID(location, addresses), kMaxLocationReplyBytes);
}

platform::Result<std::string> KZJDataService::requestLocationIDByAirport(const std::string& airportCode) {
    return connection_.requestDataWithLimit(makeRequestForLocationIDByAirport(airportCode, addresses()),
                                            kMaxLocationReplyBytes);
}

platform::Result<std::string> KZJDataService::requestDataWithLocation(const std::string& locationID) {
    // The count of 0 is a filler: without a filter it is not written.
    return connection_.requestData(makeRequestForForecastWithLocationID(locationID, std::nullopt, 0, addresses()));
}

platform::Result<std::string> KZJDataService::requestCurrentConditionsWithLocation(const std::string& locationID,
                                                                                   int count) {
    return connection_.requestData(
        makeRequestForForecastWithLocationID(locationID, std::string(kFilterCurrentConditions), count, addresses()));
}

platform::Result<std::string> KZJDataService::requestAlertDataWithLocation(const std::string& locationID) {
    return connection_.requestData(
        makeRequestForForecastWithLocationID(locationID, std::string(kFilterAlerts), 0, addresses()));
}

platform::Result<std::string> KZJDataService::requestHourlyForecastDataWithLocation(const std::string& locationID) {
    return connection_.requestData(makeRequestForForecastWithLocationID(locationID, std::string(kFilterHourly),
                                                                        gHourlyForecastItemsCount, addresses()));
}

platform::Result<std::string> KZJDataService::requestDailyForecastDataWithLocation(const std::string& locationID,
                                                                                   int count) {
    return connection_.requestData(
        makeRequestForForecastWithLocationID(locationID, std::string(kFilterDaily), count, addresses()));
}

platform::Result<std::string> KZJDataService::requestHistoryDataWithLocation(const std::string& locationID) {
    return connection_.requestData(
        makeRequestForForecastWithLocationID(locationID, std::string(kFilterHistory), 0, addresses()));
}

platform::Result<std::string> KZJDataService::requestSurveyData() {
    const auto& url = settings_.runtimeState().surveyGetServerURL;
    // Without a configured address the call fails at once and sends nothing.
    if (!url) return platform::Error{"engine.dataService", 1, "no survey server is configured", {}};
    return connection_.requestDataWithErrorReporting(*url, true);
}

// The delegate is held strongly until it is replaced or the service goes. A reply is given to the
// delegate set at the time of delivery, not the one set when the request began.
void KZJDataService::setAsyncRequestDelegate(std::shared_ptr<KZJDataServiceDelegate> delegate) {
    std::lock_guard lock(async_->mutex);
    async_->delegate = std::move(delegate);
}

// Returns at once. The worker does the blocking request, then posts the result to the main thread,
// where the request is struck off and the delegate called with the result, failed or not, and the
// caller's dataID.
void KZJDataService::requestDataAsync(const std::string& url, const std::string& dataID, bool errorReporting) {
    platform::net::Request request;
    request.url = url;
    request.timeoutSeconds = gTimeoutURLConnection;
    request.cachePolicy = platform::net::CachePolicy::ReloadIgnoringLocalCacheData;
    auto queue = std::make_shared<platform::OperationQueue>("Data request", 1);
    std::uint64_t number = 0;
    {
        // The queue is recorded before its operation is added, so a fast reply finds its entry and
        // a wait started meanwhile includes it.
        std::lock_guard lock(async_->mutex);
        number = ++async_->next;
        async_->running[number] = queue;
    }
    // The service waits for its queues before it goes, so the connection manager (which
    // outlives it) is still there; a reply arriving after the service has gone is dropped.
    const std::weak_ptr<AsyncState> weakState = async_;
    // Captures the connection and a weak state instead of this, so a delivery still pending on the
    // main thread cannot reach into a destroyed service.
    queue->addOperation([connection = &connection_, weakState, request, dataID, errorReporting, number] {
        auto data = connection->requestDataWithURLRequestWithErrorReporting(request, errorReporting);
        platform::dispatchMain([weakState, data = std::move(data), dataID, number] {
            const auto state = weakState.lock();
            if (!state) return;
            std::shared_ptr<KZJDataServiceDelegate> delegate;
            // The queue ends here, on the main thread: a queue cannot end on its own worker.
            std::shared_ptr<platform::OperationQueue> finished;
            {
                std::lock_guard lock(state->mutex);
                delegate = state->delegate;
                auto it = state->running.find(number);
                if (it != state->running.end()) {
                    // Moved out so that the queue is released when this block returns, after the
                    // mutex is free again.
                    finished = std::move(it->second);
                    state->running.erase(it);
                }
            }
            // Called after the mutex is released, so the delegate may start another request or
            // replace itself from here without a deadlock.
            if (delegate) delegate->receivedData(data, dataID);
        });
    });
}

void KZJDataService::asyncRequestLocationIDByAirport(const std::string& airportCode, const std::string& dataID) {
    requestDataAsync(makeRequestForLocationIDByAirport(airportCode, addresses()), dataID, true);
}

void KZJDataService::asyncRequestCurrentConditionsWithLocation(const std::string& locationID, int count,
                                                               const std::string& dataID) {
    requestDataAsync(
        makeRequestForForecastWithLocationID(locationID, std::string(kFilterCurrentConditions), count, addresses()),
        dataID, true);
}

void KZJDataService::asyncRequestHourlyForecastDataWithLocation(const std::string& locationID,
                                                                const std::string& dataID) {
    requestDataAsync(makeRequestForForecastWithLocationID(locationID, std::string(kFilterHourly),
                                                          gHourlyForecastItemsCount, addresses()),
                     dataID, true);
}

void KZJDataService::asyncRequestDailyForecastDataWithLocation(const std::string& locationID, int count,
                                                               const std::string& dataID) {
    requestDataAsync(makeRequestForForecastWithLocationID(locationID, std::string(kFilterDaily), count, addresses()),
                     dataID, true);
}

// Waits for the requests, not for their delivery: a reply may still be pending on the main thread
// when this returns. Requests started after the list is copied are not waited for.
void KZJDataService::waitUntilAsyncRequestsFinished() {
    std::vector<std::shared_ptr<platform::OperationQueue>> running;
    {
        std::lock_guard lock(async_->mutex);
        // The copies keep each queue alive even if its delivery removes the entry during the wait.
        for (const auto& [number, queue] : async_->running) running.push_back(queue);
    }
    // Waits without the mutex, which deliveries and new requests need in the meantime.
    for (const auto& queue : running) queue->waitUntilAllOperationsAreFinished();
}

}  // namespace engine
