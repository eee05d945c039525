/*
 * Answers a demo traffic API over HTTP: an XML gateway for registration, tokens, incidents and
 * routes, and a second route that draws flow tiles as PNG. A client authenticates at the gateway
 * first, because the token book shared by both handlers must know its token before incidents,
 * routes or tiles are given out. Tiles and incidents both draw on one fixed table of regional
 * roads, whose indexes tie the two together. Colours come from hashing position and time rather
 * than from stored state, so the same request within a five-minute window gives the same picture.
 */
#include "cli/demo/DemoTrafficService.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <set>
#include <sstream>
#include <string_view>
#include <vector>

#include <httplib.h>

#include "cli/demo/DemoPng.hpp"
#include "cli/demo/DemoService.hpp"
#include "platform/net/HttpClient.hpp"
#include "platform/xml/XmlEscaping.hpp"

namespace demo {
namespace {

constexpr int kTrafficTileSide = 256;
// Added to the service's clock when a token is issued, and reported to the client as the expiry
// attribute.
constexpr double kTokenLifetimeSeconds = 3600;

// Degrees, with north and east positive.
struct LatLon {
    double latitude, longitude;
};

struct Road {
    // Regional names go into the incident reply's RoadName as they are, without escaping, so keep
    // them plain XML text.
    const char* name;
    int frc;  // road class: 1 motorway … 6 local street
    // Ordered along the road; each neighbouring pair is one straight leg, and incidents refer to
    // these points by index.
    std::vector<LatLon> points;
};

// Interstates and highways of the region around Springfield, drawn from their towns.
const std::vector<Road>& regionalRoads() {
    // The order matters: `kIncidents` refers to roads and their points by index, and the road
    // index also seeds the congestion colours. Append new roads at the end, and recheck the
    // incidents when points are inserted.
    static const std::vector<Road> roads = {
        {"I-55",
         1,
         {{41.52, -88.08},
          {40.48, -88.99},
          {40.15, -89.36},
          {39.87, -89.58},
          {39.72, -89.64},
          {39.38, -89.74},
          {38.93, -89.95},
          {38.63, -90.18}}},
        {"I-72",
         1,
         {{39.72, -91.36},
          {39.71, -90.60},
          {39.76, -89.86},
          {39.78, -89.58},
          {39.82, -89.30},
          {39.84, -88.95},
          {40.01, -88.55},
          {40.11, -88.24}}},
        {"I-74", 1, {{41.50, -90.50}, {40.72, -89.61}, {40.48, -88.99}, {40.11, -88.24}, {40.12, -87.63}}},
        {"I-57", 1, {{41.50, -87.70}, {40.11, -88.24}, {39.50, -88.40}, {38.52, -88.95}}},
        {"US-36", 2, {{39.80, -90.80}, {39.80, -90.20}, {39.80, -89.64}, {39.83, -89.20}, {39.84, -88.95}}},
        {"IL-29", 2, {{40.72, -89.61}, {40.20, -89.70}, {39.80, -89.64}, {39.55, -89.30}, {39.25, -89.10}}},
        {"IL-4", 3, {{40.10, -89.75}, {39.90, -89.66}, {39.80, -89.66}, {39.50, -89.80}, {39.10, -89.80}}},
        {"IL-97", 3, {{40.05, -90.05}, {39.90, -89.85}, {39.81, -89.66}}},
        {"IL-125", 3, {{39.80, -90.40}, {39.81, -90.00}, {39.81, -89.66}}},
        {"IL-54", 3, {{40.20, -89.35}, {40.00, -89.50}, {39.84, -89.62}}},
    };
    return roads;
}

// The town's streets: a grid of arterials (class 4) every 0.02 degrees, collectors (5)
// between them, and local streets (6) between those, nearer the centre.
std::vector<Road> townStreets() {
    std::vector<Road> streets;
    const LatLon centre{39.80, -89.64};
    // Each pass adds one east-west and one north-south street at distance `d` from the centre.
    // Longitudes are stretched by 1.3 because a degree of longitude near 39.8 north is only about
    // 0.77 as long as one of latitude, which keeps the blocks roughly square on the ground.
    auto grid = [&](double half, double step, int frc, double offset) {
        for (double d = -half + offset; d <= half; d += step) {
            streets.push_back({"street",
                               frc,
                               {{centre.latitude + d, centre.longitude - half * 1.3},
                                {centre.latitude + d, centre.longitude + half * 1.3}}});
            streets.push_back({"street",
                               frc,
                               {{centre.latitude - half, centre.longitude + d * 1.3},
                                {centre.latitude + half, centre.longitude + d * 1.3}}});
        }
    };
    grid(0.08, 0.02, 4, 0);
    // The offset shifts the lines to the middle of the coarser grid: collectors fall at -0.05,
    // -0.03, -0.01 and so on, halfway between arterials at multiples of 0.02.
    grid(0.06, 0.02, 5, 0.01);
    // Starts at -0.025 and steps by 0.01, so these lines miss both the arterials and the
    // collectors, which lie at multiples of 0.01.
    grid(0.03, 0.01, 6, 0.005);
    return streets;
}

const std::vector<Road>& allRoads() {
    // Built once, on first use. Regional roads come first, so they keep the same indexes here as
    // in `regionalRoads()`, and the streets follow them.
    static const std::vector<Road> roads = [] {
        std::vector<Road> all = regionalRoads();
        for (auto& street : townStreets()) all.push_back(std::move(street));
        return all;
    }();
    return roads;
}

// Maps -180..180 degrees linearly to 0..worldSize pixels, counted from the west edge.
double worldX(double longitude, double worldSize) {
    return (longitude + 180.0) / 360.0 * worldSize;
}

// Web Mercator: the equator lies at half of `worldSize` and y grows southwards, as tile rows do.
// The logarithm diverges at the poles, so latitudes must stay clear of ±90.
double worldY(double latitude, double worldSize) {
    const double s = std::sin(latitude * M_PI / 180.0);
    return (0.5 - std::log((1 + s) / (1 - s)) / (4 * M_PI)) * worldSize;
}

// Scrambles the bits so that neighbouring inputs give unrelated outputs. It is deterministic, and
// zero stays zero.
std::uint64_t mix(std::uint64_t h) {
    h ^= h >> 31;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 29;
    return h;
}

struct Rgb {
    std::uint8_t r, g, b;
};

// Free flow mostly; some stretches slow or stopped, changing every five minutes.
Rgb congestion(std::size_t road, std::size_t segment, long long window) {
    // Road, segment and window are each multiplied by a different odd constant, so that swapping
    // their values does not give the same hash.
    const auto h = mix(road * 0x9E3779B97F4A7C15ull ^ segment * 0xC2B2AE3D27D4EB4Full ^
                       static_cast<std::uint64_t>(window) * 0x165667B19E3779F9ull);
    // Levels 0 to 5 are green, 6 to 8 yellow and 9 red, or roughly 60, 30 and 10 percent of the
    // stretches.
    const auto level = h % 10;
    if (level < 6) return {46, 184, 76};
    if (level < 9) return {246, 196, 36};
    return {214, 40, 40};
}

// Draws one straight line with round ends and soft edges into an RGBA buffer of one tile.
// Coordinates are tile pixels and may lie outside the tile; only the part inside is painted.
void drawSegment(std::vector<std::uint8_t>& pixels, double x0, double y0, double x1, double y1, double width,
                 Rgb colour) {
    const double half = width / 2;
    // The box around the line, widened by half the width and a pixel for the soft edge, then cut
    // to the tile. When the line lies wholly outside, a lower bound exceeds its upper one and the
    // loops do not run.
    const int left = std::max(0, static_cast<int>(std::floor(std::min(x0, x1) - half - 1)));
    const int right = std::min(kTrafficTileSide - 1, static_cast<int>(std::ceil(std::max(x0, x1) + half + 1)));
    const int top = std::max(0, static_cast<int>(std::floor(std::min(y0, y1) - half - 1)));
    const int bottom = std::min(kTrafficTileSide - 1, static_cast<int>(std::ceil(std::max(y0, y1) + half + 1)));
    const double dx = x1 - x0, dy = y1 - y0;
    const double length2 = dx * dx + dy * dy;
    for (int py = top; py <= bottom; ++py) {
        for (int px = left; px <= right; ++px) {
            const double cx = px + 0.5, cy = py + 0.5;
            // The nearest point of the line to the pixel's centre, as a fraction from start to
            // end. A line of zero length would divide by zero, so it uses 0 and becomes a dot.
            double t = length2 > 0 ? ((cx - x0) * dx + (cy - y0) * dy) / length2 : 0;
            t = std::clamp(t, 0.0, 1.0);
            const double distance = std::hypot(cx - (x0 + t * dx), cy - (y0 + t * dy));
            // Fades over one pixel at the edge. With width 4, a pixel centre up to 1.5 away is
            // solid, one at 2.25 gets 0.25 (alpha 63), and from 2.5 on nothing is drawn.
            const double coverage = std::clamp(half + 0.5 - distance, 0.0, 1.0);
            if (coverage <= 0) continue;
            auto* p = &pixels[(static_cast<std::size_t>(py) * kTrafficTileSide + px) * 4];
            const auto alpha = static_cast<std::uint8_t>(coverage * 255);
            // The stronger coverage wins instead of being blended, so the joints between pieces
            // and crossing roads do not build up darker edges. On equal alpha the later line
            // replaces the earlier, which puts roads further down the list on top.
            if (alpha < p[3]) continue;
            p[0] = colour.r, p[1] = colour.g, p[2] = colour.b, p[3] = alpha;
        }
    }
}

// Formats in UTC, which the trailing Z promises. `gmtime_r` fills the caller's struct, so
// concurrent requests do not share a buffer.
std::string isoTime(std::time_t seconds) {
    std::tm tm{};
    gmtime_r(&seconds, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return text;
}

// Wraps each XML reply in its root element. Only `statusText` is escaped here; `body` is inserted
// as markup, so the caller must escape any text inside it.
std::string reply(const std::string& statusId, const std::string& statusText, const std::string& body = {}) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Inrix docType=\"demo\" statusId=\"" + statusId +
           "\" statusText=\"" + platform::xml::escaped(statusText) + "\">" + body + "</Inrix>\n";
}

// Great-circle distance by the haversine formula, with the Earth's radius in miles. One degree of
// latitude comes to about 69.1 miles.
double milesBetween(LatLon a, LatLon b) {
    const double toRad = M_PI / 180;
    const double dLat = (b.latitude - a.latitude) * toRad, dLon = (b.longitude - a.longitude) * toRad;
    const double h = std::sin(dLat / 2) * std::sin(dLat / 2) + std::cos(a.latitude * toRad) *
                                                                   std::cos(b.latitude * toRad) * std::sin(dLon / 2) *
                                                                   std::sin(dLon / 2);
    return 3958.8 * 2 * std::atan2(std::sqrt(h), std::sqrt(1 - h));
}

struct Incident {
    // In the table, 1 goes with road works and closures, 2 with events, 3 with slow traffic, and 4
    // with crashes and a disabled vehicle.
    int type;
    const char* direction;
    const char* description;
    // An index into `regionalRoads()`, not checked when it is used.
    std::size_t road;
    std::size_t point;
    // The fraction of the way from `point` to the next point, 0 to 1.
    double along;
};

// Incidents along the regional roads, in the town and out on the interstates.
constexpr Incident kIncidents[] = {
    {1, "NB", "Construction on I-55 Northbound at Exit 98B Clear Lake Ave. Right lane closed.", 0, 3, 0.6},
    {4, "SB", "Crash on I-55 Southbound near Exit 92 Sixth St. Left lane blocked.", 0, 4, 0.2},
    {3, "EB", "Slow traffic on I-72 Eastbound between Exit 93 and Exit 96.", 1, 3, 0.3},
    {2, "BOTH", "Event: Illinois State Fair. Expect delays near the fairgrounds.", 5, 1, 0.85},
    {1, "WB", "Lane closures on US-36 Westbound for bridge work.", 4, 1, 0.5},
    {4, "NB", "Disabled vehicle on IL-29 Northbound at Sherman.", 5, 1, 0.4},
    {1, "SB", "Road work on IL-4 Southbound at Chatham.", 6, 2, 0.4},
    {4, "EB", "Crash on I-72 Eastbound at Exit 141 US-51, Decatur.", 1, 5, 0.05},
    {3, "NB", "Heavy traffic on I-55 Northbound near Lincoln.", 0, 2, 0.6},
    {2, "INNER LOOP", "Downtown parade: streets around the Capitol closed.", 8, 1, 0.95},
    {4, "SB", "Crash on IL-29 Southbound at Ash St. Right lane blocked.", 5, 2, 0.012},
    {1, "EB", "Road work on US-36 Eastbound at 11th St. One lane open.", 4, 2, 0.02},
};

// Interpolates on the road's own leg, so the marker sits on the drawn line. The first incident
// (road 0, point 3, along 0.6) lies between 39.87, -89.58 and 39.72, -89.64, which gives 39.78,
// -89.616.
LatLon incidentPosition(const Incident& incident) {
    const auto& road = regionalRoads()[incident.road];
    const auto& a = road.points[incident.point];
    // For a road's last point the next one is the point itself, so `along` then has no effect and
    // nothing is read past the end.
    const auto& b = road.points[std::min(incident.point + 1, road.points.size() - 1)];
    return {a.latitude + (b.latitude - a.latitude) * incident.along,
            a.longitude + (b.longitude - a.longitude) * incident.along};
}

std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6f", value);
    return text;
}

// Reads a leading number and ignores what follows it, so "12abc" gives 12. Text that is empty or
// does not start with a number gives the fallback, as do infinity and NaN, which keeps them out of
// the geometry.
double parseNumber(const std::string& text, double fallback) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    return end != text.c_str() && std::isfinite(value) ? value : fallback;
}

