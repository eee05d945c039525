/*
 * Fetches the scan list of one radar site and turns its XML into records sorted by tilt. The fetch
 * builds a time-stamped URL, runs the caller's request function and hands the body to the parser,
 * which reads the fields through the lenient text converters. Failures come back as errors with
 * their own codes, and those found after the request also log the URL and status. Nothing is kept
 * between calls.
 */
#include "engine/radar/RadarMetaDataSource.hpp"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <string>

#include "engine/foundation/util/KZJUtilTime.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/foundation/UnderlyingError.hpp"
#include "platform/xml/XmlDocument.hpp"
#include "platform/xml/XmlElement.hpp"

namespace engine {

namespace {

constexpr const char* kMetaStampMask = "yyyyMMddHHmmss";

// The result is a view into the caller's characters, so it must not outlive them. The cast is
// needed because isspace is undefined for negative char values.
std::string_view skipBlanks(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    return text;
}

void logReply(const std::string& url, long status) {
    platform::log("HTTP request URL: " + url);
    platform::log("HTTP response code: " + std::to_string(status));
}

}  // namespace

bool RadarMetaDataSource::boolValue(std::string_view text) {
    text = skipBlanks(text);
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
    while (!text.empty() && text.front() == '0') text.remove_prefix(1);
    // Text of zeros alone ends up empty here and is false. "007" leaves "7" and is true, while
    // "0.5" leaves ".5" and is false.
    if (text.empty()) return false;
    const char c = text.front();
    return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

int RadarMetaDataSource::intValue(std::string_view text) {
    // strtoll needs a terminating null, which a string_view does not promise, hence the copy.
    const std::string copy(skipBlanks(text));
    errno = 0;
    const long long value = std::strtoll(copy.c_str(), nullptr, 10);
    // Clamping keeps the narrowing cast in range: "99999999999" becomes 2147483647 instead of
    // wrapping.
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

float RadarMetaDataSource::floatValue(std::string_view text) {
    const std::string copy(skipBlanks(text));
    return std::strtof(copy.c_str(), nullptr);
}

std::string RadarMetaDataSource::appendingQuery(const std::string& url, const std::string& query) {
    // "scan?id=1" gains "&metadata", plain "scan" gains "?metadata".
    return url + (url.find('?') == std::string::npos ? "?" : "&") + query;
}

std::optional<std::vector<RadarMetaDataObject>> RadarMetaDataSource::parseMetaData(std::string_view document) {
    auto parsed = platform::xml::XmlDocument::parse(document);
    // Only an unreadable or rootless document gives nullopt; a root without usable entries gives
    // an empty list, which the fetch returns as success.
    if (!parsed.ok() || !parsed.value().root()) return std::nullopt;
    std::vector<RadarMetaDataObject> list;
    for (const auto* entry : parsed.value().root()->children()) {
        const auto* elevation = entry->child("Elevation");
        // Elevation is the one required field. The others keep their defaults when absent, so a
        // scan may have no time stamp.
        if (!elevation) continue;
        RadarMetaDataObject scan;
        scan.elevation = intValue(elevation->text());
        if (const auto* stamp = entry->child("Timestamp"))
            scan.timestamp = KZJUtilTime::stringToDateMaskTimeZoneName(std::string(skipBlanks(stamp->text())),
                                                                       kMetaStampMask, "UTC");
        if (const auto* reflectivity = entry->child("Reflectivity"))
            scan.reflectivityDataEnabled = boolValue(reflectivity->text());
        if (const auto* velocity = entry->child("Velocity")) scan.velocityDataEnabled = boolValue(velocity->text());
        if (const auto* tilt = entry->child("Tilt")) scan.tilt = floatValue(tilt->text());
        list.push_back(scan);
    }
    // A stable sort keeps scans of equal tilt in document order.
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.tilt < b.tilt; });
    return list;
}

platform::Result<std::vector<RadarMetaDataObject>> RadarMetaDataSource::metaDataForRadarWithSite(
    const std::string& radarSite, const std::string& url, const Request& request) {
    if (url.empty())
        return platform::Error{kRadarMetaDataErrorDomain, kRadarMetaDataNoAddress,
                               "WARNING! Empty URL string for requesting radar metadata for radarSite: " + radarSite};
    const std::string now =
        KZJUtilTime::stringFromDateMaskTimeZone(platform::now(), kMetaStampMask, platform::TimeZone::utc());
    const std::string requestUrl = appendingQuery(url, "metadata&t=" + now);
    auto reply = request(requestUrl);
    // Status 0 in the log means the request itself failed and no response exists.
    const long status = reply.ok() ? reply.value().status : 0;
    if (!reply.ok() || reply.value().body.empty()) {
        logReply(requestUrl, status);
        platform::Error error{kRadarMetaDataErrorDomain, kRadarMetaDataNoReply,
                              "WARNING! Received empty response for radar metadata for radarSite: " + radarSite};
        // The cause is attached only for a failed request; an empty body has none to report.
        if (!reply.ok()) error.userInfo[platform::kUnderlyingErrorKey] = platform::errorToJson(reply.error());
        return error;
    }
    auto list = parseMetaData(reply.value().body);
    if (!list) {
        logReply(requestUrl, status);
        return platform::Error{kRadarMetaDataErrorDomain, kRadarMetaDataNoRoot,
                               "WARNING! Not found root tag in radar metadata for radarSite: " + radarSite};
    }
    return std::move(*list);
}

}  // namespace engine
