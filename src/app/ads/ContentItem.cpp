/*
 * Turns a native ad into a record the screens can show: texts are copied from its assets at once,
 * while the picture arrives later through the loader's callback.
 */
#include "app/ads/ContentItem.hpp"

#include "app/images/ImageLoader.hpp"
#include "platform/ui/Image.hpp"

namespace app {

std::shared_ptr<ContentItem> ContentItem::initWithAd(std::shared_ptr<platform::ads::NativeAd> ad, ImageLoader& loader) {
    auto item = std::shared_ptr<ContentItem>(new ContentItem());
    item->ad_ = std::move(ad);
    // Without an ad the item keeps its defaults, such as "More" for the call to action, and isAd()
    // is false.
    if (!item->ad_) return item;
    // Must be set before the loop, where it decides whether the picture is downloaded.
    item->isVideoAd_ = item->ad_->isVideoAd();
    for (const auto& asset : item->ad_->assets()) {
        if (asset.name == "source") {
            item->source_ = asset.value;
        } else if (asset.name == "headline") {
            item->headline_ = asset.value;
        } else if (asset.name == "summary") {
            item->caption_ = asset.value;
        } else if (asset.name == "callToAction") {
            item->callToAction_ = asset.value;
        } else if (asset.name == "secHqImage" && !item->isVideoAd_) {
            // The weak pointer lets the item go while its download is pending; a null image leaves
            // images_ as it was.
            std::weak_ptr<ContentItem> weak = item;
            loader.loadImage(asset.value, [weak](std::shared_ptr<platform::ui::Image> image) {
                auto self = weak.lock();
                if (self && image) self->images_ = {image};
            });
        }
    }
    return item;
}

// Null until a picture has arrived.
std::shared_ptr<platform::ui::Image> ContentItem::displayImage() const {
    return images_.empty() ? nullptr : images_.front();
}

}  // namespace app
