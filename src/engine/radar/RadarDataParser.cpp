#include "engine/radar/RadarDataParser.hpp"

#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/foundation/Json.hpp"
#include "platform/foundation/Log.hpp"

namespace engine {

namespace {

double numberAt(const nlohmann::json& object, const char* key) {
    if (!object.is_object()) return 0;
    auto it = object.find(key);
    return it != object.end() && it->is_number() ? it->get<double>() : 0;
}

const nlohmann::json* radialsOf(const nlohmann::json& document) {
    if (!document.is_object()) return nullptr;
    auto it = document.find("Radials");
    return it != document.end() && it->is_array() ? &*it : nullptr;
}

const nlohmann::json* binsOf(const nlohmann::json& radial) {
    if (!radial.is_object()) return nullptr;
    auto it = radial.find("Bins");
    return it != radial.end() && it->is_array() ? &*it : nullptr;
}

std::size_t mostBins(const nlohmann::json& radials) {
    std::size_t most = 0;
    for (const auto& radial : radials) {
        if (const auto* bins = binsOf(radial)) most = std::max(most, bins->size());
    }
    return most;
}

// Why a scan cannot be drawn, or empty when it can.
std::string refusal(const nlohmann::json& radials, const RadarDataParsingContext& context, std::size_t paletteSize) {
    if (radials.size() < 2) return "fewer than two radials";
    if (mostBins(radials) > static_cast<std::size_t>(RadarDataParser::kMaxBins)) return "too many range bins";
    if (!(context.avgAzimuthDif > 0) || context.imageHeight < 1 || context.imageHeight > RadarDataParser::kMaxRows)
        return "no usable azimuth step";
    const std::size_t paletteEntries = paletteSize / 4;
    for (const auto& radial : radials) {
        if (!radial.is_object()) return "a radial that is no object";
        const double azimuth = numberAt(radial, "Azimuth");
        if (!(azimuth >= 0 && azimuth < 360)) return "an azimuth out of range";
        const auto* bins = binsOf(radial);
        if (!bins) continue;
        for (const auto& bin : *bins) {
            if (!bin.is_number_integer()) return "a bin that is no palette index";
            const auto index = bin.get<std::int64_t>();
            if (index < 0 || static_cast<std::uint64_t>(index) >= paletteEntries) return "a palette index out of range";
        }
    }
    return {};
}

}  // namespace

RadarDataParsingContext RadarDataParser::imageParsingContextForRadialsArray(const nlohmann::json& radials) {
    RadarDataParsingContext context;
    if (!radials.is_array()) return context;
    context.imageWidth = static_cast<int>(std::min<std::size_t>(mostBins(radials), INT32_MAX));
    float sum = 0;
    int count = 0;
    float average = 0;
    bool first = true;
    float previous = 0;
    for (const auto& radial : radials) {
        const auto azimuth = static_cast<float>(numberAt(radial, "Azimuth"));
        if (first) {
            first = false;
        } else {
            const float d = std::fabs(azimuth - previous);
            // The first step always counts; later ones only within twice the average, which
            // drops the wrap from about 359 to 0 degrees.
            if (count == 0 || std::fabs(d - average) <= average) {
                sum += d;
                ++count;
                average = sum / static_cast<float>(count);
            }
        }
        previous = azimuth;
    }
    context.avgAzimuthDif = average;
    if (average > 0) {
        const double rows = std::round(360.0f / average);
        context.imageHeight = rows < kMaxRows * 2.0 ? static_cast<int>(rows) : kMaxRows * 2;
    }
    return context;
}

int RadarDataParser::yPosForAzimuth(float azimuth, const RadarDataParsingContext& context) {
    return static_cast<int>(std::floor(azimuth / context.avgAzimuthDif));
}

std::shared_ptr<RadarImageData> RadarDataParser::parseRadarRadials(const nlohmann::json& document) {
    const auto* radials = radialsOf(document);
    if (!radials) return nullptr;
    const auto paletteIt = document.find("Palette");
    const nlohmann::json emptyPalette = nlohmann::json::array();
    const nlohmann::json& palette = paletteIt != document.end() && paletteIt->is_array() ? *paletteIt : emptyPalette;
    for (const auto& entry : palette) {
        if (!entry.is_number_integer()) {
            platform::log("WARNING! Radar scan refused: a palette entry that is no integer");
            return nullptr;
        }
    }
    const RadarDataParsingContext context = imageParsingContextForRadialsArray(*radials);
    if (const std::string why = refusal(*radials, context, palette.size()); !why.empty()) {
        platform::log("WARNING! Radar scan refused: " + why);
        return nullptr;
    }
    auto image = std::make_shared<RadarImageData>();
    const auto width = static_cast<std::size_t>(context.imageWidth);
    image->imageData.assign(width * static_cast<std::size_t>(context.imageHeight) * 4, 0);
    image->width = static_cast<float>(context.imageWidth);
    image->height = static_cast<float>(context.imageHeight);
    for (const auto& radial : *radials) {
        const int y = yPosForAzimuth(static_cast<float>(numberAt(radial, "Azimuth")), context);
        // An average step a little above the true one puts the last radials past the
        // image; they have no row of their own.
        if (y < 0 || y >= context.imageHeight) continue;
        const auto* bins = binsOf(radial);
        if (!bins) continue;
        std::uint8_t* row = image->imageData.data() + width * 4 * static_cast<std::size_t>(y);
        std::size_t x = 0;
        for (const auto& bin : *bins) {
            const auto v = static_cast<std::size_t>(bin.get<std::int64_t>()) * 4;
            for (std::size_t c = 0; c < 4; ++c)
                row[x * 4 + c] = static_cast<std::uint8_t>(palette[v + c].get<std::int64_t>() & 0xFF);
            ++x;
        }
    }
    return image;
}

float RadarDataParser::calcRadarBeamLength(const nlohmann::json& document) {
    const auto* radials = radialsOf(document);
    const float bins = radials ? static_cast<float>(mostBins(*radials)) : 0.0f;
    const float elevation =
        radials && !radials->empty() ? static_cast<float>(numberAt(radials->front(), "Elevation")) : 0;
    const auto initialBin = static_cast<float>(numberAt(document, "InitialBin"));
    const auto resolution = static_cast<float>(numberAt(document, "BinResolution"));
    return (initialBin + resolution * bins) * std::cos(elevation * static_cast<float>(M_PI) / 180.0f);
}

std::shared_ptr<RadarData> RadarDataParser::parseJSONData(std::string_view bytes) {
    if (bytes.empty()) {
        platform::log("WARNING! No radar data for parse");
        return nullptr;
    }
    platform::log("Radar data length for parse: " + std::to_string(bytes.size()));
    auto document = platform::json::parse(bytes);
    if (!document.ok()) {
        platform::log("Error during JSON parsing: " + document.error().description);
        // The body can be large and is outside input: log only its beginning.
        platform::log("Radar data: " + std::string(bytes.substr(0, 512)));
        return nullptr;
    }
    auto image = parseRadarRadials(document.value());
    if (!image) return nullptr;
    auto data = std::make_shared<RadarData>();
    const auto& json = document.value();
    if (auto it = json.find("Timestamp"); it != json.end())
        data->version = it->is_string() ? it->get<std::string>() : it->dump();
    data->centerPoint = {numberAt(json, "Latitude"), numberAt(json, "Longitude")};
    data->beamLength = calcRadarBeamLength(json);
    data->textureImageData = std::move(*image);
    return data;
}

}  // namespace engine
