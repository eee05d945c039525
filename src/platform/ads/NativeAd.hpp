#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Clock.hpp"
#include "platform/foundation/Result.hpp"

namespace platform::ui {
class GestureRecognizer;
class View;
class ViewController;
}  // namespace platform::ui

namespace platform::ads {

class NativeAd;

/// Told how a native ad's fetch ended, on the main run loop, never inside `fetch`.
class NativeAdDelegate {
public:
    virtual ~NativeAdDelegate() = default;
    virtual void nativeAdDidFetch(NativeAd& ad) { (void)ad; }
    virtual void nativeAdDidFail(NativeAd& ad, const platform::Error& error) {
        (void)ad;
        (void)error;
    }
};

/// One named piece of a native ad ("headline", "summary", "secImage", "secBrandingLogo" ...).
struct NativeAdAsset {
    std::string name;
    std::string value;
};

/// A native ad of an ad space, fetched from the native-ads service's ad server. Once
/// fetched it carries its assets, a click-through and a time to live; the view it is
/// tracked through records one impression and opens the click-through on a tap. Main
/// thread only; make it with `create`.
class NativeAd : public std::enable_shared_from_this<NativeAd> {
public:
    static std::shared_ptr<NativeAd> create(std::string adSpaceName);
    ~NativeAd();

    const std::string& adSpaceName() const { return adSpaceName_; }
    std::weak_ptr<NativeAdDelegate> delegate() const { return delegate_; }
    void setDelegate(std::weak_ptr<NativeAdDelegate> delegate) { delegate_ = std::move(delegate); }

    /// Asks the ad server for an ad; the delegate hears the result.
    void fetch();
    bool isFetching() const { return fetching_; }
    bool isReady() const { return ready_; }
    /// Whether the ad's time to live has run out (on the run loop's clock).
    bool isExpired() const;
    bool isVideoAd() const { return videoAd_; }
    const std::string& adID() const { return adID_; }
    const std::vector<NativeAdAsset>& assets() const { return assets_; }
    std::optional<std::string> assetValue(std::string_view name) const;
    const std::string& clickURL() const { return clickURL_; }

    std::weak_ptr<platform::ui::ViewController> presentingViewController() const { return presenting_; }
    void setPresentingViewController(std::weak_ptr<platform::ui::ViewController> controller) {
        presenting_ = std::move(controller);
    }
    /// Watches `view`: the first tracking of a ready ad records an impression; a tap on the
    /// view opens the click-through. The previous tracking view is released first.
    void setTrackingView(const std::shared_ptr<platform::ui::View>& view);
    void removeTrackingView();
    std::shared_ptr<platform::ui::View> trackingView() const { return trackingView_.lock(); }
    bool impressionRecorded() const { return impressionRecorded_; }
    /// Records the click and opens the click-through in the system browser; false when the
    /// ad has no web click-through.
    bool click();

    /// Reads an ad-server reply fetched from `documentURL` and takes the entry at `pick`
    /// (modulo the number of ads). Relative picture addresses ("sec..." assets) resolve
    /// against the document's address. An error for a document that holds no usable ad.
    platform::Result<void> loadReply(std::string_view body, std::string_view documentURL, std::uint64_t pick);

private:
    explicit NativeAd(std::string adSpaceName);
    void finish(platform::Result<void> fetched);

    std::string adSpaceName_;
    std::weak_ptr<NativeAdDelegate> delegate_;
    std::weak_ptr<platform::ui::ViewController> presenting_;
    std::weak_ptr<platform::ui::View> trackingView_;
    std::shared_ptr<platform::ui::GestureRecognizer> tap_;
    std::string adID_;
    std::vector<NativeAdAsset> assets_;
    std::string clickURL_;
    bool videoAd_ = false;
    bool fetching_ = false;
    bool ready_ = false;
    bool impressionRecorded_ = false;
    platform::Duration expiresAt_{};
};

}  // namespace platform::ads
