#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/foundation/Result.hpp"

namespace platform::media {

/// Error domain of the video-ads service (bad documents, no ad, failed requests).
inline constexpr const char* kAdsErrorDomain = "platform.media.ads";
enum AdsErrorCode : long {
    kAdsErrorMalformedDocument = 1,
    kAdsErrorNoAd = 2,
    kAdsErrorNoPlayableMedia = 3,
    kAdsErrorRequestFailed = 4,
    kAdsErrorPlaybackFailed = 5,
    kAdsErrorBadTag = 6,
};

/// The linear ad of a VAST document, as far as the player needs it.
struct VastAd {
    std::string adId;
    std::string title;
    /// The media file to play: the first http(s) one whose type the player decodes.
    std::string mediaFileURL;
    /// Seconds from the creative's Duration (HH:MM:SS[.mmm]); 0 when absent or unreadable.
    double duration = 0;
    /// http(s) only; empty otherwise.
    std::string clickThrough;
    std::vector<std::string> impressions;
    /// (event, URL) pairs in document order; only http(s) URLs are kept.
    std::vector<std::pair<std::string, std::string>> tracking;

    std::vector<std::string> trackingURLs(std::string_view event) const;
};

/// Reads a VAST 2/3 document (inline ads only; a wrapper is reported as having no ad).
/// A document that is not well-formed, holds no ad, or whose ad has no linear creative with
/// an http(s) media file is an error; never an exception.
Result<VastAd> parseVast(std::string_view document);

/// Whether `url` is an absolute http or https address, the only ones the ads follow.
bool isWebURL(std::string_view url);

}  // namespace platform::media
