/*
 * Decodes PNG and JPEG data into Cairo ARGB32 surfaces and wraps them as images with a scale that
 * relates pixels to points. Data passes a signature check, then a decoder that compares the header
 * with size limits before it allocates pixels; for display, a large picture is also reduced.
 * Derived images either share the surface by reference or draw into a new one, leaving the source
 * as it was. Images loaded by name are kept in a mutex-guarded cache that belongs to the current
 * device. Drawing goes through drawInRect, which also handles stretching by cap insets, tinting
 * and fading.
 */
#include "platform/ui/Image.hpp"

#include <cairo.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

// libjpeg's header needs size_t and FILE declared first.
#include <jpeglib.h>

#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/Device.hpp"
#include "platform/foundation/RegularFile.hpp"
#include "platform/ui/Screen.hpp"

namespace platform::ui {

namespace {

constexpr const char* kDomain = "platform.ui.Image";

// The codes in use are 1 for data that is neither PNG nor JPEG, 2 for a picture that could not be
// decoded and 3 for an unreadable file.
platform::Error imageError(long code, std::string text) {
    return platform::Error{kDomain, code, std::move(text)};
}

/// Why a decoder gave no surface: it names the fault in its own words.
platform::Error undecodable(std::string why) {
    return imageError(2, std::move(why));
}

bool acceptableSize(long long w, long long h) {
    // The sides are tested before the product, and in 64 bits, so the multiplication only sees
    // bounded values.
    return w > 0 && h > 0 && w <= Image::kMaxSide && h <= Image::kMaxSide && w * h <= Image::kMaxPixels;
}

/// What a decode may produce: at full size, or just enough to cover a shown size.
struct DecodeTarget {
    double width = 0;  // device pixels; 0: full size
    double height = 0;
    long long maxPixels = Image::kMaxPixels;

