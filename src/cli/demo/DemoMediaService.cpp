/*
 * Plays the part of a live video stream and of an ad server that records what players report to
 * it. The playlist route builds a sliding window over a few looping segment files, with its start
 * taken from a clock or from a function the caller supplies. An ad request leads either straight
 * to an ad document or through a chain of wrappers that ends in one, and words inside the unit's
 * name choose the kind of ad or failure. The addresses in those documents lead back to the
 * tracking route, whose hits go into one log that a last route gives out as JSON.
 */
#include "cli/demo/DemoMediaService.hpp"

#include <chrono>
#include <memory>
#include <mutex>
#include <utility>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "cli/demo/DemoService.hpp"
#include "platform/net/HttpClient.hpp"
#include "platform/xml/XmlEscaping.hpp"

namespace demo {
namespace {
constexpr int kSegmentFiles = 4;
constexpr int kSegmentSeconds = 2;
constexpr int kWindow = 6;

struct TrackingLog {
    // Guards `hits`. add() takes it by itself, so a caller must not hold it already; code that
    // reads `hits` directly has to lock it.
    std::mutex mutex;
    nlohmann::json hits = nlohmann::json::array();

    void add(nlohmann::json hit) {
        std::lock_guard lock(mutex);
        hits.push_back(std::move(hit));
    }
};

// The number of wrappers a unit's ad comes through: "…/wrapped…" two, "…/deepwrapped…" one
// more than any player follows.
int wrapperCount(const std::string& unit) {
    // Tested first because "deepwrapped" also contains "wrapped" and would otherwise get 2.
    if (unit.find("deepwrapped") != std::string::npos) return 6;
    return unit.find("wrapped") != std::string::npos ? 2 : 0;
}

}  // namespace

// Lists six segments from `sequence` on, which are four files played in a loop. For 6 the entries
// are 6 to 11, played from files 2, 3, 0, 1, 2 and 3, with a discontinuity tag before entry 8,
// where the loop starts over. The discontinuity sequence is 6 / 4 = 1, the number of restarts that
// the window has already passed.
std::string DemoMediaService::livePlaylist(long long sequence) {
    std::string text = "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:" + std::to_string(kSegmentSeconds) +
                       "\n#EXT-X-MEDIA-SEQUENCE:" + std::to_string(sequence) +
                       "\n#EXT-X-DISCONTINUITY-SEQUENCE:" + std::to_string(sequence / kSegmentFiles) + "\n";
    for (long long k = sequence; k < sequence + kWindow; ++k) {
        // The first entry gets no tag even when it starts a loop. At sequence 8 that restart is
        // counted in the header instead, as 8 / 4 = 2, so the numbering stays even as the window
        // slides.
        if (k != sequence && k % kSegmentFiles == 0) text += "#EXT-X-DISCONTINUITY\n";
        text +=
            "#EXTINF:" + std::to_string(kSegmentSeconds) + ".0,\nsegment" + std::to_string(k % kSegmentFiles) + ".ts\n";
    }
    return text;
}

std::string DemoMediaService::vastDocument(const std::string& unit, const std::string& baseUrl) {
    // Cut off with its elements still open, so an XML parser fails on it.
    if (unit.find("broken") != std::string::npos) return "<VAST version=\"2.0\"><Ad id=\"1\"><InLine><Creatives>";
    // Well-formed, but with no ad inside.
    if (unit.find("empty") != std::string::npos) return "<VAST version=\"2.0\"/>";
    const bool post = unit.find("postroll") != std::string::npos;
    // A "badmedia" unit's ad names a media file the server does not have, so the player fails.
    const std::string clip = baseUrl + (unit.find("badmedia") != std::string::npos ? "/media/ads/missing.webm"
                                        : post                                     ? "/media/ads/postroll.webm"
                                                                                   : "/media/ads/preroll.webm");
    const std::string track = baseUrl + "/vast/track/";
    // Encoded because the unit comes from the request and may hold characters that would break the
    // address. The addresses stand in CDATA sections, so their "&" needs no XML escaping.
    const std::string query = "?unit=" + httplib::detail::encode_query_param(unit);
    // Each event gets an address of its own, ending for example in "/vast/track/start?unit=…", so
    // the log can tell them apart.
    auto tracking = [&](const char* event) {
        return std::string("<Tracking event=\"") + event + "\"><![CDATA[" + track + event + query + "]]></Tracking>";
    };
    // A "flvonly" unit's ad offers only a Flash video, a "nonlinear" one only an overlay
    // banner: ads the player must refuse, telling the ad's server why.
    const bool flashOnly = unit.find("flvonly") != std::string::npos;
    const std::string mediaFile =
        flashOnly ? "<MediaFile delivery=\"progressive\" type=\"video/x-flv\" width=\"320\" height=\"180\"><![CDATA[" +
                        baseUrl + "/media/ads/preroll.flv]]></MediaFile>"
                  : "<MediaFile delivery=\"progressive\" type=\"video/webm\" width=\"320\" height=\"180\"><![CDATA[" +
                        clip + "]]></MediaFile>";
    // A "nonlinear" unit has no linear part at all, so the media file chosen above goes unused and
    // no progress events are offered.
    const std::string creative =
        unit.find("nonlinear") != std::string::npos
            ? "<NonLinearAds><NonLinear width=\"320\" height=\"50\"><StaticResource creativeType=\"image/png\">"
              "<![CDATA[" +
                  baseUrl + "/images/sponsor.png]]></StaticResource></NonLinear></NonLinearAds>"
            : "<Linear><Duration>00:00:01</Duration><TrackingEvents>" + tracking("start") + tracking("firstQuartile") +
                  tracking("midpoint") + tracking("thirdQuartile") + tracking("complete") + tracking("pause") +
                  tracking("resume") + "</TrackingEvents><VideoClicks><ClickThrough><![CDATA[" + baseUrl +
                  "/pages/contests.html]]></ClickThrough></VideoClicks><MediaFiles>" + mediaFile +
                  "</MediaFiles></Linear>";
    // In "[ERRORCODE]]]>" the first bracket closes the VAST macro, which a player replaces with
    // its error code, and the other two with ">" end the CDATA section.
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<VAST version=\"2.0\"><Ad id=\"") +
           (post ? "demo-post" : "demo-pre") + "\"><InLine><AdSystem>Demo ad server</AdSystem><AdTitle>" +
           platform::xml::escaped(post ? "Station sponsor (post-roll)" : "Station sponsor (pre-roll)") +
           "</AdTitle><Error><![CDATA[" + track + "error" + query +
           "&code=[ERRORCODE]]]></Error><Impression><![CDATA[" + track + "impression" + query +
           "]]></Impression><Creatives><Creative>" + creative + "</Creative></Creatives></InLine></Ad></VAST>";
}

