#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/ads/AdManagerDelegate.hpp"
#include "platform/ads/NativeAd.hpp"

namespace platform::ui {
class ViewController;
}

namespace app {

/// The native-ad pool: keeps up to five ads fetching or ready, so the feed can take ready
/// ads at once. It is the ad delegate of the ads it fetches and hands the oldest ready ad
/// out. Fetch results come on the main run loop; the lists are guarded by one re-entrant
/// lock. The app's context holds the pool of its station (`AppContext::adManager`).
class AdManager : public platform::ads::NativeAdDelegate, public std::enable_shared_from_this<AdManager> {
public:
    static constexpr std::size_t kPoolSize = 5;
    static constexpr double kRetryDelay = 4.0;

    /// A pool for "<station name in lower case> iOS Default Page", already topping up.
    static std::shared_ptr<AdManager> create(const std::string& stationName);

    const std::string& adSpaceName() const { return adSpaceName_; }
    std::weak_ptr<AdManagerDelegate> delegate() const { return delegate_; }
    void setDelegate(std::weak_ptr<AdManagerDelegate> delegate) { delegate_ = std::move(delegate); }

    /// Drops ready ads that expired or are no longer ready, then starts fetches up to the
    /// pool size.
    void ensureCapacity();
    /// Tops up, then hands out the oldest ready ad (no longer the pool's) with `controller`
    /// as its presenting screen; none when no ad is ready.
    std::shared_ptr<platform::ads::NativeAd> getAdIfAvailableForViewController(
        std::weak_ptr<platform::ui::ViewController> controller);

    std::size_t adsReadyCount() const;
    std::size_t adsFetchingCount() const;

    void nativeAdDidFetch(platform::ads::NativeAd& ad) override;
    void nativeAdDidFail(platform::ads::NativeAd& ad, const platform::Error& error) override;

private:
    explicit AdManager(std::string adSpaceName) : adSpaceName_(std::move(adSpaceName)) {}

    std::string adSpaceName_;
    mutable std::recursive_mutex mutex_;
    std::vector<std::shared_ptr<platform::ads::NativeAd>> adsFetching_;
    std::vector<std::shared_ptr<platform::ads::NativeAd>> adsReady_;
    std::weak_ptr<AdManagerDelegate> delegate_;
};

}  // namespace app
