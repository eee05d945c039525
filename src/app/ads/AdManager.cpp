/*
 * Keeps a small stock of native ads moving from a fetching list to a ready list and out to the
 * caller. Topping up starts the fetches, a fetch result moves or drops the ad, and a failure
 * schedules another top-up. Both lists are touched only under the lock, which is re-entrant
 * because handing out an ad tops up while already holding it.
 */
#include "app/ads/AdManager.hpp"

#include <algorithm>
#include <cctype>

#include "platform/foundation/RunLoop.hpp"
#include "platform/ui/ViewController.hpp"

namespace app {

namespace {

std::string lowerCase(std::string text) {
    // Taking unsigned char matters: std::tolower is undefined for negative values, which a plain
    // char can hold for non-ASCII bytes.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

}  // namespace

std::shared_ptr<AdManager> AdManager::create(const std::string& stationName) {
    // A station named "Metro News" gives "metro news iOS Default Page".
    auto pool = std::shared_ptr<AdManager>(new AdManager(lowerCase(stationName) + " iOS Default Page"));
    // Topping up must wait until the shared pointer exists, since weak_from_this() is empty inside
    // the constructor and the ads would get no delegate.
    pool->ensureCapacity();
    return pool;
}

void AdManager::ensureCapacity() {
    std::lock_guard lock(mutex_);
    std::erase_if(adsReady_, [](const auto& ad) { return !ad->isReady() || ad->isExpired(); });
    // Fetches under way count too: with 2 ready and 1 fetching, held starts at 3 and two more
    // fetches begin.
    std::size_t held = adsReady_.size() + adsFetching_.size();
    for (; held < kPoolSize; ++held) {
        auto ad = platform::ads::NativeAd::create(adSpaceName_);
        ad->setDelegate(weak_from_this());
        adsFetching_.push_back(ad);
        ad->fetch();
    }
}

std::shared_ptr<platform::ads::NativeAd> AdManager::getAdIfAvailableForViewController(
    std::weak_ptr<platform::ui::ViewController> controller) {
    std::lock_guard lock(mutex_);
    // This runs before the take, so the slot freed below is refilled by a later top-up: from 5
    // ready ads, 4 remain.
    ensureCapacity();
    if (adsReady_.empty()) return nullptr;
    auto ad = adsReady_.front();
    adsReady_.erase(adsReady_.begin());
    ad->setDelegate({});
    ad->setPresentingViewController(std::move(controller));
    return ad;
}

std::size_t AdManager::adsReadyCount() const {
    std::lock_guard lock(mutex_);
    return adsReady_.size();
}

std::size_t AdManager::adsFetchingCount() const {
    std::lock_guard lock(mutex_);
    return adsFetching_.size();
}

void AdManager::nativeAdDidFetch(platform::ads::NativeAd& ad) {
    {
        std::lock_guard lock(mutex_);
        auto it = std::find_if(adsFetching_.begin(), adsFetching_.end(), [&](const auto& a) { return a.get() == &ad; });
        // An ad not in the fetching list is ignored, so a repeated report can't list it twice.
        if (it == adsFetching_.end()) return;
        adsReady_.push_back(*it);
        adsFetching_.erase(it);
    }
    // The delegate is called after the lock is released, so its code doesn't run while the lists
    // are held.
    if (auto delegate = delegate_.lock()) delegate->adIsAvailable(*this);
}

void AdManager::nativeAdDidFail(platform::ads::NativeAd& ad, const platform::Error&) {
    {
        std::lock_guard lock(mutex_);
        std::erase_if(adsFetching_, [&](const auto& a) { return a.get() == &ad; });
    }
    std::weak_ptr<AdManager> weak = weak_from_this();
    // The weak pointer keeps a waiting retry from prolonging the pool's life.
    platform::dispatchAfter(kRetryDelay, [weak] {
        if (auto self = weak.lock()) self->ensureCapacity();
    });
}

}  // namespace app
