#pragma once

#include <string>
#include <vector>

namespace demo {

class DemoService;

/// The demo station's video side, on the routes of a `DemoService`:
///   GET /media/live/live.m3u8   a live HLS playlist: a window of six 2-second segments of
///       media/live/segment<N>.ts that slides on with the clock, round and round, the way a
///       station's encoder publishes them (with a discontinuity where the loop starts again)
///   GET /gampad/ads             the video-ad server: a VAST 2 document for the ad unit in
///       "iu" ("…/preroll…" and any other unit: the pre-roll clip, "…/postroll…": the
///       post-roll clip; "…/broken…": a malformed document; "…/empty…": a VAST without ads)
///   GET /vast/track/<event>     the ads' tracking and impression pixels; each request is
///       recorded with its event and the "unit" query value
///   GET /vast/tracking          what was tracked, as JSON [{"event","unit"}…], oldest first
/// The clips themselves are files of the demo folder (media/clips, media/ads).
class DemoMediaService {
public:
    static void install(DemoService& service);
    /// The ad server's base address ("http://127.0.0.1:PORT"), for the app's VideoAdServerURL.
    static std::string adServerURL(const DemoService& service);
    /// The live playlist of `sequence`, the number of the first segment it lists.
    static std::string livePlaylist(long long sequence);
    /// The VAST document for an ad unit, pointing at `baseUrl`.
    static std::string vastDocument(const std::string& unit, const std::string& baseUrl);
};

}  // namespace demo
