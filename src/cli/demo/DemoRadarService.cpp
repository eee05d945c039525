/*
 * Answers the two radar requests made on a site's tile address: the scan metadata, built as XML on
 * the spot, and the scan itself, read from a JSON file. The route takes the layer name from the
 * path and looks it up in `kSites`; the query then decides which answer is sent. The metadata's
 * time comes from the service's clock, rounded down to a frame time.
 */
#include "cli/demo/DemoRadarService.hpp"

#include <chrono>
#include <fstream>
#include <sstream>

#include <httplib.h>

#include "cli/demo/DemoService.hpp"
#include "platform/foundation/Date.hpp"
#include "platform/net/HttpClient.hpp"

namespace demo {

namespace {

struct Tilt {
    int elevation;
    // Kept as text so that it is written to the XML exactly as given here.
    const char* degrees;
};
constexpr Tilt kTilts[] = {{1, "0.5"}, {2, "0.9"}, {3, "1.3"}, {4, "1.8"}, {5, "2.4"}};

const DemoRadarService::Site* siteForLayer(const std::string& layer) {
    for (const auto& site : DemoRadarService::kSites)
        if (layer == site.radarID) return &site;
    return nullptr;
}

// The newest observed frame, as the capability document lists it (every 10 minutes).
std::string newestStamp(std::chrono::system_clock::time_point now) {
    const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(now.time_since_epoch());
    const platform::Date last(std::chrono::duration_cast<platform::Date::duration>(minutes - minutes % 10));
    static const platform::DateFormatter formatter("yyyyMMddHHmmss", "en_US_POSIX", platform::TimeZone::utc());
    return formatter.format(last);
}

}  // namespace

// `radarID` must fit the route's pattern ("radar_", then lower-case letters or digits), and
// `radarSite` names the JSON file. The array's size is also fixed in the class declaration.
const DemoRadarService::Site DemoRadarService::kSites[3] = {
    {"KILX", "radar_kilx", 40.1505, -89.3368},
    {"KLSX", "radar_klsx", 38.6989, -90.6828},
    {"KDVN", "radar_kdvn", 41.6116, -90.5808},
};

// Both arguments are written without XML escaping, so they must hold no markup characters.
std::string DemoRadarService::metadataDocument(const std::string& radarSite, const std::string& stamp) {
    std::ostringstream xml;
    xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<RadarMetaData site=\"" << radarSite << "\">\n";
    for (const auto& tilt : kTilts) {
        xml << "  <Scan><Elevation>" << tilt.elevation << "</Elevation><Timestamp>" << stamp
            << "</Timestamp><Reflectivity>true</Reflectivity><Velocity>true</Velocity><Tilt>" << tilt.degrees
            << "</Tilt></Scan>\n";
    }
    xml << "</RadarMetaData>\n";
    return xml.str();
}

void DemoRadarService::install(DemoService& service) {
    const std::filesystem::path folder = service.root() / "radar";
    service.server().Get(R"(/tilesvc/tile/(radar_[a-z0-9]+)/[^?]*)", [folder, &service](const httplib::Request& request,
                                                                                        httplib::Response& response) {
        const Site* site = siteForLayer(request.matches[1]);
        if (!site) {
            response.status = 404;
            return;
        }
        // Tested first because a metadata request needs neither "type" nor "elv" and would
        // otherwise get 400.
        if (request.has_param("metadata")) {
            response.set_content(metadataDocument(site->radarSite, newestStamp(service.now())), "text/xml");
            return;
        }
        // Both must be present, but their values don't affect the reply.
        if (!request.has_param("type") || !request.has_param("elv")) {
            response.status = 400;
            return;
        }
        // The file name comes from the site table, not from the request text.
        std::ifstream file(folder / (std::string(site->radarSite) + ".json"), std::ios::binary);
        if (!file) {
            response.status = 404;
            return;
        }
        std::ostringstream body;
        body << file.rdbuf();
        response.set_content(body.str(), "application/json");
    });
}

}  // namespace demo