    // Both sides are needed; with either at 0 the picture is decoded at full size.
    bool reduces() const { return width > 0 && height > 0; }
    /// The factor (at most 1) that makes a w×h picture just cover the target.
    double factor(double w, double h) const {
        if (!reduces()) return 1;
        // The larger ratio wins, so both sides reach the target. For 4000 x 3000 shown at 1000 x
        // 1000 the ratios are 0.25 and 0.333; 0.333 gives about 1333 x 1000. The cap at 1 prevents
        // enlarging.
        return std::min(1.0, std::max(width / w, height / h));
    }
};

/// Headers larger than `fromData` takes are refused; when the decode reduces, only the
/// reduced size has to fit the budget.
bool acceptableHeader(long long w, long long h, const DecodeTarget& target) {
    if (!target.reduces()) return acceptableSize(w, h);
    return w > 0 && h > 0 && w <= Image::kMaxSide && h <= Image::kMaxSide;
}

// Takes the size that will really be allocated: the header's size for PNG, the scaled output size
// for JPEG. Call it after acceptableHeader, which bounds the sides.
bool withinBudget(long long w, long long h, const DecodeTarget& target) {
    return w * h <= target.maxPixels;
}

/// Most memory a multi-scan (progressive) JPEG's coefficients may take. libjpeg keeps every
/// coefficient of such a picture until its last scan, at full size even when it decodes
/// reduced: 2 bytes a sample, 1.6 GB for 16384 x 16384, whatever the file's own size.
constexpr long long kMaxJpegCoefficientBytes = 128LL << 20;

/// A progressive picture is decoded whole whatever size it is shown at, so its coefficients
/// count against the target's budget as pixels decoded would (4 bytes each): a picture shown
/// small may not take more memory than the largest one the budget lets through.
long long jpegCoefficientBudget(const DecodeTarget& target) {
    // A target of 1,000,000 pixels allows 4,000,000 bytes of coefficients; above 33,554,432 pixels
    // the fixed limit of 128 MiB decides.
    return std::min(kMaxJpegCoefficientBytes, target.maxPixels * 4);
}

/// The coefficient buffer a multi-scan JPEG needs, from its header: each component's
/// blocks at its sampling, 64 two-byte coefficients a block. Baseline pictures need none.
long long jpegCoefficientBytes(const jpeg_decompress_struct& info) {
    // The cast is needed because libjpeg's query takes a non-const pointer.
    if (!jpeg_has_multiple_scans(const_cast<jpeg_decompress_struct*>(&info))) return 0;
    int maxH = 1, maxV = 1;
    for (int c = 0; c < info.num_components; ++c) {
        maxH = std::max(maxH, info.comp_info[c].h_samp_factor);
        maxV = std::max(maxV, info.comp_info[c].v_samp_factor);
    }
    long long bytes = 0;
    for (int c = 0; c < info.num_components; ++c) {
        const auto& component = info.comp_info[c];
        // Rounds up to whole blocks. For 1600 x 1200 with halved chroma, luma takes 200 x 150
        // blocks and each chroma component 100 x 75, together 45,000 blocks or 5,760,000 bytes.
        const long long blocksWide =
            (static_cast<long long>(info.image_width) * component.h_samp_factor + maxH * 8 - 1) / (maxH * 8);
        const long long blocksHigh =
            (static_cast<long long>(info.image_height) * component.v_samp_factor + maxV * 8 - 1) / (maxV * 8);
        bytes += blocksWide * blocksHigh * 64 * static_cast<long long>(sizeof(JCOEF));
    }
    return bytes;
}

// Converts straight alpha, as libpng delivers it, to the premultiplied form Cairo's ARGB32
// requires. It works in place on 4-byte pixels with alpha last; `stride` is in bytes and may
// exceed width * 4.
void premultiply(unsigned char* data, int width, int height, int stride) {
    for (int y = 0; y < height; ++y) {
        unsigned char* p = data + static_cast<size_t>(y) * stride;
        for (int x = 0; x < width; ++x, p += 4) {
            unsigned a = p[3];
            if (a == 255) continue;
            // Adding 127 rounds to the nearest value: 201 at alpha 128 gives 25855 / 255 = 101,
            // where plain division would give 100.
            p[0] = static_cast<unsigned char>((p[0] * a + 127) / 255);
            p[1] = static_cast<unsigned char>((p[1] * a + 127) / 255);
            p[2] = static_cast<unsigned char>((p[2] * a + 127) / 255);
        }
    }
}

// Decodes at full size, whatever the target. On success the caller owns the surface; the error
// paths release both the surface and libpng's state.
platform::Result<cairo_surface_t*> decodePng(std::string_view bytes, const DecodeTarget& target, int& fullWidth) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        return undecodable(std::string("PNG header unreadable: ") + image.message);
    }
    fullWidth = static_cast<int>(image.width);
    // This path has no reduced decoding, so the full picture must fit the budget even if it is
    // shown small.
    if (!acceptableHeader(image.width, image.height, target) || !withinBudget(image.width, image.height, target)) {
        png_image_free(&image);
        return undecodable("image too large");
    }
    // Cairo's ARGB32 is a native-endian 32-bit word: B, G, R, A in memory on little-endian machines.
    image.format = PNG_FORMAT_BGRA;
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(image.width), static_cast<int>(image.height));
    // Cairo reports failure through an error surface instead of null, so the status has to be
    // read, and that surface is destroyed too.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        png_image_free(&image);
        cairo_surface_destroy(surface);
        return undecodable("out of memory");
    }
    // Cairo requires a flush before its pixel memory is written directly, and mark_dirty
    // afterwards so that it does not rely on stale contents.
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    if (!png_image_finish_read(&image, nullptr, data, stride, nullptr) || PNG_IMAGE_FAILED(image)) {
        auto error = undecodable(std::string("PNG data unreadable: ") + image.message);
        png_image_free(&image);
        cairo_surface_destroy(surface);
        return error;
    }
    premultiply(data, static_cast<int>(image.width), static_cast<int>(image.height), stride);
    cairo_surface_mark_dirty(surface);
    return surface;
}

// `base` has to stay the first member: libjpeg hands back a pointer to it, which the callbacks
// cast to the whole struct.
struct JpegErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    bool warned;
};

// libjpeg requires that this handler does not return. It stores the message and jumps back to the
// setjmp in decodeJpeg, which cleans up.
void jpegErrorExit(j_common_ptr info) {
    auto* manager = reinterpret_cast<JpegErrorManager*>(info->err);
    (*info->err->format_message)(info, manager->message);
    std::longjmp(manager->jump, 1);
}

