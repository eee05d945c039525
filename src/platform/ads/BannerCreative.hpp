#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/ads/AdRequest.hpp"
#include "platform/ads/AdSize.hpp"
#include "platform/foundation/Error.hpp"
#include "platform/foundation/Result.hpp"

namespace platform::ads {

/// The information key holding the ad server's base address.
inline constexpr const char* kAdServerInfoKey = "AdServerURL";

inline constexpr const char* kErrorDomain = "platform.ads";
enum ErrorCode : long {
    kErrorNoServer = 1,        ///< no usable ad server address is configured
    kErrorInvalidRequest = 2,  ///< the banner has no ad unit
    kErrorNoFill = 3,          ///< the server has no creative for the unit (404)
    kErrorNetwork = 4,         ///< no response, or a status other than 2xx and 404
    kErrorBadResponse = 5,     ///< the creative document is not what the format says
    kErrorBadImage = 6,        ///< the creative's image could not be fetched or decoded
};

platform::Error makeError(ErrorCode code, std::string description);

/// One banner creative: the picture to show and where a tap leads.
struct BannerCreative {
    /// Absolute http(s) address of a PNG or JPEG picture.
    std::string imageURL;
    /// Absolute http(s) address opened in the browser on a tap; empty when the creative has none.
    std::string clickURL;
};

/// The creative document's address for `adUnitID`:
/// `{server}/banner/{unit, percent-escaped as one segment}.json?w=..&h=..[&test=1][&lat=..&lon=..&acc=..][&extras]`.
/// Nothing when `serverURL` is not an http(s) address.
std::optional<std::string> creativeRequestURL(std::string_view serverURL, std::string_view adUnitID, AdSize size,
                                              const AdRequest& request);

/// Reads a creative document `{"image": "...", "click": "..."}` fetched from `documentURL`.
/// A relative image address resolves against the document's address; images must end up
/// http(s). A click-through that is not http(s) is dropped. A malformed document gives a
/// `kErrorBadResponse` error.
platform::Result<BannerCreative> parseCreative(std::string_view body, std::string_view documentURL);

/// Whether `url` is an absolute http or https address with a host.
bool isWebURL(std::string_view url);

/// `reference` resolved against `base` (absolute, root-relative or relative to base's folder).
std::string resolveURL(std::string_view base, std::string_view reference);

}  // namespace platform::ads
