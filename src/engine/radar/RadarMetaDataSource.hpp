#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/radar/RadarMetaDataObject.hpp"
#include "platform/foundation/Result.hpp"
#include "platform/net/HttpClient.hpp"

namespace engine {

/// Error domain of a radar site's metadata fetch.
inline constexpr const char* kRadarMetaDataErrorDomain = "RadarMetaData";
inline constexpr long kRadarMetaDataNoAddress = 1;
/// The request failed (its cause as the underlying error) or the reply was empty.
inline constexpr long kRadarMetaDataNoReply = 2;
inline constexpr long kRadarMetaDataNoRoot = 3;

/// Reads a radar site's metadata document: the list of its scans.
class RadarMetaDataSource {
public:
    /// A synchronous GET with error reporting (the connection manager's by default).
    using Request = std::function<platform::Result<platform::net::Response>(const std::string& url)>;

    /// Requests "<url>?metadata&t=<now, yyyyMMddHHmmss UTC>" and reads the reply; an error
    /// (its text the warning to log) for an empty URL, a failed or empty reply or a document
    /// without a root element. The list is sorted by tilt.
    static platform::Result<std::vector<RadarMetaDataObject>> metaDataForRadarWithSite(const std::string& radarSite,
                                                                                       const std::string& url,
                                                                                       const Request& request);
    /// The scans of a metadata document: every child of the root that has an "Elevation".
    static std::optional<std::vector<RadarMetaDataObject>> parseMetaData(std::string_view document);

    /// Boolean text: true when, after blanks, a sign and leading zeros, it starts with
    /// Y, y, T, t or a digit 1 to 9.
    static bool boolValue(std::string_view text);
    /// Integers and decimals read from the start of the text; 0 when it is no number.
    static int intValue(std::string_view text);
    static float floatValue(std::string_view text);
    /// Appends a query part with "?" or, when the URL already has a query, "&".
    static std::string appendingQuery(const std::string& url, const std::string& query);
};

}  // namespace engine