// Exactly 40 lowercase hex digits; uppercase ones are refused.
bool isDigest(const std::string& text) {
    return text.size() == 40 && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// Always 16 digits, padded with zeros, so ids and tokens have a fixed length.
std::string hexOf(std::uint64_t value) {
    char text[20];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

/// Tokens issued, with their expiry in seconds since 1970.
class TokenBook {
public:
    // The counter, raised under the lock, gives a device a new token each time it authenticates.
    // Its earlier tokens stay valid until their own expiry.
    std::string issue(const std::string& deviceID, std::time_t expiry) {
        std::lock_guard lock(mutex_);
        const std::string token = "demo" + hexOf(mix(std::hash<std::string>{}(deviceID) + ++counter_));
        tokens_.emplace_back(token, expiry);
        return token;
    }
    bool isValid(const std::string& token, std::time_t now) const {
        std::lock_guard lock(mutex_);
        // A token stops being valid in the very second of its expiry. `now` must come from the
        // same clock as the expiry, which is the service's own.
        return std::any_of(tokens_.begin(), tokens_.end(),
                           [&](const auto& entry) { return entry.first == token && entry.second > now; });
    }

private:
    // The HTTP server runs handlers on several threads, so both methods lock before touching the
    // list or the counter.
    mutable std::mutex mutex_;
    std::vector<std::pair<std::string, std::time_t>> tokens_;
    std::uint64_t counter_ = 0;
};

// Invents routes from the waypoints' distances alone, without following the road table. The road
// names in the reply are fixed texts.
std::string routesDocument(const httplib::Request& request) {
    std::vector<LatLon> waypoints;
    for (int i = 1; i <= 10; ++i) {
        const std::string value = request.get_param_value("wp_" + std::to_string(i));
        const auto comma = value.find(',');
        // Waypoints are read as "latitude,longitude" from wp_1 upwards, and the first one that is
        // absent or has no comma ends the list. With wp_3 missing, wp_4 is not looked at.
        if (comma == std::string::npos) break;
        waypoints.push_back({parseNumber(value.substr(0, comma), 0), parseNumber(value.substr(comma + 1), 0)});
    }
    if (waypoints.size() < 2) return reply("2", "At least two waypoints are required");
    double miles = 0;
    // Straight-line legs are lengthened by a quarter to stand for the bends of real roads.
    for (std::size_t i = 1; i < waypoints.size(); ++i) miles += milesBetween(waypoints[i - 1], waypoints[i]) * 1.25;
    const bool metric = request.get_param_value("Units") == "1";
    // At most 2, since `via` holds three entries and the loop below runs from 0 to `alternates`
    // inclusive.
    const int alternates = std::clamp(static_cast<int>(parseNumber(request.get_param_value("MaxAlternates"), 0)), 0, 2);
    const char* via[] = {"I-55 N; I-72 E", "US-36 E; IL-29 N", "IL-4 N; IL-97 W"};
    std::string body = "<Trip><Routes>";
    for (int r = 0; r <= alternates; ++r) {
        // Each alternate is 8 percent of the base distance longer than the one before; only this
        // figure changes with the units.
        const double distance = miles * (1 + 0.08 * r) * (metric ? 1.609344 : 1);
        // Always computed from miles, at 50 miles an hour plus two minutes. For 100 miles the
        // first route takes 122 minutes and the second, 10 percent slower, 134.
        const int minutes = static_cast<int>(std::round(miles * (1 + 0.1 * r) / 50 * 60)) + 2;
        // The distance is cut, not rounded, after one decimal: 12.380000 becomes 12.3. The
        // uncongested time is three minutes less but at least 1, which matters for identical
        // waypoints, where `minutes` is 2. The Text element follows its Route as a sibling, not as
        // a child.
        body += "<Route id=\"" + std::to_string(r + 1) + "\" travelTimeMinutes=\"" + std::to_string(minutes) +
                "\" totalDistance=\"" + number(distance).substr(0, number(distance).find('.') + 2) +
                "\" uncongestedTravelTimeMinutes=\"" + std::to_string(std::max(1, minutes - 3)) + "\" units=\"" +
                (metric ? "1" : "0") + "\"><Summary><Roads>" + via[r] + "</Roads></Summary></Route><Text>Take " +
                via[r] + " for " + std::to_string(minutes) + " minutes.</Text>";
    }
    return reply("0", "", body + "</Routes></Trip>");
}

}  // namespace

// The path must match the one registered in `install`, which also writes it into the
// authentication reply.
std::string DemoTrafficService::domain(const DemoService& service) {
    return service.baseUrl() + "/traffic/Mobile.ashx";
}

std::string DemoTrafficService::renderTile(const std::string& quadkey, double penWidth, const std::string& frcLevels,
                                           long long fiveMinuteWindow) {
    // The key's length is the zoom level. The limit of 22 keeps the world at 2^30 pixels, so the
    // pixel positions that `drawSegment` converts still fit an int.
    if (quadkey.empty() || quadkey.size() > 22 || quadkey.find_first_not_of("0123") != std::string::npos) return {};
    long long x = 0, y = 0;
    // Each digit adds one zoom level: its low bit goes to x and its high bit to y. "0231" gives x
    // 0, 0, 1, 3 and y 0, 1, 3, 6, so the tile is column 3, row 6 at zoom 4.
    for (char digit : quadkey) {
        const int d = digit - '0';
        x = x * 2 + (d & 1);
        y = y * 2 + (d >> 1);
    }
    std::set<int> classes;
    std::stringstream list(frcLevels);
    // An item that is not a number becomes 0, which matches no road. An empty list asks for no
    // class at all and gives a fully transparent tile.
    for (std::string item; std::getline(list, item, ',');) classes.insert(static_cast<int>(parseNumber(item, 0)));
    const double worldSize = std::ldexp(static_cast<double>(kTrafficTileSide), static_cast<int>(quadkey.size()));
    const double originX = static_cast<double>(x) * kTrafficTileSide,
                 originY = static_cast<double>(y) * kTrafficTileSide;
    const double width = std::clamp(penWidth, 1.0, 24.0);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kTrafficTileSide) * kTrafficTileSide * 4, 0);
    const auto& roads = allRoads();
    for (std::size_t r = 0; r < roads.size(); ++r) {
        const auto& road = roads[r];
        if (!classes.count(road.frc)) continue;
        // Minor roads are drawn thinner than the pen of the major ones.
        const double roadWidth = std::max(1.0, width * (road.frc <= 2 ? 1.0 : road.frc <= 4 ? 0.7 : 0.5));
        for (std::size_t s = 0; s + 1 < road.points.size(); ++s) {
            const double x0 = worldX(road.points[s].longitude, worldSize) - originX;
            const double y0 = worldY(road.points[s].latitude, worldSize) - originY;
            const double x1 = worldX(road.points[s + 1].longitude, worldSize) - originX;
            const double y1 = worldY(road.points[s + 1].latitude, worldSize) - originY;
            // Wide enough for half the line and its soft edge, so a road just outside the tile
            // still paints the part that reaches in and lines continue across tile borders.
            const double margin = roadWidth + 2;
            if (std::max(x0, x1) < -margin || std::min(x0, x1) > kTrafficTileSide + margin ||
                std::max(y0, y1) < -margin || std::min(y0, y1) > kTrafficTileSide + margin)
                continue;
            // Congestion changes along a road in stretches of about a mile.
            const double miles = milesBetween(road.points[s], road.points[s + 1]);
            // A leg of 17.6 miles gets 17 pieces and one of 0.4 miles gets 1. The count depends on
            // the ground distance, not on the zoom, so a stretch keeps its colour when the map is
            // zoomed.
            const int pieces = std::clamp(static_cast<int>(miles), 1, 200);
            for (int p = 0; p < pieces; ++p) {
                const double a = static_cast<double>(p) / pieces, b = static_cast<double>(p + 1) / pieces;
                // The key `s * 1000 + p` is unique within a road because there are at most 200
                // pieces per leg; raising that limit to more than 1000 would make keys overlap.
                drawSegment(pixels, x0 + (x1 - x0) * a, y0 + (y1 - y0) * a, x0 + (x1 - x0) * b, y0 + (y1 - y0) * b,
                            roadWidth, congestion(r, s * 1000 + static_cast<std::size_t>(p), fiveMinuteWindow));
            }
        }
    }
    return encodeRgbaPng(pixels, kTrafficTileSide, kTrafficTileSide);
}

