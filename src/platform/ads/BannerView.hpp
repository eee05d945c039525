#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/ads/AdRequest.hpp"
#include "platform/ads/AdSize.hpp"
#include "platform/ads/BannerCreative.hpp"
#include "platform/foundation/Error.hpp"
#include "platform/ui/View.hpp"

namespace platform::ui {
class Image;
class TapGestureRecognizer;
class ViewController;
}  // namespace platform::ui

namespace platform::ads {

class BannerView;

/// Told how a banner's load ended. Both calls come on the main run loop, never inside
/// `loadRequest`, and only for the banner's latest request.
class BannerViewDelegate {
public:
    virtual ~BannerViewDelegate() = default;
    virtual void adViewDidReceiveAd(BannerView& bannerView) { (void)bannerView; }
    virtual void adViewDidFailToReceiveAd(BannerView& bannerView, const platform::Error& error) {
        (void)bannerView;
        (void)error;
    }
};

/// A banner slot: asks the ad server named by the information key "AdServerURL" for a
/// creative of its ad unit, draws the creative's picture (aspect-fit, centred) and opens the
/// creative's click-through address in the system browser when tapped. Main thread only;
/// make it with `std::make_shared` (replies find the view through a weak reference, so a
/// banner that goes away mid-load is simply not called back).
class BannerView : public platform::ui::View {
public:
    explicit BannerView(platform::ui::Rect frame = {});
    ~BannerView() override;

    AdSize adSize() const { return adSize_; }
    /// The size asked of the server; the view's frame keeps its own size.
    void setAdSize(AdSize size) { adSize_ = size; }
    const std::string& adUnitID() const { return adUnitID_; }
    void setAdUnitID(std::string unitID) { adUnitID_ = std::move(unitID); }
    std::weak_ptr<platform::ui::ViewController> rootViewController() const { return rootViewController_; }
    void setRootViewController(std::weak_ptr<platform::ui::ViewController> controller) {
        rootViewController_ = std::move(controller);
    }
    std::weak_ptr<BannerViewDelegate> delegate() const { return delegate_; }
    void setDelegate(std::weak_ptr<BannerViewDelegate> delegate) { delegate_ = std::move(delegate); }

    /// Starts loading a creative for the current ad unit. A newer request supersedes an
    /// older one still under way; the creative shown stays until a new one has arrived.
    void loadRequest(const AdRequest& request);
    bool isLoading() const { return loading_; }
    /// The creative shown, if one has arrived.
    const std::optional<BannerCreative>& creative() const { return creative_; }
    const std::shared_ptr<platform::ui::Image>& creativeImage() const { return creativeImage_; }

    /// Opens the creative's click-through address in the system browser; false when there
    /// is no creative or it has no http(s) click-through.
    bool openClickThrough();

    void drawRect(_cairo* cr, platform::ui::Rect rect) override;

private:
    void fetchImage(std::uint64_t generation, BannerCreative creative);
    /// The load's two ends: the creative shown, or the delegate told why there is none.
    void finish(BannerCreative creative, std::shared_ptr<platform::ui::Image> image);
    void fail(const platform::Error& error);
    void failSoon(std::uint64_t generation, platform::Error error);
    void cancelTransfer();
    std::weak_ptr<BannerView> weakSelf();

    AdSize adSize_ = kAdSizeBanner;
    std::string adUnitID_;
    std::weak_ptr<platform::ui::ViewController> rootViewController_;
    std::weak_ptr<BannerViewDelegate> delegate_;
    std::optional<BannerCreative> creative_;
    std::shared_ptr<platform::ui::Image> creativeImage_;
    std::shared_ptr<platform::ui::TapGestureRecognizer> tapRecognizer_;
    std::uint64_t generation_ = 0;
    std::uint64_t transfer_ = 0;
    bool loading_ = false;
};

}  // namespace platform::ads