void jpegMessage(j_common_ptr info, int level) {
    // Warnings (level -1) include "premature end of data": a truncated file is a failure, not a grey tail.
    if (level < 0) {
        auto* manager = reinterpret_cast<JpegErrorManager*>(info->err);
        // The first warning is kept, as it is closest to the cause; later ones would overwrite it.
        // Messages of level 0 and above are dropped.
        if (!manager->warned) (*info->err->format_message)(info, manager->message);
        manager->warned = true;
    }
}

// Kept free of C++ objects with destructors between setjmp and longjmp.
cairo_surface_t* decodeJpeg(const unsigned char* bytes, unsigned long length, const DecodeTarget& target,
                            int& fullWidth, char* why, size_t whySize) {
    jpeg_decompress_struct info;
    JpegErrorManager errors;
    std::memset(&errors, 0, sizeof errors);
    // The error manager has to be in place before the decompressor is created, since creation
    // itself may report errors through it.
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = jpegErrorExit;
    errors.base.emit_message = jpegMessage;
    // Volatile because it is assigned after setjmp: a plain local could hold an indeterminate
    // value after the longjmp, and the surface would leak or be freed wrongly.
    cairo_surface_t* volatile surface = nullptr;
    // Reached a second time, with a nonzero value, when jpegErrorExit jumps. The surface is still
    // null if the fault came before it was created.
    if (setjmp(errors.jump)) {
        std::snprintf(why, whySize, "JPEG data unreadable: %s", errors.message);
        jpeg_destroy_decompress(&info);
        if (surface) cairo_surface_destroy(surface);
        return nullptr;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes, length);
    jpeg_read_header(&info, TRUE);
    fullWidth = static_cast<int>(info.image_width);
    // Tested right after the header, before jpeg_start_decompress, where a multi-scan picture's
    // coefficients are read into memory.
    if (!acceptableHeader(info.image_width, info.image_height, target) ||
        jpegCoefficientBytes(info) > jpegCoefficientBudget(target)) {
        std::snprintf(why, whySize, "image too large");
        jpeg_destroy_decompress(&info);
        return nullptr;
    }
    // The decoder scales by eighths while it reads, so a huge picture never exists at full size.
    info.scale_num =
        static_cast<unsigned>(std::clamp(std::ceil(8 * target.factor(info.image_width, info.image_height)), 1.0, 8.0));
    // The eighths are rounded up so that the result still covers the target. For 4000 x 3000 at
    // 1000 x 1000, 8 * 0.333 = 2.67 becomes 3, giving 1500 x 1125; fromDataForDisplay does the
    // remaining reduction.
    info.scale_denom = 8;
    // The same byte order as the surface, with alpha filled in as opaque, so rows go straight into
    // it and need no premultiplying.
    info.out_color_space = JCS_EXT_BGRA;
    // Computes the output size without starting the decode, so the budget can be checked before
    // memory is spent.
    jpeg_calc_output_dimensions(&info);
    if (!withinBudget(info.output_width, info.output_height, target)) {
        std::snprintf(why, whySize, "image too large");
        jpeg_destroy_decompress(&info);
        return nullptr;
    }
    jpeg_start_decompress(&info);
    surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(info.output_width),
                                         static_cast<int>(info.output_height));
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        std::snprintf(why, whySize, "out of memory");
        jpeg_destroy_decompress(&info);
        cairo_surface_destroy(surface);
        return nullptr;
    }
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // Stops at the first warning, since the picture will be refused anyway.
    while (info.output_scanline < info.output_height && !errors.warned) {
        JSAMPROW row = data + static_cast<size_t>(info.output_scanline) * stride;
        jpeg_read_scanlines(&info, &row, 1);
    }
    // Finishing before all rows are read is an error in libjpeg, so a stopped decode is only
    // destroyed. Finishing can itself raise a warning, which is why the flag is tested again
    // below.
    if (!errors.warned) jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    if (errors.warned) {
        std::snprintf(why, whySize, "JPEG data incomplete: %s", errors.message);
        cairo_surface_destroy(surface);
        return nullptr;
    }
    cairo_surface_mark_dirty(surface);
    return surface;
}

