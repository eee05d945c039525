/*
 * Measures an image's memory once, at construction, and prints the figure beside the size in
 * points.
 */
#include "engine/foundation/images/KZJImageInfo.hpp"

#include <cairo.h>

#include <cstdio>

namespace engine {

KZJImageInfo::KZJImageInfo(std::shared_ptr<platform::ui::Image> image) : image_(std::move(image)) {
    // Without an image `bytesUsed_` keeps its 0, and `description` falls back to a default size.
    if (!image_) return;
    const double rowBytes = cairo_image_surface_get_stride(image_->surface());
    bytesUsed_ = static_cast<std::uint32_t>(rowBytes * image_->size().height);
}

std::string KZJImageInfo::description() const {
    const auto size = image_ ? image_->size() : platform::ui::Size{};
    char text[160];
    // For example, 1572864 bytes print as 1536.00KB and 1.50MB.
    std::snprintf(text, sizeof text, "(%.0fx%.0f) %u bytes (%.2fKB) (%.2fMB)", size.width, size.height, bytesUsed_,
                  bytesUsed_ / 1024.0, bytesUsed_ / 1048576.0);
    return text;
}

}  // namespace engine
