/*
 * Reads one VAST document into a VastAd, either an inline ad or a wrapper that points to the next
 * document, and returns an Error when neither can be used. It does no network work: the caller
 * follows wrappers, collects their URLs with mergeWrapper and reports failures through
 * vastErrorURL. URLs taken from the document pass through webURL, so anything but http(s) is
 * dropped while reading. Inline ads refused for their content carry a VAST code and their error
 * URLs in the error's user info.
 */
#include "platform/media/VastDocument.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>

#include <nlohmann/json.hpp>

#include "platform/foundation/Text.hpp"
#include "platform/xml/XmlDocument.hpp"
#include "platform/xml/XmlElement.hpp"

namespace platform::media {
namespace {
using xml::XmlElement;

Error adsError(long code, std::string description) {
    return Error{kAdsErrorDomain, code, std::move(description)};
}

// Only web addresses are followed: no file:, data: or other schemes a hostile document names.
std::string webURL(const XmlElement* element) {
    // Accepting null lets callers pass the result of child() directly; a missing element reads the
    // same as an unusable address.
    if (!element) return {};
    std::string url(trimmed(element->text()));
    return isWebURL(url) ? url : std::string();
}

// HH:MM:SS or HH:MM:SS.mmm; anything else reads as unknown (0).
double readDuration(std::string_view text) {
    double total = 0;
    for (int field = 0; field < 3; ++field) {
        const auto colon = text.find(':');
        // The first two fields must be followed by a colon and the third must not. "01:30" fails
        // at the second field, and a fourth field fails at the third.
        if ((field < 2) == (colon == std::string_view::npos)) return 0;
        const auto part = text.substr(0, colon);
        double value = 0;
        auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
        // The whole field has to be a number, so "30s" is refused. Minutes and seconds are not
        // limited to 59.
        if (part.empty() || ec != std::errc() || end != part.data() + part.size() || value < 0) return 0;
        // Each step shifts the earlier fields up by a factor of 60: "00:01:30.5" goes 0, 1, 90.5.
        total = total * 60 + value;
        text = colon == std::string_view::npos ? std::string_view() : text.substr(colon + 1);
    }
    return total;
}

bool playableType(std::string_view type) {
    // The type may be missing from the document; the file is then accepted and the player finds
    // out whether it can be decoded.
    if (type.empty()) return true;
    for (std::string_view known : {"video/webm", "video/mp4", "video/ogg", "video/x-matroska", "video/mp2t",
                                   "application/x-mpegurl", "application/vnd.apple.mpegurl"})
        if (type == known) return true;
    return false;
}

const XmlElement* firstLinear(const XmlElement* adBody) {
    const XmlElement* creatives = adBody->child("Creatives");
    if (!creatives) return nullptr;
    // Creatives without a Linear child are passed over, so the linear one need not come first. The
    // ad body itself must not be null.
    for (const XmlElement* creative : creatives->children("Creative"))
        if (const XmlElement* linear = creative->child("Linear")) return linear;
    return nullptr;
}

// What inline ads and wrappers share: impressions, error URLs and the linear tracking events.
void readCommon(const XmlElement* adBody, const XmlElement* linear, VastAd& result) {
    for (const XmlElement* impression : adBody->children("Impression"))
        if (auto url = webURL(impression); !url.empty()) result.impressions.push_back(std::move(url));
    for (const XmlElement* error : adBody->children("Error"))
        if (auto url = webURL(error); !url.empty()) result.errors.push_back(std::move(url));
    // Impressions and error URLs belong to the ad body and are already read. Tracking events hang
    // on the linear creative, which a wrapper may lack and refusedInline does not pass.
    if (!linear) return;
    if (const XmlElement* events = linear->child("TrackingEvents")) {
        for (const XmlElement* tracking : events->children("Tracking")) {
            auto url = webURL(tracking);
            auto event = tracking->attribute("event");
            if (!url.empty() && event && !event->empty()) result.tracking.emplace_back(std::string(*event), url);
        }
    }
}

// An inline ad the player cannot take: its own servers hear why through its error URLs.
Error refusedInline(const XmlElement* inLine, long code, std::string description, int vastCode) {
    // A throwaway ad that serves only to collect the error URLs with the same filtering as an
    // accepted one.
    VastAd readable;
    readCommon(inLine, nullptr, readable);
    Error error = adsError(code, std::move(description));
    // AdsLoader::onDocument looks for these two keys, so their names and value types must stay in
    // step with it.
    error.userInfo[kVastErrorCodeKey] = vastCode;
    error.userInfo[kVastErrorURLsKey] = readable.errors;
    return error;
}

Result<VastAd> readWrapper(const XmlElement* ad, const XmlElement* wrapper) {
    VastAd result;
    result.adId = std::string(ad->attribute("id").value_or(""));
    result.wrapperAdTagURI = webURL(wrapper->child("VASTAdTagURI"));
    // Without an address the chain ends here. This error carries no VAST code of its own, so the
    // loader falls back to kVastErrorNoAdsAfterWrapper.
    if (result.wrapperAdTagURI.empty())
        return adsError(kAdsErrorNoAd, "The ad server's wrapper names no http(s) address to follow");
    readCommon(wrapper, firstLinear(wrapper), result);
    return result;
}
}  // namespace

void VastAd::mergeWrapper(const VastAd& wrapper) {
    // The wrapper's URLs go in front and the ad's own stay behind them in their order. Title,
    // media file, duration and click address are left alone.
    impressions.insert(impressions.begin(), wrapper.impressions.begin(), wrapper.impressions.end());
    tracking.insert(tracking.begin(), wrapper.tracking.begin(), wrapper.tracking.end());
    errors.insert(errors.begin(), wrapper.errors.begin(), wrapper.errors.end());
}

std::string vastErrorURL(std::string url, int code) {
    const std::string value = std::to_string(code);
    // The macro may appear plain or percent-encoded. With code 403, "e=[ERRORCODE]" becomes
    // "e=403"; a URL without the macro comes back unchanged.
    for (std::string_view macro : {"[ERRORCODE]", "%5BERRORCODE%5D"}) replaceAll(url, macro, value);
    return url;
}

std::vector<std::string> VastAd::trackingURLs(std::string_view event) const {
    std::vector<std::string> urls;
    // Several URLs may share one event, and each match is returned in stored order, duplicates
    // included.
    for (const auto& [name, url] : tracking)
        if (name == event) urls.push_back(url);
    return urls;
}

bool isWebURL(std::string_view url) {
    std::string lower(url.substr(0, std::min<std::size_t>(url.size(), 8)));
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const std::size_t scheme = lower.starts_with("https://") ? 8 : lower.starts_with("http://") ? 7 : 0;
    return scheme && url.size() > scheme && url.find_first_of(" \t\r\n") == std::string_view::npos;
}

Result<VastAd> parseVast(std::string_view document) {
    auto parsed = xml::XmlDocument::parse(document);
    if (!parsed)
        return adsError(kAdsErrorMalformedDocument, "The ad document is not XML: " + parsed.error().description);
    const XmlElement* root = parsed->root();
    if (!root || root->name() != "VAST") return adsError(kAdsErrorMalformedDocument, "The ad document is not VAST");
    const XmlElement* ad = root->child("Ad");
    // Wrapper is looked for before InLine, so an ad that holds both is treated as a wrapper.
    if (const XmlElement* wrapper = ad ? ad->child("Wrapper") : nullptr) return readWrapper(ad, wrapper);
    const XmlElement* inLine = ad ? ad->child("InLine") : nullptr;
    if (!inLine) return adsError(kAdsErrorNoAd, "The ad server returned no ad");
    const XmlElement* linear = firstLinear(inLine);
    if (!linear) return refusedInline(inLine, kAdsErrorNoAd, "The ad has no linear creative", kVastErrorLinearity);

    VastAd result;
    result.adId = std::string(ad->attribute("id").value_or(""));
    if (const XmlElement* title = inLine->child("AdTitle")) result.title = trimmed(title->text());
    readCommon(inLine, linear, result);
    if (const XmlElement* duration = linear->child("Duration"))
        result.duration = readDuration(trimmed(duration->text()));
    if (const XmlElement* clicks = linear->child("VideoClicks"))
        result.clickThrough = webURL(clicks->child("ClickThrough"));
    if (const XmlElement* files = linear->child("MediaFiles")) {
        for (const XmlElement* file : files->children("MediaFile")) {
            auto url = webURL(file);
            // The first file in document order that passes both tests is taken; bitrate and size
            // are not compared.
            if (!url.empty() && playableType(file->attribute("type").value_or(""))) {
                result.mediaFileURL = std::move(url);
                break;
            }
        }
    }
    // Checked last, but the refusal reads the error URLs from the element again, so nothing
    // gathered in result is needed.
    if (result.mediaFileURL.empty())
        return refusedInline(inLine, kAdsErrorNoPlayableMedia, "The ad has no playable media file",
                             kVastErrorNoSupportedMedia);
    return result;
}

}  // namespace platform::media
