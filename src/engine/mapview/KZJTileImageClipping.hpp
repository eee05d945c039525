#pragma once

#include <memory>
#include <string>

#include "engine/foundation/geometry/KZJTilePosition.hpp"
#include "platform/foundation/Result.hpp"

namespace platform::ui {
class Image;
}

namespace engine {

class KZJCache;
class KZJLayer;
class KZJTilesDataSource;

/// Error domain of a clipping whose source tile is not cached; the text is the warning to log.
inline constexpr const char* kTileClippingErrorDomain = "TileClipping";
inline constexpr long kTileClippingNoSourceImage = 1;

/// Cuts a deeper tile out of a cached tile of a lower zoom level (over-zoom). Made for one
/// clipping pass.
class KZJTileImageClipping {
public:
    explicit KZJTileImageClipping(std::shared_ptr<KZJTilesDataSource> dataSource);

    /// Cuts `target` out of the sublayer's cached `source` tile, scales it to the source's
    /// size and stores it in the cache under the sublayer's folder and `version`; an error
    /// when that tile is not cached.
    platform::Result<void> clipImageForLayer(const KZJLayer& sublayer, const std::string& version,
                                             const KZJTilePosition& source, const KZJTilePosition& target);
    /// Cuts `target` out of the cached `source` tile of the layer folder `folder`, scales it to
    /// the source's size and keeps it in the same folder under `version`; an error when the
    /// source is not cached or the cut tile could not be kept. Any thread.
    static platform::Result<void> cutIntoCache(KZJCache& cache, const std::string& folder, const std::string& version,
                                               const KZJTilePosition& source, const KZJTilePosition& target);
    /// `target` cut out of the layer's composite `source` tile and scaled to the source's
    /// size, without storing it; null when `target` is not below `source`, an error when that
    /// tile is not cached.
    platform::Result<std::shared_ptr<platform::ui::Image>> clippedImageFromSrcTilePos(const KZJTilePosition& source,
                                                                                      const KZJTilePosition& target);
    /// The part (shiftX, shiftY) of an image cut into divider x divider parts, rows from the top.
    static std::shared_ptr<platform::ui::Image> newPartOfImage(const platform::ui::Image& image, unsigned shiftX,
                                                               unsigned shiftY, unsigned divider);

private:
    /// The part of `image` that `target` covers, at `image`'s size; null when `target` is not
    /// below `source`.
    static std::shared_ptr<platform::ui::Image> clip(const platform::ui::Image& image, const KZJTilePosition& source,
                                                     const KZJTilePosition& target);

    std::shared_ptr<KZJTilesDataSource> dataSource_;
};

}  // namespace engine
