#pragma once

#include <optional>
#include <string>

#include "platform/media/VideoAds.hpp"

namespace app::video {

/// The information key of the video-ad server's base address (plain HTTP).
inline constexpr const char* kVideoAdServerInfoKey = "VideoAdServerURL";
/// The information key of the publisher-provided id the video-ads service is given.
inline constexpr const char* kVideoAdsPPIDInfoKey = "VideoAdsPublisherProvidedID";

/// The ad tag of a pre- or post-roll request: the ad server's "/gampad/ads" with the unit
/// and the correlator. The unit is escaped as a query value, so a unit holding "&", "#" or
/// "=" cannot add or change parameters. Both rolls send "vpos=preroll", as the server expects.
std::string adTagURL(const std::string& unit, long long correlator);
/// The current time in whole seconds since 1970.
long long adCorrelator();
/// The video-ads service's settings: the fixed publisher-provided id and the language "en".
platform::media::AdsSettings videoAdsSettings();
/// An ad unit of the configuration, only when it is present and not empty.
std::optional<std::string> adUnit(const std::optional<std::string>& configured);
/// An article's video address with its percent escapes decoded twice; none when empty.
std::optional<std::string> videoURLFromText(const std::optional<std::string>& text);

}  // namespace app::video