std::string DemoMediaService::vastWrapper(const std::string& unit, int level, const std::string& baseUrl) {
    const std::string escapedUnit = httplib::detail::encode_query_param(unit);
    // The level goes into each tracking address, so hits from a wrapper can be told from those of
    // the ad itself.
    const std::string query = "?unit=" + escapedUnit + "&wrapper=" + std::to_string(level);
    const std::string track = baseUrl + "/vast/track/";
    auto tracking = [&](const char* event) {
        return std::string("<Tracking event=\"") + event + "\"><![CDATA[" + track + event + query + "]]></Tracking>";
    };
    // Each wrapper points one level down: 2 leads to "/vast/wrapper/1", and 1 leads to the ad
    // route with "unwrapped" set, which ends the chain.
    const std::string next = level > 1 ? baseUrl + "/vast/wrapper/" + std::to_string(level - 1) + "?iu=" + escapedUnit
                                       : baseUrl + "/gampad/ads?unwrapped=1&iu=" + escapedUnit;
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<VAST version=\"2.0\"><Ad id=\"demo-wrapper-") +
           std::to_string(level) + "\"><Wrapper><AdSystem>Demo ad network</AdSystem><VASTAdTagURI><![CDATA[" + next +
           "]]></VASTAdTagURI><Error><![CDATA[" + track + "error" + query +
           "&code=[ERRORCODE]]]></Error><Impression><![CDATA[" + track + "impression" + query +
           "]]></Impression><Creatives><Creative><Linear><TrackingEvents>" + tracking("start") +
           tracking("firstQuartile") + tracking("midpoint") + tracking("thirdQuartile") + tracking("complete") +
           "</TrackingEvents></Linear></Creative></Creatives></Wrapper></Ad></VAST>";
}

