#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/Image.hpp"

namespace engine {

/// What one image costs in memory: its row bytes times its height in points.
class KZJImageInfo {
public:
    explicit KZJImageInfo(std::shared_ptr<platform::ui::Image> image);

    const std::shared_ptr<platform::ui::Image>& image() const { return image_; }
    std::uint32_t bytesUsed() const { return bytesUsed_; }
    /// "(WxH) N bytes (K.KKKB) (M.MMMB)", the size in points.
    std::string description() const;

private:
    std::shared_ptr<platform::ui::Image> image_;
    std::uint32_t bytesUsed_ = 0;
};

}  // namespace engine
