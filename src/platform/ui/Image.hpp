#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Result.hpp"
#include "platform/ui/Color.hpp"
#include "platform/ui/Geometry.hpp"

struct _cairo;
struct _cairo_surface;

namespace platform::ui {

enum class ImageRenderingMode { Automatic, AlwaysOriginal, AlwaysTemplate };
enum class TintMode {
    Template,  ///< the colour through the image's alpha; the image's own colours are dropped
    SourceIn,  ///< the colour laid over the image where it is opaque, keeping its alpha
};

/// An immutable bitmap in cairo's ARGB32 premultiplied layout, with a scale: its size in
/// points is its pixel size divided by the scale. Safe to share between threads once made;
/// decoding may run on any thread.
class Image {
public:
    /// Largest accepted decoded side and pixel count: bigger documents are refused before
    /// any pixel memory is allocated.
    static constexpr int kMaxSide = 16384;
    static constexpr long long kMaxPixels = 64LL * 1024 * 1024;

    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    /// A resource image by name ("icon", "icon.png"), from the bundle's resource folder or
    /// its "images" folder; the "@2x" variant is preferred on screens of scale 2 or more.
    /// Cached by name, by the device. Nothing when missing or undecodable.
    static std::shared_ptr<Image> named(const std::string& name);
    static void clearNamedCache();
    /// Decodes a PNG or JPEG document. Truncated or malformed documents, and ones too big,
    /// give an error saying which.
    static platform::Result<std::shared_ptr<Image>> fromData(std::string_view bytes, double scale = 1);
    /// Most pixels a picture decoded for showing may take, after any scaling while decoding.
    static constexpr long long kMaxShownPixels = 4096LL * 4096;
    /// Decodes a downloaded picture no larger than needed to cover `shownPixels` (device
    /// pixels; empty: the screen): a JPEG is scaled down in eighths while it is decoded, and a
    /// picture still larger than needed is resampled down. The image keeps the picture's size
    /// in points (a reduced picture has a scale below 1), so layouts that read it do not change. Pictures
    /// that would take more than `kMaxShownPixels` are refused, as are progressive JPEGs
    /// whose full-size coefficients (which the decoder keeps however small it decodes) would
    /// take more memory than that many pixels, and documents `fromData` refuses.
    static platform::Result<std::shared_ptr<Image>> fromDataForDisplay(std::string_view bytes, Size shownPixels = {});
    /// Largest picture file read: the pictures read from files (the bundle's, the engine's
    /// downloaded sponsor logo) take kilobytes, and a photograph of `kMaxShownPixels` less
    /// than this.
    static constexpr std::size_t kMaxFileBytes = std::size_t{32} << 20;
    /// A file; a name ending in "@2x" (before the extension) gives scale 2. Anything but a
    /// regular file of at most `kMaxFileBytes` is refused, read without waiting or past that.
    static platform::Result<std::shared_ptr<Image>> fromFile(const std::filesystem::path& path);
    static std::shared_ptr<Image> fromColor(const Color& color, Size size = {1, 1}, double scale = 1);
    /// An image of `size` points at `scale`, drawn by `draw` in point coordinates.
    static std::shared_ptr<Image> draw(Size size, double scale, const std::function<void(_cairo*)>& draw);
    /// Takes over a reference to an ARGB32 surface.
    static std::shared_ptr<Image> adopt(_cairo_surface* surface, double scale);

    Size size() const;
    double scale() const { return scale_; }
    int pixelWidth() const;
    int pixelHeight() const;
    _cairo_surface* surface() const { return surface_; }
    /// The resource name it was loaded by, for dumps; empty for other images.
    const std::string& name() const { return name_; }

    ImageRenderingMode renderingMode() const { return renderingMode_; }
    std::shared_ptr<Image> withRenderingMode(ImageRenderingMode mode) const;
    /// Stretchable: drawn larger, the caps keep their size and the middle stretches.
    std::shared_ptr<Image> stretchable(EdgeInsets capInsets) const;
    const std::optional<EdgeInsets>& capInsets() const { return capInsets_; }

    /// Resampled to `size` points (scale 0: keep this image's scale).
    std::shared_ptr<Image> scaledToSize(Size size, double scale = 0) const;
    /// Scaled proportionally to the smallest size that covers `size`.
    std::shared_ptr<Image> scaledToCover(Size size) const;
    std::shared_ptr<Image> cropped(Rect rectInPoints) const;
    std::shared_ptr<Image> tinted(const Color& color, TintMode mode = TintMode::Template) const;

    std::string pngData() const;
    /// A baseline JPEG document at `quality` (1 to 100); transparent pixels come out as if
    /// drawn over black. Empty when the image cannot be encoded.
    std::string jpegData(int quality) const;
    bool writePng(const std::filesystem::path& path) const;

    /// Draws into `rect` (points), honouring cap insets; `tint` colours template images.
    void drawInRect(_cairo* cr, Rect rect, double alpha = 1, const std::optional<Color>& tint = std::nullopt) const;
    /// The straight-alpha colour of one pixel (tests and colour pickers).
    Color pixel(int x, int y) const;

private:
    Image(_cairo_surface* surface, double scale);
    std::shared_ptr<Image> copyWith(_cairo_surface* surface) const;

    _cairo_surface* surface_;
    double scale_;
    std::string name_;
    ImageRenderingMode renderingMode_ = ImageRenderingMode::Automatic;
    std::optional<EdgeInsets> capInsets_;
};

}  // namespace platform::ui
