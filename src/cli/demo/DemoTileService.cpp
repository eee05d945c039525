#include "cli/demo/DemoTileService.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <string_view>
#include <thread>
#include <tuple>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "cli/demo/DemoDates.hpp"
#include "cli/demo/DemoPng.hpp"
#include "cli/demo/DemoRadarService.hpp"
#include "cli/demo/DemoService.hpp"
#include "platform/foundation/Date.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/net/HttpClient.hpp"

namespace demo {
namespace {

constexpr int kTileSide = 256;
constexpr int kObservedFrames = 12;
constexpr int kForecastFrames = 12;

std::string stamp(platform::Date date) {
    static const platform::DateFormatter formatter("yyyyMMddHHmmss", "en_US_POSIX", platform::TimeZone::utc());
    return formatter.format(date);
}

platform::Date floorTo(platform::Date date, std::chrono::minutes step) {
    auto since = std::chrono::duration_cast<std::chrono::minutes>(date.time_since_epoch());
    return platform::Date(std::chrono::duration_cast<platform::Date::duration>(since - since % step));
}

// `kind` is the layer's "_": "raster" for map layers, "sweep" for a radar site's layer,
// which the engine keeps for the radar-site overlay without a settings.json entry.
nlohmann::json observedLayer(const std::string& name, platform::Date now, const char* kind = "raster") {
    nlohmann::json frames = nlohmann::json::array();
    platform::Date last = floorTo(now, std::chrono::minutes(10));
    for (int i = 0; i < kObservedFrames; ++i) {  // newest first, as the service lists them
        std::string t = stamp(last - std::chrono::minutes(10 * i));
        frames.push_back({{"c", t.substr(8).insert(0, "c")}, {"i", {i}}, {"t", t}});
    }
    return {{"n", name}, {"e", "obs"}, {"_", kind}, {"v", frames}};
}

nlohmann::json forecastLayer(const std::string& name, platform::Date now) {
    nlohmann::json runs = nlohmann::json::array();
    platform::Date latestRun = floorTo(now, std::chrono::minutes(360));
    for (int r = 0; r < 2; ++r) {
        platform::Date run = latestRun - std::chrono::hours(6 * r);
        nlohmann::json frames = nlohmann::json::array();
        for (int h = kForecastFrames + 6; h > 0; --h) {  // newest first
            std::string t = stamp(run + std::chrono::hours(h));
            frames.push_back({{"c", t.substr(8).insert(0, "f")}, {"i", {h}}, {"t", t}});
        }
        runs.push_back({{"t", stamp(run)}, {"v", frames}});
    }
    return {{"n", name}, {"e", "fcst"}, {"_", "raster"}, {"m", runs}};
}

// Smooth deterministic noise in [0, 1] over world pixel coordinates.
double hash01(std::int64_t x, std::int64_t y, std::uint32_t seed) {
    std::uint64_t h = static_cast<std::uint64_t>(x) * 0x9E3779B97F4A7C15ull ^
                      static_cast<std::uint64_t>(y) * 0xC2B2AE3D27D4EB4Full ^ seed;
    h ^= h >> 31;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 29;
    return static_cast<double>(h & 0xFFFFFF) / 0xFFFFFF;
}

double valueNoise(double x, double y, std::uint32_t seed) {
    double fx = std::floor(x), fy = std::floor(y);
    double tx = x - fx, ty = y - fy;
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    auto ix = static_cast<std::int64_t>(fx), iy = static_cast<std::int64_t>(fy);
    double a = hash01(ix, iy, seed), b = hash01(ix + 1, iy, seed);
    double c = hash01(ix, iy + 1, seed), d = hash01(ix + 1, iy + 1, seed);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

double field(double wx, double wy, std::uint32_t seed) {
    double sum = 0, amplitude = 0.5, scale = 1.0 / 96;
    for (int octave = 0; octave < 4; ++octave) {
        sum += amplitude * valueNoise(wx * scale, wy * scale, seed + octave);
        amplitude /= 2;
        scale *= 2;
    }
    return sum / 0.9375;
}

struct Rgba {
    std::uint8_t r, g, b, a;
};

// Radar echoes: storm cells some tens of kilometres across, bunched into rain areas of a few
// hundred, so the radar looks like radar at a city's zoom as well as over the country.
double radarField(double wx, double wy, std::uint32_t seed) {
    const double v = 0.3 * field(wx, wy, seed) + 0.7 * field(wx * 36, wy * 36, seed + 7);
    return std::clamp((v - 0.58) * 1.8 + 0.55, 0.0, 1.0);
}

// Frames a few minutes apart show the weather moved on a little (east-north-east, some 45 km
// an hour), so a loop of them shows the cells drifting; a frame that is no time stamp gets a
// fixed shift of its own.
std::pair<double, double> drift(const std::string& frame) {
    const bool stamped =
        frame.size() == 14 && std::all_of(frame.begin(), frame.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!stamped) {
        const double shift = static_cast<double>(std::hash<std::string>{}(frame) % 64) * 2.0;
        return {shift, 0.0};
    }
    auto number = [&](std::size_t at, std::size_t length) { return std::stoi(frame.substr(at, length)); };
    std::tm parts{};
    parts.tm_year = number(0, 4) - 1900;
    parts.tm_mon = number(4, 2) - 1;
    parts.tm_mday = number(6, 2);
    parts.tm_hour = number(8, 2);
    parts.tm_min = number(10, 2);
    parts.tm_sec = number(12, 2);
    const double minutes = static_cast<double>(timegm(&parts)) / 60.0;
    // A tile samples the field at its pixel plus the shift: a shift that falls with time
    // moves the cells east, one that rises moves them north (world rows count from the north).
    return {-minutes * 0.025, minutes * 0.008};
}

// The colour scale of a legend (the stops scripts/make-map-images draws its image through,
// evenly spaced) and the values its labels put along it (the engine's built-in legends
// document), so that a demo tile reads on the layer's legend as the demo's weather does.
struct LegendScale {
    std::vector<Rgba> stops;
    std::vector<std::pair<double, double>> marks;  // value, place along the scale (0 to 1)

    double placeOf(double value) const {
        if (value <= marks.front().first) return marks.front().second;
        for (std::size_t i = 1; i < marks.size(); ++i) {
            const auto& [v0, p0] = marks[i - 1];
            const auto& [v1, p1] = marks[i];
            if (value <= v1) return p0 + (p1 - p0) * (value - v0) / (v1 - v0);
        }
        return marks.back().second;
    }
    Rgba colourOf(double value, std::uint8_t alpha) const {
        const double t = std::clamp(placeOf(value), 0.0, 1.0) * static_cast<double>(stops.size() - 1);
        const auto i = std::min(static_cast<std::size_t>(t), stops.size() - 2);
        const double f = t - static_cast<double>(i);
        auto mix = [f](std::uint8_t a, std::uint8_t b) {
            return static_cast<std::uint8_t>(std::lround(a + (b - a) * f));
        };
        return {mix(stops[i].r, stops[i + 1].r), mix(stops[i].g, stops[i + 1].g), mix(stops[i].b, stops[i + 1].b),
                alpha};
    }
};

// Degrees Fahrenheit along "LegendTemp_line.png", miles an hour along "LegendWindSpeed_line.png".
const LegendScale kTemperatureScale{{{120, 40, 160, 255},
                                     {40, 80, 220, 255},
                                     {40, 200, 230, 255},
                                     {60, 190, 60, 255},
                                     {250, 230, 40, 255},
                                     {250, 140, 20, 255},
                                     {200, 20, 20, 255}},
                                    {{-40, 0}, {5, 0.28}, {30, 0.49}, {75, 0.7}, {120, 1}}};
const LegendScale kWindScale{
    {{180, 240, 180, 255}, {250, 230, 40, 255}, {250, 140, 20, 255}, {220, 30, 30, 255}, {150, 40, 170, 255}},
    {{10, 0}, {30, 0.22}, {55, 0.5}, {75, 0.74}, {95, 1}}};

// The demo's weather where the station is: its conditions now (the demo weather reply's
// "temperature" and "wind_speed" at Springfield, scripts/make-station-demo), which the
// layers show there in every frame, the temperature a degree cooler for each degree north as
// the reply service reckons it for other places.
constexpr double kStationLatitude = 39.799, kStationLongitude = -89.644;
constexpr double kStationTemperatureF = 38, kStationWindMph = 14;

double latitudeOfWorldY(double wy) {
    const double n = M_PI * (1 - 2 * wy / (kTileSide * 4.0));
    return std::atan(std::sinh(n)) * 180 / M_PI;
}

std::pair<double, double> worldPixelOf(double latitude, double longitude) {
    const double side = kTileSide * 4.0;
    const double sine = std::sin(latitude * M_PI / 180);
    return {(longitude + 180) / 360 * side, (0.5 - std::log((1 + sine) / (1 - sine)) / (4 * M_PI)) * side};
}

Rgba colour(const std::string& layer, double v) {
    auto ramp = [](double t, Rgba from, Rgba to) {
        auto mix = [t](std::uint8_t a, std::uint8_t b) { return static_cast<std::uint8_t>(a + (b - a) * t); };
        return Rgba{mix(from.r, to.r), mix(from.g, to.g), mix(from.b, to.b), mix(from.a, to.a)};
    };
    if (layer == "radar") {  // scattered cells: green, yellow, red
        if (v < 0.55) return {0, 0, 0, 0};
        double t = (v - 0.55) / 0.45;
        return t < 0.5 ? ramp(t * 2, {40, 180, 60, 170}, {240, 220, 40, 200})
                       : ramp((t - 0.5) * 2, {240, 220, 40, 200}, {220, 30, 30, 230});
    }
    if (layer == "temperature") return kTemperatureScale.colourOf(v, 170);
    if (layer == "wind") return kWindScale.colourOf(v, 170);
    if (layer == "satellite") {  // grey-white clouds
        if (v < 0.45) return {0, 0, 0, 0};
        auto g = static_cast<std::uint8_t>(160 + 95 * (v - 0.45) / 0.55);
        return {g, g, g, static_cast<std::uint8_t>(120 + 120 * (v - 0.45) / 0.55)};
    }
    return {0, 0, 0, 0};
}

// The temperature (degrees Fahrenheit) or wind (miles an hour) of a frame at a world pixel:
// the station's own value at the station in every frame, varying smoothly around it (the wind
// in streaks along the flow), the temperature a degree cooler for each degree north.
class MeasuredField {
public:
    MeasuredField(bool wind, double shiftX, std::uint32_t seed) : wind_(wind), shiftX_(shiftX), seed_(seed) {
        std::tie(stationX_, stationY_) = worldPixelOf(kStationLatitude, kStationLongitude);
        station_ = field(stationX_ + shiftX_, stationY_, seed_);
    }
    double at(double wx, double wy) const {
        const double here = field(wx + shiftX_, wy, seed_);
        if (!wind_) return kStationTemperatureF + (kStationLatitude - latitudeOfWorldY(wy)) + 12 * (here - station_);
        return std::max(0.0, kStationWindMph + 14 * (here - station_) +
                                 2 * (streak(wx, wy, here) - streak(stationX_, stationY_, station_)));
    }

private:
    double streak(double wx, double wy, double v) const { return std::sin((wx + shiftX_ + wy * 0.3) / 6.0 + v * 12); }

    bool wind_;
    double shiftX_;
    std::uint32_t seed_;
    double stationX_ = 0, stationY_ = 0, station_ = 0;
};

// Drawing a tile costs milliseconds; a map asks for the same tiles again on every frame
// change, so recent tiles are kept (a bounded number, dropped all at once when full).
std::string memoizedTile(const std::string& layer, int z, int x, int y, const std::string& frame) {
    static std::mutex mutex;
    static std::map<std::string, std::string> tiles;
    std::string key = layer + '/' + std::to_string(z) + '/' + std::to_string(x) + '/' + std::to_string(y) + '/' + frame;
    {
        std::lock_guard lock(mutex);
        if (auto it = tiles.find(key); it != tiles.end()) return it->second;
    }
    std::string png = DemoTileService::renderTile(layer, z, x, y, frame);
    std::lock_guard lock(mutex);
    if (tiles.size() >= 1024) tiles.clear();
    tiles.emplace(std::move(key), png);
    return png;
}

// A layer the demo serves under an id of the engine's built-in configuration: how its tiles
// look, and whether its frames are forecasts.
struct ServedLayer {
    const char* id;
    const char* look;
    bool forecast;
};

// Raster layers (radar, CONUS radar and its forecast, satellite, HD satellite, temperature,
// wind) and the feature layers of the built-in overlays (weather alerts by kind,
// earthquakes, storm tracks, tropical tracks), so the engine's layer and overlay lists
// find them.
constexpr ServedLayer kServedLayers[] = {
    {"0783", "radar", false},     {"0039", "radar", false},     {"0054", "radar", true},
    {"0784", "satellite", false}, {"0040", "satellite", false}, {"0055", "temperature", false},
    {"0059", "wind", false},      {"0121", "radar", false},     {"0123", "radar", false},
    {"0124", "radar", false},     {"0125", "radar", false},     {"0126", "radar", false},
    {"0127", "radar", false},     {"0117", "radar", false},     {"0144", "radar", false},
    {"0112", "radar", false},     {"0163", "radar", false},     {"0130", "radar", false},
    {"0131", "radar", false},     {"0132", "radar", false},     {"0133", "radar", false},
    {"0134", "radar", false},     {"0135", "radar", false},     {"0136", "radar", false},
    {"0137", "radar", false},     {"0138", "radar", false},     {"0139", "radar", false},
    {"0077", "radar", false},     {"0106", "radar", false},     {"0073", "radar", false},
    {"0085", "radar", false},     {"0150", "radar", false},     {"0052", "temperature", false},
    {"0113", "radar", false},
};

// Feature layers whose documents hold observations (storm cells of both feeds, earthquakes,
// airport observations, turbulence reports, buoys): their times lie before the moment served.
// The others hold what is in force or forecast (alerts, SIGMETs, tides, tracks), which runs on
// past the present.
bool isObservedFeatureLayer(const std::string& layer) {
    static const std::set<std::string> observed = {"0144", "0163", "0117", "0133", "0136", "0077"};
    return observed.count(layer) > 0;
}

// The look of a served layer id or look name; empty for an unknown one.
std::string lookOf(const std::string& layer) {
    for (const char* name : DemoTileService::kLayers)
        if (layer == name) return layer;
    for (const auto& served : kServedLayers)
        if (layer == served.id) return served.look;
    return {};
}

/// Waits `delay` before a feature document is answered, or until the service stops: a
/// stopping service must not wait for a held reply.
void holdFeatureReply(DemoService& service, std::chrono::milliseconds delay, const std::string& layer) {
    if (delay <= std::chrono::milliseconds(0)) return;
    const bool forever = delay == DemoTileService::kForever;
    const std::string held = forever ? std::string("until the service stops") : std::to_string(delay.count()) + " ms";
    platform::log("Demo tile service: feature document " + layer + " held back " + held);
    const auto start = std::chrono::steady_clock::now();
    while (!service.isStopping() && (forever || std::chrono::steady_clock::now() - start < delay))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

}  // namespace

const char* const DemoTileService::kLayers[4] = {"radar", "satellite", "temperature", "wind"};

std::string DemoTileService::renderTile(const std::string& layer, int z, int x, int y, const std::string& frame) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kTileSide) * kTileSide * 4);
    std::uint32_t seed = static_cast<std::uint32_t>(std::hash<std::string>{}(layer));
    const bool radar = layer == "radar";
    const auto [shiftX, shiftY] =
        radar ? drift(frame)
              : std::pair<double, double>{static_cast<double>(std::hash<std::string>{}(frame) % 64) * 2.0, 0.0};
    const bool measured = layer == "temperature" || layer == "wind";
    const MeasuredField measure(layer == "wind", shiftX, seed);
    // World pixels at zoom 2, so neighbouring tiles and zoom levels join up; rows count
    // from the south.
    double scale = std::ldexp(1.0, 2 - z);
    int rows = 1 << std::clamp(z, 0, 30);
    int north = rows - 1 - y;
    for (int py = 0; py < kTileSide; ++py) {
        for (int px = 0; px < kTileSide; ++px) {
            const double wy = (north * kTileSide + py) * scale + shiftY;
            // The measured layers keep their places (the station reads its own weather in
            // every frame); the others drift with the frame.
            double v = 0;
            if (measured) {
                v = measure.at((x * kTileSide + px) * scale, wy);
            } else {
                const double wx = (x * kTileSide + px) * scale + shiftX;
                v = radar ? radarField(wx, wy, seed) : field(wx, wy, seed);
            }
            const Rgba c = colour(layer, v);
            std::uint8_t* p = &pixels[(static_cast<std::size_t>(py) * kTileSide + px) * 4];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    }
    return encodeRgbaPng(pixels, kTileSide, kTileSide);
}

std::string DemoTileService::domain(const DemoService& service) {
    return service.baseUrl() + "/tilesvc";
}

void DemoTileService::install(DemoService& service) {
    installWithFeatureDelay(service, std::chrono::milliseconds(0));
}

void DemoTileService::installWithFeatureDelay(DemoService& service, std::chrono::milliseconds delay) {
    DemoRadarService::install(service);
    auto& server = service.server();
    auto refererMissing = [](const httplib::Request& request, httplib::Response& response) {
        if (!request.get_header_value("Referer").empty()) return false;
        response.status = 403;
        response.set_content("Referer required", "text/plain");
        return true;
    };
    DemoService* owner = &service;
    server.Get(R"(/tilesvc/([^/]+)/([^/]+)/([^/]+)/([^/]+)/settings\.json)",
               [refererMissing](const httplib::Request& request, httplib::Response& response) {
                   if (refererMissing(request, response)) return;
                   nlohmann::json layers = nlohmann::json::array();
                   for (const char* name : kLayers) layers.push_back({{"id", name}, {"maxZoom", 10}});
                   for (const auto& served : kServedLayers) layers.push_back({{"id", served.id}, {"maxZoom", 10}});
                   response.set_content(nlohmann::json{{"layers", layers}}.dump(), "application/json");
               });
    server.Get(
        R"(/tilesvc/([^/]+)/([^/]+)/([^/]+)/([^/]+)/capability\.json)",
        [refererMissing, owner](const httplib::Request& request, httplib::Response& response) {
            if (refererMissing(request, response)) return;
            if (auto hostile = owner->hostility().capabilities) return owner->serveHostile(response, *hostile);
            const platform::Date now = owner->now();
            nlohmann::json layers = {observedLayer("radar", now), observedLayer("satellite", now),
                                     forecastLayer("temperature", now), forecastLayer("wind", now)};
            for (const auto& served : kServedLayers)
                layers.push_back(served.forecast ? forecastLayer(served.id, now) : observedLayer(served.id, now));
            for (const auto& site : DemoRadarService::kSites)
                layers.push_back(observedLayer(site.radarID, now, "sweep"));
            nlohmann::json document{
                {"uri", domain(*owner) + "/tile/{n}/{m}/{v}/{z}/{x}/{y}.png?c={c}&i={i}&e={e}&l={l}&srv={s}"},
                {"s", {"a", "b"}},
                {"layers", layers}};
            response.set_content(document.dump(), "application/json");
        });
    // Tiles are served without a Referer: the engine's tile downloads send none. A feature
    // layer (an overlay's layer id with a document in tilesvc/features/) answers its GML
    // document for any tile: the engine asks for the zero tile of the newest frame.
    server.Get(R"(/tilesvc/tile/([a-z0-9]+)/([0-9]+)/([0-9]+)/([0-9]+)/([0-9]+)/([0-9]+)\.png)",
               [owner, delay](const httplib::Request& request, httplib::Response& response) {
                   if (auto features = owner->resolve("tilesvc/features/" + request.matches[1].str() + ".gml")) {
                       if (auto hostile = owner->hostility().features) return owner->serveHostile(response, *hostile);
                       holdFeatureReply(*owner, delay, request.matches[1].str());
                       std::ifstream file(*features, std::ios::binary);
                       std::ostringstream bytes;
                       bytes << file.rdbuf();
                       // Recorded long ago, served as of today, as the demo's weather is; a
                       // document of observations is never dated after the service's clock.
                       const auto now = std::chrono::floor<std::chrono::seconds>(owner->now());
                       response.set_content(
                           isObservedFeatureLayer(request.matches[1].str())
                               ? moveDatesBefore(bytes.str(), now)
                               : moveDatesToDay(bytes.str(), std::chrono::floor<std::chrono::days>(now)),
                           "application/xml");
                       return;
                   }
                   if (auto hostile = owner->hostility().tiles) return owner->serveHostile(response, *hostile);
                   const std::string layer = lookOf(request.matches[1]);
                   const bool known = !layer.empty();
                   int z = std::stoi(request.matches[4].str().substr(0, 3));
                   if (!known || z > 20) {
                       response.status = 404;
                       return;
                   }
                   int x = std::stoi(request.matches[5].str().substr(0, 9));
                   int y = std::stoi(request.matches[6].str().substr(0, 9));
                   std::string png = memoizedTile(layer, z, x, y, request.matches[3]);
                   if (png.empty()) {
                       response.status = 500;
                       return;
                   }
                   response.set_content(png, "image/png");
               });
}

}  // namespace demo
