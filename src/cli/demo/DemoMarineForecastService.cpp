/*
 * Serves made-up marine forecasts as XML for any code with the shape of a marine zone. The handler
 * checks the code, reads the service's clock once, and writes three periods whose texts are picked
 * from small tables by a hash of the code. Nothing is stored between requests.
 */
#include "cli/demo/DemoMarineForecastService.hpp"

#include <chrono>
#include <functional>
#include <regex>
#include <string>

#include <httplib.h>

#include "cli/demo/DemoService.hpp"
#include "platform/foundation/Date.hpp"
#include "platform/net/HttpClient.hpp"

namespace demo {

namespace {

const char* const kWinds[] = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};
const char* const kWeather[] = {"Sunny.", "Patchy fog in the morning.", "A chance of showers.",
                                "Showers likely and a slight chance of tstms.", "Mostly clear."};
const char* const kPeriods[] = {"Today", "Tonight", "Tomorrow"};

std::string period(const std::string& code, int index) {
    // Adding a multiple of the index gives each period of a zone its own seed, while the same code
    // and index give the same text again within a run.
    const std::size_t seed = std::hash<std::string>{}(code) + static_cast<std::size_t>(index) * 7919;
    // The divisors 3, 7 and 11 let one seed make several different choices. A seed of 10 gives
    // "Today: SE winds 15 to 20 kt. Seas 2 to 4 ft. Sunny." for index 0.
    const int wind = 5 + static_cast<int>(seed % 4) * 5;
    const int seas = 1 + static_cast<int>(seed / 7 % 5);
    return std::string(kPeriods[index]) + ": " + kWinds[seed / 3 % 8] + " winds " + std::to_string(wind) + " to " +
           std::to_string(wind + 5) + " kt. Seas " + std::to_string(seas) + " to " + std::to_string(seas + 2) +
           " ft. " + kWeather[seed / 11 % 5];
}

}  // namespace

void DemoMarineForecastService::install(DemoService& service) {
    // The segment before "Marine" may be anything, even empty, and repeated slashes are accepted.
    // The handler keeps a reference to the service, which therefore has to outlive its routes.
    service.server().Get(R"(/wxsvc/200904-01/[^/]*/+Marine/Forecast/([^/]*))",
                         [&service](const httplib::Request& request, httplib::Response& response) {
                             const std::string code = request.matches[1];
                             std::string body = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
                             // The whole code has to match, as "ANZ230" does. A refusal is an XML
                             // document and sets no HTTP error status.
                             if (!std::regex_match(code, std::regex("[A-Z]{2}Z[0-9]{3}"))) {
                                 body += "<Error><Message>Unknown marine zone</Message></Error>";
                                 response.set_content(body, "text/xml");
                                 return;
                             }
                             const platform::DateFormatter utc("yyyyMMddHHmmss", "en_US_POSIX",
                                                               platform::TimeZone::utc());
                             const platform::Date now = service.now();
                             body += "<Marine>";
                             for (int i = 0; i < 3; ++i) {
                                 // The periods expire 6, 12 and 18 hours from the one clock
                                 // reading, so they stay in order and evenly spaced.
                                 const platform::Date expiry = now + std::chrono::hours(6 * (i + 1));
                                 body += "<Forecast Period=\"" + std::string(kPeriods[i]) + "\" ExpireUtc=\"" +
                                         utc.format(expiry) + "\"><Text>" + period(code, i) + "</Text></Forecast>";
                             }
                             response.set_content(body + "</Marine>", "text/xml");
                         });
}

}  // namespace demo