// Cairo calls this repeatedly with pieces of the PNG; `closure` is the string that collects them.
cairo_status_t appendToString(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// The images of the device's bundle, by name.
struct NamedImages {
    // Guards `cache`; named and clearNamedCache hold it just while they touch the map.
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<Image>> cache;
};

NamedImages& namedImages() {
    return platform::Device::current().facility<NamedImages>();
}

std::optional<std::filesystem::path> findResource(const std::string& base, const std::string& type) {
    auto& bundle = platform::Bundle::main();
    // The bundle's top level is searched before its "images" directory, so a file there wins over
    // one of the same name below.
    for (const char* dir : {"", "images"}) {
        if (auto p = bundle.pathForResource(base, type, dir)) return p;
    }
    return std::nullopt;
}

}  // namespace

// Takes over the caller's reference to the surface. A scale of zero or less becomes 1, since
// size() divides by it.
Image::Image(cairo_surface_t* surface, double scale) : surface_(surface), scale_(scale > 0 ? scale : 1) {}

Image::~Image() {
    // Drops one reference only; images that share the surface keep it alive.
    cairo_surface_destroy(surface_);
}

// The caller gives up its reference and must not destroy the surface afterwards. To share an
// existing surface, pass cairo_surface_reference of it.
std::shared_ptr<Image> Image::adopt(cairo_surface_t* surface, double scale) {
    return std::shared_ptr<Image>(new Image(surface, scale));
}

// Takes over the given surface as adopt does, and carries over scale, name, rendering mode and cap
// insets, so callers change just what differs.
std::shared_ptr<Image> Image::copyWith(cairo_surface_t* surface) const {
    auto copy = adopt(surface, scale_);
    copy->name_ = name_;
    copy->renderingMode_ = renderingMode_;
    copy->capInsets_ = capInsets_;
    return copy;
}

