/*
 * Builds what the video-ad requests need and cleans the article's raw values: empty units and
 * addresses become nullopt, so callers test only for presence. The functions keep no state; the
 * server address and publisher id are read from the bundle on each call.
 */
#include "app/controller/video/VideoAdTag.hpp"

#include <chrono>

#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/Text.hpp"
#include "platform/net/HttpClient.hpp"

namespace app::video {

std::string adTagURL(const std::string& unit, long long correlator) {
    // Trailing slashes go because the path appended below brings its own: a base ending in "//"
    // still gives one slash before "gampad".
    std::string base = platform::Bundle::main().infoString(kVideoAdServerInfoKey);
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + "/gampad/ads?sz=320x240&iu=" + platform::net::escapeUnreserved(unit) +
           "&ciu_szs&impl=s&gdfp_req=1&env=vp&output=xml_vast2&vpos=preroll&unviewed_position_start=1"
           "&url=[referrer_url]&correlator=" +
           std::to_string(correlator);
}

long long adCorrelator() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

platform::media::AdsSettings videoAdsSettings() {
    return {platform::Bundle::main().infoString(kVideoAdsPPIDInfoKey), "en"};
}

std::optional<std::string> adUnit(const std::optional<std::string>& configured) {
    if (!configured || configured->empty()) return std::nullopt;
    return configured;
}

std::optional<std::string> videoURLFromText(const std::optional<std::string>& text) {
    if (!text || text->empty()) return std::nullopt;
    // An escape that was itself escaped needs both passes: "%2520" becomes "%20", then a space.
    auto url = platform::percentDecoded(platform::percentDecoded(*text));
    if (url.empty()) return std::nullopt;
    return url;
}

}  // namespace app::video