std::string DemoTrafficService::incidentsDocument(double latitude, double longitude, double radiusMiles,
                                                  std::time_t now) {
    std::string body = "<Incidents>";
    int id = 1;
    for (const auto& incident : kIncidents) {
        const auto at = incidentPosition(incident);
        // Skipped incidents use up no number, so an incident's id depends on the centre and radius
        // asked for, and its times with it.
        if (milesBetween({latitude, longitude}, at) > radiusMiles) continue;
        const int serial = id++;
        // The times spread out with the number: the first incident began one hour ago and ends in
        // two, the third began three hours ago and ends in six.
        body += "<Incident id=\"" + std::to_string(serial) + "\" type=\"" + std::to_string(incident.type) +
                "\" severity=\"2\" latitude=\"" + number(at.latitude) + "\" longitude=\"" + number(at.longitude) +
                "\" startTime=\"" + isoTime(now - 3600 * serial) + "\" endTime=\"" + isoTime(now + 7200 * serial) +
                "\"><ParameterizedDescription><RoadName>" + regionalRoads()[incident.road].name +
                "</RoadName><Direction>" + incident.direction + "</Direction></ParameterizedDescription><FullDesc>" +
                platform::xml::escaped(incident.description) + "</FullDesc></Incident>";
    }
    return reply("0", "", body + "</Incidents>");
}

