/*
 * Turns a radar scan's JSON document into a polar RGBA image with its centre, ground range and
 * version. Two readers, simdjson for raw bytes and nlohmann for documents already parsed, fill the
 * same intermediate `Scan`, so checking and drawing are written once. From there the azimuth steps
 * give the image its size, `refusal` rejects what cannot be drawn, and only then are pixels
 * allocated and filled through the palette. The readers must agree on odd input such as repeated
 * keys, wrong types or oversized integers. No state is kept between calls.
 */
#include "engine/radar/RadarDataParser.hpp"

#include <simdjson.h>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Json.hpp"
#include "platform/foundation/Log.hpp"

namespace engine {

namespace {

// Marks a radial without a faulty bin. No bin index can reach this value, so the comparison in
// `refusal` never matches it by accident.
constexpr std::size_t kAllIntegers = SIZE_MAX;

// A scan's values as the drawing needs them, whichever JSON reader read them. A value of the
// wrong kind reads as the document's absence of it: a number that is missing or no number is
// 0; a radial that is no object has no azimuth and no bins.
struct ScanRadial {
    bool isObject = false;
    double azimuth = 0;
    double elevation = 0;
    bool hasBins = false;
    std::size_t firstBin = 0;  // into `Scan::bins`
    std::size_t binCount = 0;
    // The first bin that is no integer (which reads as 0), counted from `firstBin`.
    std::size_t firstNonInteger = kAllIntegers;
};

// Wrong kinds are recorded here and not rejected at once, so that reading cannot fail and the
// refusals are decided in one place, `imageOf`.
struct Scan {
    bool hasRadials = false;
    std::vector<ScanRadial> radials;
    // Every radial's bins, one after the other.
    std::vector<std::int64_t> bins;
    // Needed beside `palette`, where an entry that is no integer is stored as 0 and could no
    // longer be told from a real 0.
    bool paletteAllIntegers = true;
    // A flat list with four entries to a colour, in the order red, green, blue, alpha.
    std::vector<std::int64_t> palette;
    double initialBin = 0, binResolution = 0, latitude = 0, longitude = 0;
    std::optional<std::string> version;
};

double numberAt(const nlohmann::json& object, const char* key) {
    if (!object.is_object()) return 0;
    auto it = object.find(key);
    return it != object.end() && it->is_number() ? it->get<double>() : 0;
}

// The radials of a document read by the general JSON reader (the geometry's callers give
// them so); the bins are left out when only the geometry is wanted.
Scan scanRadialsFromJson(const nlohmann::json& radials, bool withBins) {
    Scan scan;
    if (!radials.is_array()) return scan;
    scan.hasRadials = true;
    for (const auto& radial : radials) {
        ScanRadial& r = scan.radials.emplace_back();
        r.isObject = radial.is_object();
        r.azimuth = numberAt(radial, "Azimuth");
        r.elevation = numberAt(radial, "Elevation");
        // The empty entry stays in the list, so `refusal` can reject the scan for it.
        if (!r.isObject) continue;
        auto bins = radial.find("Bins");
        if (bins == radial.end() || !bins->is_array()) continue;
        r.hasBins = true;
        r.firstBin = scan.bins.size();
        // Counted even when the bins are left out, because the image width needs just the count.
        // In that case `firstBin` must not be used to index `bins`, which stays empty.
        r.binCount = bins->size();
        if (!withBins) continue;
        for (const auto& bin : *bins) {
            // The size before the push is the position of this bin: with `firstBin` 360 and 362
            // bins stored, the faulty one is number 2 of its radial. A number written as 3.0 also
            // counts as no integer.
            if (!bin.is_number_integer() && r.firstNonInteger == kAllIntegers)
                r.firstNonInteger = scan.bins.size() - r.firstBin;
            scan.bins.push_back(bin.is_number_integer() ? bin.get<std::int64_t>() : 0);
        }
    }
    return scan;
}

Scan scanFromJson(const nlohmann::json& document) {
    Scan scan;
    if (!document.is_object()) return scan;
    // Must come first: the assignment replaces the whole `Scan` and would wipe a palette or number
    // read before it.
    if (auto radials = document.find("Radials"); radials != document.end()) scan = scanRadialsFromJson(*radials, true);
    if (auto palette = document.find("Palette"); palette != document.end() && palette->is_array()) {
        for (const auto& entry : *palette) {
            scan.paletteAllIntegers = scan.paletteAllIntegers && entry.is_number_integer();
            scan.palette.push_back(entry.is_number_integer() ? entry.get<std::int64_t>() : 0);
        }
    }
    scan.initialBin = numberAt(document, "InitialBin");
    scan.binResolution = numberAt(document, "BinResolution");
    scan.latitude = numberAt(document, "Latitude");
    scan.longitude = numberAt(document, "Longitude");
    // Text is taken without its quotes and other values as their JSON text, so the number 1700
    // becomes "1700".
    if (auto it = document.find("Timestamp"); it != document.end())
        scan.version = it->is_string() ? it->get<std::string>() : it->dump();
    return scan;
}

// ---- the fast path: the same values read with simdjson, without building a document ----

using simdjson::dom::element;
using simdjson::dom::element_type;

double numberIn(element value) {
    // The unchecked getters are valid because each case has just established the type.
    switch (value.type()) {
        case element_type::INT64:
            return static_cast<double>(value.get_int64().value_unsafe());
        case element_type::UINT64:
            return static_cast<double>(value.get_uint64().value_unsafe());
        case element_type::DOUBLE:
            return value.get_double().value_unsafe();
        default:
            return 0;
    }
}

bool isInteger(element value) {
    return value.type() == element_type::INT64 || value.type() == element_type::UINT64;
}

// A palette index or entry; 0 for no integer (a wider unsigned one wraps as the general
// reader's conversion does).
std::int64_t integerIn(element value) {
    if (value.type() == element_type::INT64) return value.get_int64().value_unsafe();
    // simdjson uses the unsigned type for values above the signed maximum, so the result is
    // negative: 18446744073709551615 becomes -1. As a bin, that is refused as out of range; as a
    // palette entry, its low byte gives 255.
    if (value.type() == element_type::UINT64) return static_cast<std::int64_t>(value.get_uint64().value_unsafe());
    return 0;
}

// Later keys of the same name replace earlier ones in the general reader's document, so the
// last is the one read here too.
bool lastValueAt(simdjson::dom::object object, std::string_view key, element& out) {
    bool found = false;
    for (auto field : object)
        if (field.key == key) {
            out = field.value;
            found = true;
        }
    return found;
}

Scan scanFromElement(element document) {
    Scan scan;
    simdjson::dom::object object;
    if (document.get(object) != simdjson::SUCCESS) return scan;
    // A single pass over the top-level fields, in whatever order they come. A repeated key
    // overwrites what the earlier one left, to match the general reader.
    for (auto field : object) {
        const std::string_view key = field.key;
        const element value = field.value;
        if (key == "Radials") {
            simdjson::dom::array radials;
            scan.hasRadials = value.get(radials) == simdjson::SUCCESS;
            // Clears what an earlier "Radials" may have stored; otherwise its radials would be
            // drawn together with the later ones.
            scan.radials.clear();
            scan.bins.clear();
            if (!scan.hasRadials) continue;
            for (element radial : radials) {
                ScanRadial& r = scan.radials.emplace_back();
                simdjson::dom::object fields;
                r.isObject = radial.get(fields) == simdjson::SUCCESS;
                if (!r.isObject) continue;
                element azimuth, elevation, bins;
                if (lastValueAt(fields, "Azimuth", azimuth)) r.azimuth = numberIn(azimuth);
                if (lastValueAt(fields, "Elevation", elevation)) r.elevation = numberIn(elevation);
                simdjson::dom::array binArray;
                if (!lastValueAt(fields, "Bins", bins) || bins.get(binArray) != simdjson::SUCCESS) continue;
                r.hasBins = true;
                r.firstBin = scan.bins.size();
                for (element bin : binArray) {
                    // Same bookkeeping as in `scanRadialsFromJson`; the two must change together,
                    // or one document would be judged differently by each reader.
                    if (!isInteger(bin) && r.firstNonInteger == kAllIntegers)
                        r.firstNonInteger = scan.bins.size() - r.firstBin;
                    scan.bins.push_back(integerIn(bin));
                }
                r.binCount = scan.bins.size() - r.firstBin;
            }
        } else if (key == "Palette") {
            scan.palette.clear();
            scan.paletteAllIntegers = true;
            simdjson::dom::array palette;
            if (value.get(palette) != simdjson::SUCCESS) continue;
            for (element entry : palette) {
                scan.paletteAllIntegers = scan.paletteAllIntegers && isInteger(entry);
                scan.palette.push_back(integerIn(entry));
            }
        } else if (key == "InitialBin") {
            scan.initialBin = numberIn(value);
        } else if (key == "BinResolution") {
            scan.binResolution = numberIn(value);
        } else if (key == "Latitude") {
            scan.latitude = numberIn(value);
        } else if (key == "Longitude") {
            scan.longitude = numberIn(value);
        } else if (key == "Timestamp") {
            std::string_view text;
            if (value.get(text) == simdjson::SUCCESS)
                scan.version = std::string(text);
            else if (auto written = platform::json::parse(simdjson::to_string(value)); written.ok())
                scan.version = written.value().dump();  // as the general reader writes the value
        }
    }
    return scan;
}

// Radials may differ in length; the longest one sets the image width and the scan's outer edge.
std::size_t mostBins(const Scan& scan) {
    std::size_t most = 0;
    for (const auto& radial : scan.radials)
        if (radial.hasBins) most = std::max(most, radial.binCount);
    return most;
}

RadarDataParsingContext imageContext(const Scan& scan) {
    RadarDataParsingContext context;
    if (!scan.hasRadials) return context;
    context.imageWidth = static_cast<int>(std::min<std::size_t>(mostBins(scan), INT32_MAX));
    float sum = 0;
    int count = 0;
    float average = 0;
    bool first = true;
    float previous = 0;
    for (const auto& radial : scan.radials) {
        const auto azimuth = static_cast<float>(radial.azimuth);
        if (first) {
            first = false;
        } else {
            // With azimuths 358, 359, 0 and 1, the steps are 1, 359 and 1. The second is 358 away
            // from the average of 1 and is dropped, so the average stays 1 and the image gets 360
            // rows.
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
        // A tiny average gives a row count too large for an int, so it is capped before the
        // conversion. The cap is twice the permitted maximum, so that `refusal` still sees the
        // scan as too tall.
        const double rows = std::round(360.0f / average);
        context.imageHeight =
            rows < RadarDataParser::kMaxRows * 2.0 ? static_cast<int>(rows) : RadarDataParser::kMaxRows * 2;
    }
    return context;
}

// Why a scan cannot be drawn, or empty when it can.
std::string refusal(const Scan& scan, const RadarDataParsingContext& context) {
    // One radial has no neighbour and thus no azimuth step. This and the two size checks come
    // before the walk over the bins, and before `imageOf` allocates memory from these sizes.
    if (scan.radials.size() < 2) return "fewer than two radials";
    if (mostBins(scan) > static_cast<std::size_t>(RadarDataParser::kMaxBins)) return "too many range bins";
    if (!(context.avgAzimuthDif > 0) || context.imageHeight < 1 || context.imageHeight > RadarDataParser::kMaxRows)
        return "no usable azimuth step";
    // Whole colours only: 1024 entries make 256 colours, while 10 entries make 2 and the last two
    // are ignored. With an empty palette any bin is out of range.
    const std::size_t paletteEntries = scan.palette.size() / 4;
    for (const auto& radial : scan.radials) {
        if (!radial.isObject) return "a radial that is no object";
        // Written as a negated range, so that NaN, which fails every comparison, is refused as
        // well.
        if (!(radial.azimuth >= 0 && radial.azimuth < 360)) return "an azimuth out of range";
        for (std::size_t i = 0; i < radial.binCount; ++i) {
            // The stored value is 0 here, which would otherwise pass as the palette's first
            // colour.
            if (i == radial.firstNonInteger) return "a bin that is no palette index";
            const std::int64_t index = scan.bins[radial.firstBin + i];
            if (index < 0 || static_cast<std::uint64_t>(index) >= paletteEntries) return "a palette index out of range";
        }
    }
    return {};
}

platform::Error scanError(long code, const std::string& why) {
    return {kRadarScanErrorDomain, code, "Radar scan refused: " + why + ".", {}};
}

platform::Result<std::shared_ptr<RadarImageData>> imageOf(const Scan& scan) {
    if (!scan.hasRadials) return scanError(kRadarScanRefused, "no radials");
    if (!scan.paletteAllIntegers) {
        platform::log("WARNING! Radar scan refused: a palette entry that is no integer");
        return scanError(kRadarScanRefused, "a palette entry that is no integer");
    }
    const RadarDataParsingContext context = imageContext(scan);
    // Everything below relies on this check: it keeps the palette lookups in range, the row step
    // above zero and the allocation limited.
    if (const std::string why = refusal(scan, context); !why.empty()) {
        platform::log("WARNING! Radar scan refused: " + why);
        return scanError(kRadarScanRefused, why);
    }
    auto image = std::make_shared<RadarImageData>();
    const auto width = static_cast<std::size_t>(context.imageWidth);
    // Zero means fully transparent, which is what remains in rows that no radial falls into and
    // beyond the end of a radial shorter than the widest.
    image->imageData.assign(width * static_cast<std::size_t>(context.imageHeight) * 4, 0);
    image->width = static_cast<float>(context.imageWidth);
    image->height = static_cast<float>(context.imageHeight);
    for (const auto& radial : scan.radials) {
        const int y = RadarDataParser::yPosForAzimuth(static_cast<float>(radial.azimuth), context);
        // An average step a little above the true one puts the last radials past the
        // image; they have no row of their own.
        if (y < 0 || y >= context.imageHeight) continue;
        // The row offset uses the image width, not the radial's own bin count, so short radials do
        // not shift the rows after them.
        std::uint8_t* row = image->imageData.data() + width * 4 * static_cast<std::size_t>(y);
        for (std::size_t x = 0; x < radial.binCount; ++x) {
            // Colour 5 starts at palette entry 20 and takes entries 20 to 23. The mask keeps an
            // entry's low byte, so 256 becomes 0.
            const auto v = static_cast<std::size_t>(scan.bins[radial.firstBin + x]) * 4;
            for (std::size_t c = 0; c < 4; ++c) row[x * 4 + c] = static_cast<std::uint8_t>(scan.palette[v + c] & 0xFF);
        }
    }
    return std::shared_ptr<RadarImageData>(std::move(image));
}

float beamLength(const Scan& scan) {
    const float bins = static_cast<float>(mostBins(scan));
    const float elevation = !scan.radials.empty() ? static_cast<float>(scan.radials.front().elevation) : 0;
    const auto initialBin = static_cast<float>(scan.initialBin);
    const auto resolution = static_cast<float>(scan.binResolution);
    // The slant range to the end of the last bin, projected onto the ground with the first
    // radial's elevation in degrees. An initial bin of 1000, a resolution of 250 and 400 bins give
    // 101000; at 0.5 degrees that is about 100996.
    return (initialBin + resolution * bins) * std::cos(elevation * static_cast<float>(M_PI) / 180.0f);
}

platform::Result<std::shared_ptr<RadarData>> dataOf(const Scan& scan) {
    auto image = imageOf(scan);
    if (!image) return image.error();
    auto data = std::make_shared<RadarData>();
    // A document without "Timestamp" leaves the version empty and is still accepted, just as
    // missing coordinates read as 0.
    if (scan.version) data->version = *scan.version;
    data->centerPoint = {scan.latitude, scan.longitude};
    data->beamLength = beamLength(scan);
    data->textureImageData = std::move(**image);
    return data;
}

}  // namespace

RadarDataParsingContext RadarDataParser::imageParsingContextForRadialsArray(const nlohmann::json& radials) {
    // The radials are measured but not checked, so the context may describe a scan that `refusal`
    // would reject.
    return imageContext(scanRadialsFromJson(radials, false));
}

int RadarDataParser::yPosForAzimuth(float azimuth, const RadarDataParsingContext& context) {
    // Needs an average step above zero, which `imageOf` has checked by then. With a step of 0.5,
    // azimuth 90.25 falls into row 180. The result may lie past the last row, so callers must
    // compare it with the image height.
    return static_cast<int>(std::floor(azimuth / context.avgAzimuthDif));
}

std::shared_ptr<RadarImageData> RadarDataParser::parseRadarRadials(const nlohmann::json& document) {
    // A refusal becomes null and its reason is lost to the caller; use `parseJSONDocument` where
    // the reason matters.
    return imageOf(scanFromJson(document)).valueOr(nullptr);
}

float RadarDataParser::calcRadarBeamLength(const nlohmann::json& document) {
    // Works without the drawing checks: a document that is no object gives 0.
    return beamLength(scanFromJson(document));
}

platform::Result<std::shared_ptr<RadarData>> RadarDataParser::parseJSONData(std::string_view bytes) {
    if (bytes.empty()) {
        platform::log("WARNING! No radar data for parse");
        return scanError(kRadarScanEmpty, "empty document");
    }
    platform::log("Radar data length for parse: " + std::to_string(bytes.size()));
    // `document` points into this parser's memory, so the parser must live until `scanFromElement`
    // has copied the values out.
    simdjson::dom::parser parser;
    element document;
    // Allocating by hand sets the nesting limit; `parse` alone would use simdjson's default. A
    // document nested more deeply fails and is reported as bad JSON.
    const auto error = parser.allocate(bytes.size(), platform::json::kMaxDepth);
    const auto parseError = error ? error : parser.parse(bytes.data(), bytes.size()).get(document);
    if (parseError) {
        platform::log(std::string("Error during JSON parsing: ") + simdjson::error_message(parseError));
        // The body can be large and is outside input: log only its beginning.
        platform::log("Radar data: " + std::string(bytes.substr(0, 512)));
        return scanError(kRadarScanBadJSON, std::string("bad JSON (") + simdjson::error_message(parseError) + ")");
    }
    return dataOf(scanFromElement(document));
}

platform::Result<std::shared_ptr<RadarData>> RadarDataParser::parseJSONDocument(const nlohmann::json& document) {
    // Follows the same path as `parseJSONData` after reading, so the same refusals apply.
    return dataOf(scanFromJson(document));
}

}  // namespace engine