namespace {

/// The picture's surface as `target` allows; `fullWidth` is its width before any scaling.
platform::Result<cairo_surface_t*> decode(std::string_view bytes, const DecodeTarget& target, int& fullWidth) {
    static const unsigned char pngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The format is told by the leading bytes; a file's extension plays no part in it.
    if (bytes.size() >= 8 && std::memcmp(bytes.data(), pngSignature, 8) == 0)
        return decodePng(bytes, target, fullWidth);
    if (bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xD8) {
        // The JPEG decoder leaves by longjmp on a fault, past any destructor: it writes its
        // reason into a plain buffer.
        char message[JMSG_LENGTH_MAX + 64] = {};
        cairo_surface_t* surface = decodeJpeg(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                                              target, fullWidth, message, sizeof message);
        if (!surface) return undecodable(message);
        return surface;
    }
    return imageError(1, "not a PNG or JPEG document");
}

// Leaves `source` to the caller and returns a new surface the caller owns. Each axis has its own
// factor, because the rounded sizes may not keep the exact proportions.
cairo_surface_t* resampled(cairo_surface_t* source, int width, int height) {
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(out);
    cairo_scale(cr, double(width) / cairo_image_surface_get_width(source),
                double(height) / cairo_image_surface_get_height(source));
    cairo_set_source_surface(cr, source, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    // Replaces the target's pixels, alpha included, instead of blending over them.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    return out;
}

}  // namespace

platform::Result<std::shared_ptr<Image>> Image::fromData(std::string_view bytes, double scale) {
    int fullWidth = 0;
    auto surface = decode(bytes, DecodeTarget{}, fullWidth);
    if (!surface) return surface.error();
    return adopt(*surface, scale);
}

platform::Result<std::shared_ptr<Image>> Image::fromDataForDisplay(std::string_view bytes, Size shownPixels) {
    // Without a usable shown size the picture is reduced to cover the whole screen in device
    // pixels.
    if (shownPixels.width <= 0 || shownPixels.height <= 0) {
        const auto& screen = Screen::main();
        shownPixels = {screen.bounds().width() * screen.scale(), screen.bounds().height() * screen.scale()};
    }
    // At least 1 on each side: a fraction of a pixel is no useful target.
    const DecodeTarget target{std::max(1.0, shownPixels.width), std::max(1.0, shownPixels.height), kMaxShownPixels};
    int fullWidth = 0;  // for the scale that keeps the picture's size in points
    auto decoded = decode(bytes, target, fullWidth);
    if (!decoded) return decoded.error();
    cairo_surface_t* surface = *decoded;
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    // Measured against the decoded size, not the original, because a JPEG may already have been
    // reduced. In the example of 1500 x 1125 for 1000 x 1000, the factor is about 0.889 and the
    // width becomes 1334.
    const double f = target.factor(width, height);
    if (f < 1) {
        cairo_surface_t* smaller =
            resampled(surface, std::max(1, int(std::ceil(width * f))), std::max(1, int(std::ceil(height * f))));
        cairo_surface_destroy(surface);
        surface = smaller;
    }
    // With 1334 of 4000 pixels left the scale is 0.3335, and 1334 / 0.3335 is 4000 again, so
    // layout sees the original size in points. A successful decode has a full width above 0.
    return adopt(surface, double(cairo_image_surface_get_width(surface)) / fullWidth);
}

platform::Result<std::shared_ptr<Image>> Image::fromFile(const std::filesystem::path& path) {
    const auto bytes = platform::readRegularFile(path, kMaxFileBytes);
    if (!bytes) return imageError(3, "file unreadable: " + bytes.error().description);
    const std::string stem = path.stem().string();
    // The suffix sets how many pixels make a point: a 64-pixel-wide icon@2x is 32 points wide.
    double scale = stem.size() > 3 && stem.ends_with("@3x") ? 3 : stem.ends_with("@2x") ? 2 : 1;
    return fromData(*bytes, scale);
}

std::shared_ptr<Image> Image::named(const std::string& name) {
    auto& named = namedImages();
    {
        // The lock is released before files are read, so a slow load does not block other names.
        // Two threads may then load the same image; both get a usable one and the later store
        // stays in the cache.
        std::lock_guard lock(named.mutex);
        if (auto it = named.cache.find(name); it != named.cache.end()) return it->second;
    }
    std::string base = name, type;
    // A leading dot does not count as the start of an extension, so ".icon" is taken whole as the
    // base name.
    if (auto dot = name.rfind('.'); dot != std::string::npos && dot > 0) {
        base = name.substr(0, dot);
        type = name.substr(dot + 1);
    }
    std::vector<std::string> types =
        type.empty() ? std::vector<std::string>{"png", "jpg", "jpeg"} : std::vector<std::string>{type};
    std::vector<std::string> variants;
    // On a screen of scale 2 or more, "icon" is tried as icon@2x with png, jpg and jpeg, then as
    // plain icon with the same three.
    if (Screen::main().scale() >= 2) variants.push_back(base + "@2x");
    variants.push_back(base);
    std::shared_ptr<Image> image;
    for (const auto& variant : variants) {
        for (const auto& t : types) {
            if (auto path = findResource(variant, t)) {
                // A file that exists but does not decode counts as missing, and the search goes on
                // to the next type or variant.
                image = fromFile(*path).valueOr(nullptr);
                if (image) break;
            }
        }
        if (image) break;
    }
    // Misses are not cached, so a resource that appears later can be found.
    if (!image) return nullptr;
    image->name_ = name;
    std::lock_guard lock(named.mutex);
    named.cache[name] = image;
    return image;
}

void Image::clearNamedCache() {
    auto& named = namedImages();
    std::lock_guard lock(named.mutex);
    // Images still held elsewhere stay alive; the next request by name loads a new object.
    named.cache.clear();
}

std::shared_ptr<Image> Image::draw(Size size, double scale, const std::function<void(cairo_t*)>& draw) {
    scale = scale > 0 ? scale : 1;
    // The small subtraction absorbs floating-point noise: 20.0000000001 gives 20 pixels instead of
    // 21, while 20.5 still gives 21. An empty size yields one pixel.
    int w = std::max(1, static_cast<int>(std::ceil(size.width * scale - 1e-9)));
    int h = std::max(1, static_cast<int>(std::ceil(size.height * scale - 1e-9)));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surface);
    // The callback draws in points; this scale maps them to pixels.
    cairo_scale(cr, scale, scale);
    draw(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    return adopt(surface, scale);
}

std::shared_ptr<Image> Image::fromColor(const Color& color, Size size, double scale) {
    return draw(size, scale, [&](cairo_t* cr) {
        cairo_set_source_rgba(cr, color.r, color.g, color.b, color.a);
        cairo_paint(cr);
    });
}

// In points: pixels divided by the scale.
Size Image::size() const {
    return {pixelWidth() / scale_, pixelHeight() / scale_};
}

int Image::pixelWidth() const {
    return cairo_image_surface_get_width(surface_);
}

int Image::pixelHeight() const {
    return cairo_image_surface_get_height(surface_);
}

std::shared_ptr<Image> Image::withRenderingMode(ImageRenderingMode mode) const {
    // The copy shares the pixels, so this costs no image memory. The extra reference is the one
    // the copy's destructor drops.
    auto copy = copyWith(cairo_surface_reference(surface_));
    copy->renderingMode_ = mode;
    return copy;
}

std::shared_ptr<Image> Image::stretchable(EdgeInsets capInsets) const {
    auto copy = copyWith(cairo_surface_reference(surface_));
    // The insets are in points and take effect in drawInRect once the target size differs from the
    // image's own.
    copy->capInsets_ = capInsets;
    return copy;
}

std::shared_ptr<Image> Image::scaledToSize(Size size, double scale) const {
    // Zero or less means the image's own scale.
    double s = scale > 0 ? scale : scale_;
    auto out = draw(size, s, [&](cairo_t* cr) {
        // A bare wrapper without cap insets or rendering mode, so the picture is scaled evenly as
        // a whole. Its own reference to the surface is released at the end of the callback.
        Image plain(cairo_surface_reference(surface_), scale_);
        plain.drawInRect(cr, {0, 0, size.width, size.height});
    });
    out->name_ = name_;
    out->renderingMode_ = renderingMode_;
    return out;
}

std::shared_ptr<Image> Image::scaledToCover(Size target) const {
    Size own = size();
    // An empty side would make the division below meaningless.
    if (own.width <= 0 || own.height <= 0) return scaledToSize(target);
    // The larger ratio fills the target and the excess is kept, not cropped: 100 x 50 for 80 x 80
    // gives a factor of 1.6 and a result of 160 x 80.
    double f = std::max(target.width / own.width, target.height / own.height);
    return scaledToSize({own.width * f, own.height * f});
}

std::shared_ptr<Image> Image::cropped(Rect r) const {
    // The rectangle comes in points, is turned into whole pixels and cut to the image. If nothing
    // remains, the result is null.
    Rect px = Rect(r.x() * scale_, r.y() * scale_, r.width() * scale_, r.height() * scale_)
                  .integral()
                  .intersection({0, 0, double(pixelWidth()), double(pixelHeight())});
    if (px.isEmpty()) return nullptr;
    cairo_surface_t* out =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(px.width()), static_cast<int>(px.height()));
    cairo_t* cr = cairo_create(out);
    // The negative offset moves the wanted corner to the new surface's origin.
    cairo_set_source_surface(cr, surface_, -px.x(), -px.y());
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    return copyWith(out);
}