void DemoTrafficService::install(DemoService& service) {
    // Both handlers hold a copy of this pointer, so a token issued by the gateway also opens the
    // tile route, and the book lives as long as either handler.
    auto tokens = std::make_shared<TokenBook>();
    // The handlers keep this plain pointer and use it on each request, so the service must outlive
    // them.
    DemoService* owner = &service;
    auto xml = [](httplib::Response& response, const std::string& body) {
        response.set_content(body, "text/xml; charset=utf-8");
    };
    service.server().Get("/traffic/Mobile.ashx", [tokens, owner, xml](const httplib::Request& request,
                                                                      httplib::Response& response) {
        const std::string action = request.get_param_value("Action");
        // The service's clock rather than the system's, so a pinned clock also governs expiry and
        // incident times.
        const auto now = std::chrono::system_clock::to_time_t(owner->now());
        // Handled before the token check below, because this is how a client gets its first token.
        // Gateway errors are told by statusId in the XML; no HTTP error status is set for them
        // here.
        if (action == "Mobile.Device.Register" || action == "Mobile.Device.Auth") {
            if (request.get_param_value("VendorId") != kVendorID) return xml(response, reply("3", "vendor forbidden"));
            if (!isDigest(request.get_param_value("token"))) return xml(response, reply("42", "BadToken"));
            if (action == "Mobile.Device.Register") {
                const std::string hardware = request.get_param_value("HardwareId");
                if (hardware.empty()) return xml(response, reply("2", "HardwareId is required"));
                // The id is derived from the hardware id and not stored, so registering the same
                // hardware again in the same run gives the same id.
                return xml(
                    response,
                    reply("0", "", "<DeviceId>" + hexOf(mix(std::hash<std::string>{}(hardware))) + "</DeviceId>"));
            }
            const std::string device = request.get_param_value("DeviceId");
            if (device.empty()) return xml(response, reply("42", "BadToken"));
            const auto expiry = now + static_cast<std::time_t>(kTokenLifetimeSeconds);
            const std::string base = owner->baseUrl() + "/traffic";
            // Tells the client where to send later calls. The "TTS" path must match the tile route
            // registered below.
            return xml(response,
                       reply("0", "",
                             "<AuthResponse><AuthToken expiry=\"" + isoTime(expiry) + "\">" +
                                 tokens->issue(device, expiry) + "</AuthToken><ServerPath>" + base +
                                 "/Mobile.ashx</ServerPath><ServerPaths><ServerPath type=\"Mobile\" region=\"NA\">" +
                                 base + "/Mobile.ashx</ServerPath><ServerPath type=\"TTS\" region=\"NA\">" + base +
                                 "/tts/Tile.ashx</ServerPath></ServerPaths></AuthResponse>"));
        }
        if (!tokens->isValid(request.get_param_value("token"), now)) return xml(response, reply("43", "TokenExpired"));
        if (action == "Mobile.Incidents.Radius") {
            // Comes after the token check, so registration and authentication keep working while
            // incidents and tiles are replaced by the configured hostile reply.
            if (auto hostile = owner->hostility().traffic) return owner->serveHostile(response, *hostile);
            const std::string centre = request.get_param_value("Center");
            const auto bar = centre.find('|');
            if (bar == std::string::npos) return xml(response, reply("2", "Center is required"));
            // A missing or unreadable radius means 50 miles, and larger ones are limited to 500.
            return xml(response, incidentsDocument(
                                     parseNumber(centre.substr(0, bar), 0), parseNumber(centre.substr(bar + 1), 0),
                                     std::clamp(parseNumber(request.get_param_value("Radius"), 50), 0.0, 500.0), now));
        }
        if (action == "Mobile.Route.Find") return xml(response, routesDocument(request));
        xml(response, reply("1", "Unknown action"));
    });
    service.server().Get(
        "/traffic/tts/Tile.ashx", [tokens, owner](const httplib::Request& request, httplib::Response& response) {
            const auto now = std::chrono::system_clock::to_time_t(owner->now());
            if (request.get_param_value("Action") != "Mobile.Tile" ||
                !tokens->isValid(request.get_param_value("token"), now)) {
                // Unlike the gateway, this route refuses with an HTTP status, and a wrong action
                // gets the same answer as an expired token.
                response.status = 403;
                response.set_content(reply("43", "TokenExpired"), "text/xml; charset=utf-8");
                return;
            }
            if (auto hostile = owner->hostility().traffic) return owner->serveHostile(response, *hostile);
            // Whole five-minute periods since 1970: seconds 600 to 899 all give 2, so tiles
            // fetched within one period agree in colour.
            const long long window = static_cast<long long>(now) / 300;
            std::string png =
                renderTile(request.get_param_value("Quadkey"), parseNumber(request.get_param_value("PenWidth"), 4),
                           request.get_param_value("FRCLevel"), window);
            // `renderTile` returns nothing for a malformed quadkey.
            if (png.empty()) {
                response.status = 404;
                return;
            }
            response.set_content(png, "image/png");
        });
}

}  // namespace demo
