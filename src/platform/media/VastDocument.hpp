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
    kAdsErrorWrapperLimit = 7,
};

/// The VAST error codes an ad server hears through a document's error URLs.
enum VastErrorCode : int {
    kVastErrorXmlParse = 100,
    kVastErrorLinearity = 201,
    kVastErrorWrapper = 300,
    kVastErrorWrapperTimeout = 301,
    kVastErrorWrapperLimit = 302,
    kVastErrorNoAdsAfterWrapper = 303,
    kVastErrorNoSupportedMedia = 403,
    kVastErrorMediaDisplay = 405,
};

/// How many wrappers in a row are followed before the chain counts as broken.
inline constexpr int kMaxVastWrapperDepth = 5;

/// User-info keys of the error for an inline ad `parseVast` refuses (no linear creative, no
/// media file the player takes): the VAST error code that says why, and the ad's own error
/// URLs, whose server hears it as its wrappers' do.
inline constexpr const char* kVastErrorCodeKey = "vastErrorCode";
inline constexpr const char* kVastErrorURLsKey = "errorURLs";

/// The linear ad of a VAST document, as far as the player needs it; or a wrapper, which
/// names the next document to ask for and adds its own impression, tracking and error URLs.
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
    /// Error URLs (http(s) only); "[ERRORCODE]" in them stands for the VAST error code.
    std::vector<std::string> errors;
    /// A wrapper's next document (http(s) only); empty for an inline ad.
    std::string wrapperAdTagURI;

    bool isWrapper() const { return !wrapperAdTagURI.empty(); }
    std::vector<std::string> trackingURLs(std::string_view event) const;
    /// Takes in the impression, tracking and error URLs of a wrapper around this ad: the
    /// wrapper's own servers hear of the ad as well.
    void mergeWrapper(const VastAd& wrapper);
};

/// Reads a VAST 2/3 document: its inline ad, or its wrapper (`isWrapper`). A document that is
/// not well-formed, holds no ad, a wrapper without an http(s) next address, or an inline ad
/// without a linear creative with an http(s) media file is an error; never an exception. The
/// error for such an inline ad carries its VAST code and error URLs (`kVastErrorCodeKey`,
/// `kVastErrorURLsKey`).
Result<VastAd> parseVast(std::string_view document);

/// `url` with its "[ERRORCODE]" macro filled with `code`.
std::string vastErrorURL(std::string url, int code);

/// Whether `url` is an absolute http or https address, the only ones the ads follow.
bool isWebURL(std::string_view url);

}  // namespace platform::media
