#pragma once

#include <functional>
#include <string>
#include <vector>

namespace demo {

class DemoService;

/// The demo station's video side, on the routes of a `DemoService`:
///   GET /media/live/live.m3u8   a live HLS playlist: a window of six 2-second segments of
///       media/live/segment<N>.ts that slides on with the clock, round and round, the way a
///       station's encoder publishes them (with a discontinuity where the loop starts again);
///       `install` can be given what moves the window on instead of the clock
///   GET /gampad/ads             the video-ad server: a VAST 2 document for the ad unit in
///       "iu" ("…/preroll…" and any other unit: the pre-roll clip, "…/postroll…": the
///       post-roll clip; "…/broken…": a malformed document; "…/empty…": a VAST without ads;
///       "…/wrapped…": the same ad through a chain of two wrappers of other ad networks,
///       "…/deepwrapped…" through six, one more than a player follows; "…/badmedia…": an ad
///       whose media file is missing, so it fails as it plays; "…/flvonly…": an ad offering
///       only a Flash video, "…/nonlinear…": one with only a non-linear creative, both ads a
///       player refuses; each ad has an error URL)
///   GET /vast/wrapper/<n>       the wrapper n steps from the ad ("iu": the unit), with its own
///       impression, tracking and error URLs (the error URL carries "[ERRORCODE]")
///   GET /vast/track/<event>     the ads' tracking, impression and error pixels; each request
///       is recorded with its event, the "unit" query value, and a wrapper's "wrapper" number
///       and "code"
///   GET /vast/tracking          every request of the ad server as JSON, oldest first: the
///       documents asked for ({"event": "ad-request", "unit", "wrapper"}) and the pixels
/// The clips themselves are files of the demo folder (media/clips, media/ads).
class DemoMediaService {
public:
    /// The first segment the live playlist lists at a moment. By default it moves one segment
    /// every two seconds from the moment of `install`; a test gives its own, so the window
    /// slides as fast as the player in front of it takes the segments, not with the wall clock.
    using LiveWindowStart = std::function<long long()>;
    static void install(DemoService& service, LiveWindowStart liveWindowStart = {});
    /// The ad server's base address ("http://127.0.0.1:PORT"), for the app's VideoAdServerURL.
    static std::string adServerURL(const DemoService& service);
    /// The live playlist of `sequence`, the number of the first segment it lists.
    static std::string livePlaylist(long long sequence);
    /// The VAST document for an ad unit, pointing at `baseUrl`.
    static std::string vastDocument(const std::string& unit, const std::string& baseUrl);
    /// The wrapper `level` steps from the unit's ad (1: it names the ad itself).
    static std::string vastWrapper(const std::string& unit, int level, const std::string& baseUrl);
};

}  // namespace demo