std::shared_ptr<Image> Image::tinted(const Color& color, TintMode mode) const {
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixelWidth(), pixelHeight());
    cairo_t* cr = cairo_create(out);
    // In template mode only the picture's alpha counts, as a stencil for the colour. Otherwise the
    // picture is drawn first and the colour laid over it; ATOP keeps the picture's alpha, so
    // transparent parts stay transparent.
    if (mode == TintMode::Template) {
        cairo_set_source_rgba(cr, color.r, color.g, color.b, color.a);
        cairo_mask_surface(cr, surface_, 0, 0);
    } else {
        cairo_set_source_surface(cr, surface_, 0, 0);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
        cairo_set_source_rgba(cr, color.r, color.g, color.b, color.a);
        cairo_paint(cr);
    }
    cairo_destroy(cr);
    auto copy = copyWith(out);
    // The colour is already in the pixels; a template mode carried over would make drawInRect tint
    // them again.
    copy->renderingMode_ = ImageRenderingMode::AlwaysOriginal;
    return copy;
}

std::string Image::pngData() const {
    std::string out;
    cairo_surface_write_to_png_stream(surface_, appendToString, &out);
    return out;
}

bool Image::writePng(const std::filesystem::path& path) const {
    return cairo_surface_write_to_png(surface_, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

namespace {

// Draws one part of the surface, `src` in points of the image, stretched to fill `dst`. Empty
// parts are skipped, which also avoids dividing by zero below.
void drawSlice(cairo_t* cr, cairo_surface_t* surface, double scale, Rect src, Rect dst) {
    if (src.isEmpty() || dst.isEmpty()) return;
    cairo_save(cr);
    cairo_rectangle(cr, dst.x(), dst.y(), dst.width(), dst.height());
    // Needed because the paint below is unbounded and the padded source covers everything around
    // the slice.
    cairo_clip(cr);
    cairo_translate(cr, dst.x(), dst.y());
    // Maps surface pixels to the target: a source 10 points wide at scale 2 has 20 pixels, and for
    // a target of 30 the factor is 30 / 10 / 2 = 1.5.
    cairo_scale(cr, dst.width() / src.width() / scale, dst.height() / src.height() / scale);
    cairo_set_source_surface(cr, surface, -src.x() * scale, -src.y() * scale);
    // Repeats the border pixels beyond the surface, so scaling does not blend its edges with
    // transparency.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_paint(cr);
    cairo_restore(cr);
}

}  // namespace

void Image::drawInRect(cairo_t* cr, Rect rect, double alpha, const std::optional<Color>& tint) const {
    if (rect.isEmpty() || alpha <= 0) return;
    // A tint is applied to template images only; for others the argument is ignored.
    const bool useTint = tint && renderingMode_ == ImageRenderingMode::AlwaysTemplate;
    // Through a group, so that the slices of a stretched image are tinted and faded as one.
    const bool grouped = useTint || alpha < 1;
    if (grouped) cairo_push_group(cr);
    Size own = size();
    // At its own size the image needs no slicing and is drawn in one piece.
    if (capInsets_ && (rect.width() != own.width || rect.height() != own.height)) {
        const EdgeInsets& c = *capInsets_;
        // Slice borders in the image and in the target. An image 30 wide with insets of 10, drawn
        // from 0 to 100, has source borders 0, 10, 20, 30 and target borders 0, 10, 90, 100: the
        // ends keep their width and the middle grows from 10 to 80.
        double xs[4] = {0, c.left, own.width - c.right, own.width};
        double ys[4] = {0, c.top, own.height - c.bottom, own.height};
        double xd[4] = {rect.x(), rect.x() + c.left, rect.maxX() - c.right, rect.maxX()};
        double yd[4] = {rect.y(), rect.y() + c.top, rect.maxY() - c.bottom, rect.maxY()};
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                drawSlice(cr, surface_, scale_, {xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]},
                          {xd[i], yd[j], xd[i + 1] - xd[i], yd[j + 1] - yd[j]});
            }
        }
    } else {
        drawSlice(cr, surface_, scale_, {0, 0, own.width, own.height}, rect);
    }
    if (!grouped) return;
    cairo_pattern_t* group = cairo_pop_group(cr);
    if (useTint) {
        cairo_set_source_rgba(cr, tint->r, tint->g, tint->b, tint->a * alpha);
        // The group serves as a stencil, so its alpha shapes the tint and its colours are lost.
        cairo_mask(cr, group);
    } else {
        cairo_set_source(cr, group);
        cairo_paint_with_alpha(cr, alpha);
    }
    // Popping the group handed over a reference, which is released here.
    cairo_pattern_destroy(group);
}

// Coordinates are in pixels, not points, and anything outside the image reads as clear.
Color Image::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= pixelWidth() || y >= pixelHeight()) return Color::clear();
    cairo_surface_flush(surface_);
    const unsigned char* p = cairo_image_surface_get_data(surface_) +
                             static_cast<size_t>(y) * cairo_image_surface_get_stride(surface_) + x * 4;
    double a = p[3] / 255.0;
    // Fully transparent pixels hold no colour to recover, and dividing by their alpha is not
    // possible.
    if (a <= 0) return Color::clear();
    // Undoes the premultiplication and reads red from byte 2, as memory holds B, G, R, A. A stored
    // red of 64 with alpha 128 gives 0.5.
    return {p[2] / 255.0 / a, p[1] / 255.0 / a, p[0] / 255.0 / a, a};
}

}  // namespace platform::ui
