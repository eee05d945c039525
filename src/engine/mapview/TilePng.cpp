#include "engine/mapview/TilePng.hpp"

#include <cairo.h>
#include <png.h>

#include <zlib.h>

#include <array>
#include <csetjmp>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/ui/Image.hpp"

namespace engine {
namespace {

void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

void flushNothing(png_structp) {}

using Unpremultiply = std::array<std::array<png_byte, 256>, 256>;

// Straight colour of a premultiplied one, by alpha then colour: three divisions a pixel were
// a fifth of the encoding's time.
const Unpremultiply& unpremultiplyTable() {
    static const auto table = [] {
        auto t = std::make_unique<Unpremultiply>();
        for (unsigned a = 0; a < 256; ++a) {
            for (unsigned c = 0; c < 256; ++c)
                (*t)[a][c] = static_cast<png_byte>(a == 0 || a == 255 ? c : (c * 255 + a / 2) / a);
        }
        return t;
    }();
    return *table;
}

// The encoder's working memory, kept by each thread for its next tile: deflate's window,
// hash chains and pending buffer come to a quarter of a megabyte a tile, and freed at once
// they went back to the system and were faulted in again, page by page, for the next tile.
// A thread keeps at most one encoder's blocks (about 300 KB; the shared pool's threads that
// cut tiles and the main thread, which composites). Keeping a block never allocates, as
// libpng's free function must not fail.
class EncoderMemory {
public:
    static EncoderMemory& ofThisThread() {
        thread_local EncoderMemory memory;
        return memory;
    }
    EncoderMemory() { kept_.reserve(kMaxKeptBlocks); }
    ~EncoderMemory() {
        for (const Block& block : kept_) std::free(block.start);
    }
    EncoderMemory(const EncoderMemory&) = delete;
    EncoderMemory& operator=(const EncoderMemory&) = delete;

    void* take(std::size_t size) {
        for (auto it = kept_.begin(); it != kept_.end(); ++it) {
            if (it->size != size) continue;
            void* start = it->start;
            keptBytes_ -= size;
            kept_.erase(it);
            return dataOf(start);
        }
        void* start = std::malloc(kHeader + size);
        if (!start) return nullptr;
        std::memcpy(start, &size, sizeof size);
        return dataOf(start);
    }
    void give(void* data) {
        if (!data) return;
        void* start = static_cast<unsigned char*>(data) - kHeader;
        std::size_t size = 0;
        std::memcpy(&size, start, sizeof size);
        if (kept_.size() < kMaxKeptBlocks && keptBytes_ + size <= kMaxKeptBytes) {
            kept_.push_back({start, size});
            keptBytes_ += size;
            return;
        }
        std::free(start);
    }

private:
    struct Block {
        void* start;
        std::size_t size;
    };
    // Room for the block's size, keeping the data aligned as malloc's.
    static constexpr std::size_t kHeader = alignof(std::max_align_t);
    // One encoder's blocks, with room to spare.
    static constexpr std::size_t kMaxKeptBytes = std::size_t{512} << 10;
    static constexpr std::size_t kMaxKeptBlocks = 32;
    static void* dataOf(void* start) { return static_cast<unsigned char*>(start) + kHeader; }

    std::vector<Block> kept_;
    std::size_t keptBytes_ = 0;
};

png_voidp takeMemory(png_structp png, png_alloc_size_t size) {
    return static_cast<EncoderMemory*>(png_get_mem_ptr(png))->take(size);
}

void giveMemory(png_structp png, png_voidp data) {
    static_cast<EncoderMemory*>(png_get_mem_ptr(png))->give(data);
}

}  // namespace

std::string encodeTilePng(const platform::ui::Image& image) {
    cairo_surface_t* surface = image.surface();
    if (!surface || cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32) return {};
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* pixels = cairo_image_surface_get_data(surface);
    if (width <= 0 || height <= 0 || !pixels) return {};

    // Premultiplied native-endian ARGB becomes straight RGBA one row at a time: a whole-image
    // buffer cost a fresh, zeroed allocation of the tile's size on every encode. (Made before
    // the setjmp, which a libpng failure returns to.)
    const Unpremultiply& straight = unpremultiplyTable();
    std::vector<png_byte> rgba(static_cast<std::size_t>(width) * 4);
    std::string encoded;
    png_structp png = png_create_write_struct_2(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr,
                                                &EncoderMemory::ofThisThread(), takeMemory, giveMemory);
    if (!png) return {};
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return {};
    }
    png_set_write_fn(png, &encoded, appendBytes, flushNothing);
    png_set_compression_level(png, 1);
    // Run-length matching only: filtered tile rows are mostly runs, so the files stay about
    // as small while deflate's match search, most of the encoding's time, is skipped.
    png_set_compression_strategy(png, Z_RLE);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(pixels + static_cast<std::size_t>(y) * stride);
        png_byte* out = rgba.data();
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = row[x];
            const auto& byAlpha = straight[p >> 24];
            out[4 * x] = byAlpha[(p >> 16) & 0xFF];
            out[4 * x + 1] = byAlpha[(p >> 8) & 0xFF];
            out[4 * x + 2] = byAlpha[p & 0xFF];
            out[4 * x + 3] = static_cast<png_byte>(p >> 24);
        }
        png_write_row(png, rgba.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return encoded;
}

}  // namespace engine
