/*
 * Loads a banner in two HTTP steps and draws the result: loadRequest fetches a small JSON
 * document, parseCreative turns it into addresses, fetchImage downloads and decodes the picture,
 * and finish or fail closes the load and tells the delegate. generation_ ties these asynchronous
 * steps together, since a callback carrying an older number returns without touching the view.
 * transfer_ holds the id of the request in flight so that a newer load or the destructor can
 * cancel it. Drawing and taps read creative_ and creativeImage_, which finish alone replaces, so a
 * failed load leaves the earlier banner in place.
 */
#include "platform/ads/BannerView.hpp"

#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/net/HttpClient.hpp"
#include "platform/ui/GestureRecognizer.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/SystemIntents.hpp"

namespace platform::ads {
namespace {

// A creative document is a few hundred bytes; a banner picture a few hundred kilobytes.
constexpr std::size_t kMaxDocumentBytes = 64 * 1024;
constexpr std::size_t kMaxImageBytes = 4 * 1024 * 1024;
// Set on each request separately, so the document and the picture each get their own 15 seconds.
constexpr double kTimeoutSeconds = 15;

// Bypassing the local cache makes every load ask the server again instead of replaying an earlier
// answer.
platform::net::Request makeRequest(std::string url, std::size_t maxBytes) {
    platform::net::Request request;
    request.url = std::move(url);
    request.timeoutSeconds = kTimeoutSeconds;
    request.maxBodyBytes = maxBytes;
    request.cachePolicy = platform::net::CachePolicy::ReloadIgnoringLocalCacheData;
    return request;
}

std::string statusText(const platform::net::Reply& reply) {
    if (!reply) return reply.error().description;
    return "HTTP status " + std::to_string(reply->status);
}

}  // namespace

BannerView::BannerView(platform::ui::Rect frame) : View(frame) {
    // weakSelf cannot be used here: no shared_ptr owns the view until its constructor has
    // returned, so the handler captures this.
    tapRecognizer_ = std::make_shared<platform::ui::TapGestureRecognizer>(
        [this](platform::ui::GestureRecognizer&) { openClickThrough(); });
    // The hosting screen may watch taps on the banner with a recognizer of its own; both see them.
    tapRecognizer_->shouldRecognizeSimultaneously = [](auto&, auto&) { return true; };
    tapRecognizer_->setCancelsTouchesInView(false);
    addGestureRecognizer(tapRecognizer_);
}

BannerView::~BannerView() {
    cancelTransfer();
}

// shared_from_this throws std::bad_weak_ptr when no shared_ptr owns the view, so loading a banner
// built on the stack fails here.
std::weak_ptr<BannerView> BannerView::weakSelf() {
    return std::static_pointer_cast<BannerView>(shared_from_this());
}

// An id of 0 means that nothing is in flight; callbacks reset it first, so a finished transfer is
// not cancelled later.
void BannerView::cancelTransfer() {
    if (transfer_ != 0) platform::net::HttpClient::shared().cancel(transfer_);
    transfer_ = 0;
}

void BannerView::loadRequest(const AdRequest& request) {
    cancelTransfer();
    // Cancelling alone is not relied on. If load 1 is followed by load 2, generation_ is 2 and a
    // late callback holding 1 is dropped.
    const auto generation = ++generation_;
    loading_ = true;
    if (adUnitID_.empty()) {
        failSoon(generation, makeError(kErrorInvalidRequest, "The banner has no ad unit."));
        return;
    }
    auto server = platform::Bundle::main().infoString(kAdServerInfoKey);
    auto url = creativeRequestURL(server, adUnitID_, adSize_, request);
    if (!url) {
        failSoon(generation, makeError(kErrorNoServer, "No ad server address is configured."));
        return;
    }
    // Copied before the address is moved into the request, because the callback may need it as the
    // base for a relative picture address.
    auto documentURL = *url;
    auto request_ = makeRequest(std::move(*url), kMaxDocumentBytes);
    request_.setHeader("Accept", "application/json");
    transfer_ = platform::net::HttpClient::shared().send(
        std::move(request_), [weak = weakSelf(), generation, documentURL](platform::net::Reply reply) {
            auto self = weak.lock();
            if (!self || generation != self->generation_) return;
            self->transfer_ = 0;
            // 404 has to be tested before the general check, which would otherwise report an empty
            // inventory as a network error.
            if (reply && reply->status == 404) {
                self->fail(makeError(kErrorNoFill, "No ad for this unit."));
                return;
            }
            if (!reply || !reply->isSuccess()) {
                self->fail(makeError(kErrorNetwork, statusText(reply)));
                return;
            }
            const auto& response = reply.value();
            auto creative = parseCreative(response.body, response.url.empty() ? documentURL : response.url);
            if (!creative) {
                self->fail(creative.error());
                return;
            }
            self->fetchImage(generation, std::move(*creative));
        });
}

void BannerView::fetchImage(std::uint64_t generation, BannerCreative creative) {
    auto request = makeRequest(creative.imageURL, kMaxImageBytes);
    transfer_ = platform::net::HttpClient::shared().send(
        std::move(request), [weak = weakSelf(), generation, creative](platform::net::Reply reply) {
            auto self = weak.lock();
            if (!self || generation != self->generation_) return;
            self->transfer_ = 0;
            if (!reply || !reply->isSuccess()) {
                self->fail(makeError(kErrorBadImage, "The ad picture could not be fetched: " + statusText(reply)));
                return;
            }
            const double scale = platform::ui::Screen::main().scale();
            // The decode target is in device pixels: a 320 by 50 view on a screen of scale 2 asks
            // for 640 by 100.
            const platform::ui::Size shown{self->bounds().width() * scale, self->bounds().height() * scale};
            // A decoding error becomes a null image, so the single test below covers both.
            auto image = platform::ui::Image::fromDataForDisplay(reply->body, shown).valueOr(nullptr);
            if (!image) {
                self->fail(makeError(kErrorBadImage, "The ad picture could not be decoded."));
                return;
            }
            self->finish(creative, std::move(image));
        });
}

// Posts the failure to the main run loop so the delegate is not called from inside loadRequest; a
// load started in the meantime changes generation_ and silences it.
void BannerView::failSoon(std::uint64_t generation, platform::Error error) {
    platform::dispatchMain([weak = weakSelf(), generation, error = std::move(error)] {
        if (auto self = weak.lock(); self && generation == self->generation_) {
            self->fail(error);
        }
    });
}

// loading_ is cleared before the delegate runs, because a delegate that calls loadRequest sets it
// to true again and that value must survive.
void BannerView::fail(const platform::Error& error) {
    loading_ = false;
    // The delegate may release or reload this banner; keep it alive for the call.
    auto keepAlive = shared_from_this();
    if (auto delegate = delegate_.lock()) delegate->adViewDidFailToReceiveAd(*this, error);
}

void BannerView::finish(BannerCreative creative, std::shared_ptr<platform::ui::Image> image) {
    loading_ = false;
    auto keepAlive = shared_from_this();
    auto delegate = delegate_.lock();
    // Address and picture are replaced together before the delegate call, so a tap leads where the
    // visible picture belongs and the delegate reads the new creative.
    creative_ = std::move(creative);
    creativeImage_ = std::move(image);
    setNeedsDisplay();
    if (delegate) delegate->adViewDidReceiveAd(*this);
}

bool BannerView::openClickThrough() {
    if (!creative_ || creative_->clickURL.empty()) return false;
    return platform::ui::SystemIntents::shared().openURL(creative_->clickURL);
}

void BannerView::drawRect(_cairo* cr, platform::ui::Rect rect) {
    (void)rect;
    if (!creativeImage_) return;
    // With aspect-fit, a 640 by 100 picture in a 320 by 60 view is scaled by 0.5 to 320 by 50,
    // leaving 5 units free above and below.
    auto placed =
        platform::ui::contentRect(platform::ui::ContentMode::ScaleAspectFit, creativeImage_->size(), bounds());
    creativeImage_->drawInRect(cr, placed);
}

}  // namespace platform::ads
