/*
 * Fetches a list of ads as JSON, keeps one entry of it, and reports impressions and taps for the
 * view that shows it. fetch gets the address from NativeAdsService, loadReply validates the reply
 * and fills the fields, and finish sets the final state and calls the delegate. setTrackingView
 * then links the ad to a view, whose taps go to click. Callbacks hold the ad weakly, so an ad
 * released during a fetch just ends without a delegate call.
 */
#include "platform/ads/NativeAd.hpp"

#include "platform/ads/BannerCreative.hpp"
#include "platform/ads/NativeAdsService.hpp"
#include "platform/foundation/Json.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/net/HttpClient.hpp"
#include "platform/net/UrlCache.hpp"
#include "platform/ui/GestureRecognizer.hpp"
#include "platform/ui/SystemIntents.hpp"
#include "platform/ui/View.hpp"

namespace platform::ads {

namespace {

constexpr std::size_t kMaxReplyBytes = 1u << 20;
// Seconds, used when the reply gives no numeric ttl or one that is not above zero.
constexpr double kDefaultTimeToLive = 3600;
constexpr std::size_t kMaxAssets = 64;

}  // namespace

// The constructor is private, so std::make_shared cannot reach it. Shared ownership is required
// because weak_from_this would otherwise yield an empty pointer and the callbacks would do
// nothing.
std::shared_ptr<NativeAd> NativeAd::create(std::string adSpaceName) {
    return std::shared_ptr<NativeAd>(new NativeAd(std::move(adSpaceName)));
}

NativeAd::NativeAd(std::string adSpaceName) : adSpaceName_(std::move(adSpaceName)) {}

// The view may outlive the ad, so the recognizer is taken off it here.
NativeAd::~NativeAd() {
    removeTrackingView();
}

// An ad that is not ready never counts as expired. One loaded at 100 s with a ttl of 3600 expires
// at exactly 3700 s.
bool NativeAd::isExpired() const {
    return ready_ && platform::RunLoop::main().now() >= expiresAt_;
}

// When names repeat, the first asset in reply order wins.
std::optional<std::string> NativeAd::assetValue(std::string_view name) const {
    for (const auto& asset : assets_)
        if (asset.name == name) return asset.value;
    return std::nullopt;
}

// A call during a running fetch is ignored. ready_ drops at once, but the old assets and click
// address stay until loadReply accepts a new entry.
void NativeAd::fetch() {
    if (fetching_) return;
    fetching_ = true;
    ready_ = false;
    auto& service = NativeAdsService::shared();
    auto url = service.adRequestURL(adSpaceName_);
    std::weak_ptr<NativeAd> weak = weak_from_this();
    if (!url) {
        // Posted rather than called directly, so the delegate hears the failure only after fetch
        // has returned; fetching_ stays true until then.
        platform::dispatchMain([weak] {
            if (auto self = weak.lock())
                self->finish(makeError(kErrorNoServer, "The native-ads service is not started or has no ad server."));
        });
        return;
    }
    service.record().append("fetch", {{"space", adSpaceName_}});
    platform::net::Request request;
    request.url = *url;
    std::string documentURL = *url;
    request.maxBodyBytes = kMaxReplyBytes;
    request.timeoutSeconds = 30;
    request.setHeader("Accept", "application/json");
    if (!service.key().empty()) request.setHeader(NativeAdsService::kKeyHeader, service.key());
    platform::net::HttpClient::shared().send(std::move(request), [weak, documentURL](platform::net::Reply reply) {
        auto self = weak.lock();
        if (!self) return;
        if (!reply) {
            self->finish(makeError(kErrorNetwork, "The ad server could not be reached."));
            return;
        }
        const auto& response = reply.value();
        if (response.status == 404) {
            self->finish(makeError(kErrorNoFill, "The ad server has no ad for this space."));
        } else if (response.status < 200 || response.status >= 300) {
            self->finish(makeError(kErrorNetwork, "The ad server answered with an error."));
        } else {
            // The pick is taken only for a 2xx reply, so a failed request does not use up a place
            // in the rotation.
            auto loaded = self->loadReply(response.body, response.url.empty() ? documentURL : response.url,
                                          NativeAdsService::shared().takePick());
            // A reply that does not parse must not be answered again from the URL cache.
            if (!loaded) platform::net::HttpClient::shared().urlCache()->removeCachedResponse(documentURL);
            self->finish(std::move(loaded));
        }
    });
}

// Every check that can fail comes before the first member is assigned, so a rejected reply leaves
// the previous ad's fields untouched.
platform::Result<void> NativeAd::loadReply(std::string_view body, std::string_view documentURL, std::uint64_t pick) {
    auto fail = [](const char* why) { return makeError(kErrorBadResponse, why); };
    auto document = platform::json::parse(body);
    if (!document) return fail("The ad reply is not JSON.");
    const auto& ads = platform::json::at(*document, "ads");
    if (!ads.is_array()) return fail("The ad reply holds no list of ads.");
    if (ads.empty()) return makeError(kErrorNoFill, "The ad server has no ad for this space.");
    // The counter keeps growing across fetches and wraps over the list: pick 5 with 3 ads takes
    // index 2. The empty list is ruled out above, as the modulo would divide by zero.
    const auto& entry = ads[pick % ads.size()];
    const auto& assets = platform::json::at(entry, "assets");
    if (!entry.is_object() || !assets.is_array()) return fail("The ad has no assets.");
    std::vector<NativeAdAsset> parsed;
    for (const auto& asset : assets) {
        // The cap counts accepted assets; entries skipped for lacking a name or value do not use
        // it up.
        if (parsed.size() >= kMaxAssets) break;
        auto name = platform::json::string(platform::json::at(asset, "name"));
        auto value = platform::json::string(platform::json::at(asset, "value"));
        if (!name || !value) continue;
        // rfind with position 0 is a prefix test. A "secImage" value of "img/a.png" is resolved
        // against the document's address, while one that is already a web address is kept.
        if (name->rfind("sec", 0) == 0 && !isWebURL(*value)) *value = resolveURL(documentURL, *value);
        parsed.push_back(NativeAdAsset{*name, *value});
    }
    if (parsed.empty()) return fail("The ad has no assets.");
    assets_ = std::move(parsed);
    adID_ = platform::json::stringOr(entry, "id");
    auto click = platform::json::stringOr(entry, "click");
    // Any other kind of address becomes empty, which click treats as having no click-through.
    clickURL_ = isWebURL(click) ? click : std::string();
    videoAd_ = platform::json::boolean(platform::json::at(entry, "video")).value_or(false);
    double ttl = platform::json::number(platform::json::at(entry, "ttl")).value_or(kDefaultTimeToLive);
    // Written as a negated comparison so that NaN falls back to the default along with zero and
    // negative values.
    if (!(ttl > 0)) ttl = kDefaultTimeToLive;
    expiresAt_ = platform::RunLoop::main().now() + platform::seconds(ttl);
    ready_ = true;
    return {};
}

// Both flags are settled before the delegate is called, so it can start another fetch from inside
// the callback without being turned away.
void NativeAd::finish(platform::Result<void> fetched) {
    fetching_ = false;
    ready_ = fetched.ok();
    auto delegate = delegate_.lock();
    if (!delegate) return;
    if (fetched)
        delegate->nativeAdDidFetch(*this);
    else
        delegate->nativeAdDidFail(*this, fetched.error());
}

// Passing null only detaches the current view.
void NativeAd::setTrackingView(const std::shared_ptr<platform::ui::View>& view) {
    removeTrackingView();
    if (!view) return;
    trackingView_ = view;
    // The ad owns the recognizer and the recognizer owns this handler, so a strong pointer here
    // would form a cycle and the ad would never be freed.
    std::weak_ptr<NativeAd> weak = weak_from_this();
    tap_ = std::make_shared<platform::ui::TapGestureRecognizer>([weak](platform::ui::GestureRecognizer&) {
        if (auto self = weak.lock()) self->click();
    });
    view->addGestureRecognizer(tap_);
    // Tracking an ad that is not ready records nothing, and the flag keeps a move to another view
    // from counting a second time.
    if (ready_ && !impressionRecorded_) {
        impressionRecorded_ = true;
        NativeAdsService::shared().record().append("impression", {{"id", adID_}, {"space", adSpaceName_}});
    }
}

// The recognizer is removed only if the view still exists; the members are reset either way, so
// repeated calls are harmless.
void NativeAd::removeTrackingView() {
    if (auto view = trackingView_.lock(); view && tap_) view->removeGestureRecognizer(tap_.get());
    trackingView_.reset();
    tap_.reset();
}

bool NativeAd::click() {
    if (clickURL_.empty()) return false;
    // Recorded before the browser is asked, so the click is logged even when openURL returns
    // false.
    NativeAdsService::shared().record().append("click", {{"id", adID_}, {"space", adSpaceName_}});
    return platform::ui::SystemIntents::shared().openURL(clickURL_);
}

}  // namespace platform::ads
