#include "engine/mapview/KZJTileImageClipping.hpp"

#include <cairo.h>

#include "engine/connectivity/KZJCache.hpp"
#include "engine/connectivity/TileLoader.hpp"
#include "engine/foundation/layers/KZJLayer.hpp"
#include "engine/foundation/util/KZJUtil.hpp"
#include "engine/mapview/KZJTilesDataSource.hpp"
#include "engine/mapview/TilePng.hpp"
#include "platform/ui/Image.hpp"

namespace engine {

KZJTileImageClipping::KZJTileImageClipping(std::shared_ptr<KZJTilesDataSource> dataSource)
    : dataSource_(std::move(dataSource)) {}

std::shared_ptr<platform::ui::Image> KZJTileImageClipping::newPartOfImage(const platform::ui::Image& image,
                                                                          unsigned shiftX, unsigned shiftY,
                                                                          unsigned divider) {
    if (divider == 0) return nullptr;
    const platform::ui::Size size = image.size();
    const double w = size.width / divider, h = size.height / divider;
    return image.cropped({w * shiftX, h * shiftY, w, h});
}

std::shared_ptr<platform::ui::Image> KZJTileImageClipping::clip(const platform::ui::Image& image,
                                                                const KZJTilePosition& source,
                                                                const KZJTilePosition& target) {
    if (target.Z <= source.Z || target.Z - source.Z > 31) return nullptr;
    const std::uint32_t n = KZJUtil::pow2(static_cast<unsigned>(target.Z - source.Z));
    const std::uint32_t column = static_cast<std::uint32_t>(target.X) % n;
    const std::uint32_t row = n - (static_cast<std::uint32_t>(target.Y) % n) - 1;  // bitmap rows from the top
    // The part drawn straight from the parent, at the parent's pixels: redrawing at the
    // screen's scale would make four times the pixels of a tile that carries no more detail
    // than its parent's quarter. One surface rather than a copy of the part and then its
    // enlargement, as a tile's pixels are a quarter of a megabyte (docs/arch/map.md). The edge
    // pixels blend in the parent's pixels beyond the part, so neighbouring tiles meet as the
    // parent's pixels do.
    const double partWidth = image.pixelWidth() / static_cast<double>(n);
    const double partHeight = image.pixelHeight() / static_cast<double>(n);
    return platform::ui::Image::draw(image.size(), image.scale(), [&](cairo_t* cr) {
        cairo_scale(cr, n / image.scale(), n / image.scale());
        cairo_set_source_surface(cr, image.surface(), -partWidth * column, -partHeight * row);
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
        cairo_paint(cr);
    });
}

namespace {

platform::Error noImageForClipping() {
    return platform::Error{kTileClippingErrorDomain, kTileClippingNoSourceImage,
                           "Tile dataSource warning! No image for clipping!"};
}

}  // namespace

platform::Result<void> KZJTileImageClipping::clipImageForLayer(const KZJLayer& sublayer, const std::string& version,
                                                               const KZJTilePosition& source,
                                                               const KZJTilePosition& target) {
    return cutIntoCache(dataSource_->cache(), sublayer.cacheName(), version, source, target);
}

platform::Result<void> KZJTileImageClipping::cutIntoCache(KZJCache& cache, const std::string& folder,
                                                          const std::string& version, const KZJTilePosition& source,
                                                          const KZJTilePosition& target) {
    auto bytes = cache.tileWithName(folder, source, version);
    auto image = bytes ? platform::ui::Image::fromData(*bytes).valueOr(nullptr) : nullptr;
    if (!image) return noImageForClipping();
    auto scaled = clip(*image, source, target);
    if (!scaled) return {};
    const std::string png = encodeTilePng(*scaled);
    if (png.empty() || !cache.setTileWithName(folder, target, version, png)) {
        return platform::Error{kTileLoaderErrorDomain, kTileErrorNotKept, "The over-zoomed tile could not be kept."};
    }
    return {};
}

platform::Result<std::shared_ptr<platform::ui::Image>> KZJTileImageClipping::clippedImageFromSrcTilePos(
    const KZJTilePosition& source, const KZJTilePosition& target) {
    auto image = dataSource_->imageForTileWithPosition(source);
    if (!image) return noImageForClipping();
    return clip(*image, source, target);
}

}  // namespace engine
