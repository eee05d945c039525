#pragma once

#include <memory>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/radar/RadarData.hpp"
#include "platform/foundation/Result.hpp"

namespace engine {

/// The geometry of a scan's polar image, read from its radials.
struct RadarDataParsingContext {
    int imageWidth = 0;
    int imageHeight = 0;
    /// The usual azimuth step between radials, degrees.
    float avgAzimuthDif = 0;
};

/// The error domain of a radar scan that cannot be read, and its codes.
inline constexpr char kRadarScanErrorDomain[] = "RadarScan";
enum : long { kRadarScanEmpty = 1, kRadarScanBadJSON = 2, kRadarScanRefused = 3, kRadarScanNotFetched = 4 };

/// Reads a radar scan document (JSON) into a polar image. Hostile documents are refused
/// with an error saying why: fewer than two radials, an azimuth outside 0 to 360 degrees, a palette
/// index outside the palette, more bins or rows than any radar sends, or values of the wrong
/// kind. Nothing is ever written outside the image.
class RadarDataParser {
public:
    /// Most range bins a radial may have, and most azimuth rows an image may have.
    static constexpr int kMaxBins = 4096;
    static constexpr int kMaxRows = 3600;

    /// The scan, or an error ("RadarScan") for empty bytes, bad JSON or a refused scan. The
    /// bytes are read without building a document (simdjson), with the general JSON reader's
    /// depth limit; a number too large for 64 bits makes the JSON bad.
    static platform::Result<std::shared_ptr<RadarData>> parseJSONData(std::string_view bytes);
    /// The same from a document the general JSON reader built.
    static platform::Result<std::shared_ptr<RadarData>> parseJSONDocument(const nlohmann::json& document);
    /// (InitialBin + BinResolution x most bins) x cos(first radial's elevation), metres.
    static float calcRadarBeamLength(const nlohmann::json& document);
    /// Null without usable radials.
    static std::shared_ptr<RadarImageData> parseRadarRadials(const nlohmann::json& document);
    static RadarDataParsingContext imageParsingContextForRadialsArray(const nlohmann::json& radials);
    /// floor(azimuth / average step).
    static int yPosForAzimuth(float azimuth, const RadarDataParsingContext& context);
};

}  // namespace engine