void DemoMediaService::install(DemoService& service, LiveWindowStart liveWindowStart) {
    // Without a function from the caller, the window moves by one segment for every two seconds
    // since the install: after 7 seconds it starts at 7 / 2 = 3. The steady clock keeps it from
    // jumping when the system time is changed.
    if (!liveWindowStart)
        liveWindowStart = [started = std::chrono::steady_clock::now()] {
            const auto elapsed = std::chrono::steady_clock::now() - started;
            return std::chrono::duration_cast<std::chrono::seconds>(elapsed).count() / kSegmentSeconds;
        };
    service.server().Get("/media/live/live.m3u8", [liveWindowStart = std::move(liveWindowStart)](
                                                      const httplib::Request&, httplib::Response& response) {
        // The list changes every few seconds, and a cached copy would leave the player with an old
        // window.
        response.set_header("Cache-Control", "no-cache");
        response.set_content(livePlaylist(liveWindowStart()), "application/vnd.apple.mpegurl");
    });
    // Shared by the handlers below, which keep the log alive after this method returns.
    auto log = std::make_shared<TrackingLog>();
    service.server().Get("/gampad/ads", [&service, log](const httplib::Request& request, httplib::Response& response) {
        const auto unit = request.get_param_value("iu");
        // The last wrapper asks for the same unit again. Without this parameter the unit's name
        // would start the chain afresh and the ad would never be reached.
        const int wrappers = request.has_param("unwrapped") ? 0 : wrapperCount(unit);
        log->add({{"event", "ad-request"}, {"unit", unit}, {"wrapper", wrappers}});
        response.set_content(
            wrappers > 0 ? vastWrapper(unit, wrappers, service.baseUrl()) : vastDocument(unit, service.baseUrl()),
            "application/xml");
    });
    // The pattern takes a single digit, so the conversion below gets a value from 0 to 9.
    service.server().Get(R"(/vast/wrapper/([0-9]))",
                         [&service, log](const httplib::Request& request, httplib::Response& response) {
                             const auto unit = request.get_param_value("iu");
                             const int level = std::stoi(request.matches[1].str());
                             log->add({{"event", "ad-request"}, {"unit", unit}, {"wrapper", level}});
                             response.set_content(vastWrapper(unit, level, service.baseUrl()), "application/xml");
                         });
    service.server().Get(
        R"(/vast/track/([A-Za-z]+))", [log](const httplib::Request& request, httplib::Response& response) {
            // The event's name is taken from the path as sent, so any word made of letters is
            // logged. The wrapper level and the error code are added only when the address carries
            // them, and an entry without "wrapper" comes from the ad itself.
            nlohmann::json hit = {{"event", request.matches[1].str()}, {"unit", request.get_param_value("unit")}};
            if (request.has_param("wrapper")) hit["wrapper"] = std::stoi(request.get_param_value("wrapper"));
            if (request.has_param("code")) hit["code"] = request.get_param_value("code");
            log->add(std::move(hit));
            // The player needs only an answer to its report, so the body is empty.
            response.set_content("", "image/gif");
        });
    service.server().Get("/vast/tracking", [log](const httplib::Request&, httplib::Response& response) {
        // Held while the list is written out, since another request may be adding a hit at that
        // moment.
        std::lock_guard lock(log->mutex);
        response.set_content(log->hits.dump(), "application/json");
    });
}

std::string DemoMediaService::adServerURL(const DemoService& service) {
    return service.baseUrl();
}

}  // namespace demo
