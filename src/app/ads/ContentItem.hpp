#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/NativeAd.hpp"
#include "platform/foundation/Date.hpp"

namespace platform::ui {
class Image;
class View;
}  // namespace platform::ui

namespace app {

class ImageLoader;

/// A native ad handed out by the pool, with the texts of its assets and, once downloaded,
/// its picture. Main thread only.
class ContentItem : public std::enable_shared_from_this<ContentItem> {
public:
    /// Reads the ad's assets; the "secHqImage" picture of an ad that is not a video ad is
    /// downloaded through `loader` without blocking and lands in `images`.
    static std::shared_ptr<ContentItem> initWithAd(std::shared_ptr<platform::ads::NativeAd> ad, ImageLoader& loader);

    const std::shared_ptr<platform::ads::NativeAd>& ad() const { return ad_; }
    const std::string& type() const { return type_; }
    const std::string& source() const { return source_; }
    const std::string& headline() const { return headline_; }
    const std::string& caption() const { return caption_; }
    const std::string& callToAction() const { return callToAction_; }
    const std::vector<std::shared_ptr<platform::ui::Image>>& images() const { return images_; }
    const std::optional<platform::Date>& date() const { return date_; }
    const std::vector<std::string>& tags() const { return tags_; }
    const std::shared_ptr<platform::ui::View>& videoContainer() const { return videoContainer_; }
    bool isVideoAd() const { return isVideoAd_; }

    std::shared_ptr<platform::ui::Image> displayImage() const;
    bool isAd() const { return ad_ != nullptr; }

private:
    ContentItem() = default;

    std::shared_ptr<platform::ads::NativeAd> ad_;
    std::string type_ = "ad";
    std::string source_, headline_, caption_, callToAction_ = "More";
    std::vector<std::shared_ptr<platform::ui::Image>> images_;
    std::optional<platform::Date> date_;
    std::vector<std::string> tags_;
    std::shared_ptr<platform::ui::View> videoContainer_;
    bool isVideoAd_ = false;
};

using ContentItemPtr = std::shared_ptr<ContentItem>;

}  // namespace app
