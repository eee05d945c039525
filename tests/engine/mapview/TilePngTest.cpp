/*
 * Fills an image with premultiplied pixels, encodes it as a tile PNG, decodes it again and
 * compares the two pixel by pixel. Both sides are read from the cairo surface's own memory, so the
 * comparison is of stored bits and not of converted colours.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/mapview/TilePng.hpp"
#include "platform/ui/Image.hpp"

namespace engine {
namespace {

// The flush brings pending drawing into memory before it is read. Rows are found by the stride,
// which counts bytes and may include padding, and the row is then indexed in whole 32-bit pixels.
std::uint32_t pixelAt(const platform::ui::Image& image, int x, int y) {
    cairo_surface_t* surface = image.surface();
    cairo_surface_flush(surface);
    const auto* row = cairo_image_surface_get_data(surface) +
                      static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(surface);
    return reinterpret_cast<const std::uint32_t*>(row)[x];
}

// Every alpha (rows) with every colour value it can carry premultiplied (columns): a tile
// read back from its PNG has the very pixels it was written from.
TEST(TilePngTest, EveryPremultipliedPixelComesBackUnchanged) {
    auto image = platform::ui::Image::draw({256, 256}, 1, [](cairo_t*) {});
    ASSERT_TRUE(image);
    cairo_surface_t* surface = image->surface();
    cairo_surface_flush(surface);
    auto* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (std::uint32_t a = 0; a < 256; ++a) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(a) * stride);
        for (std::uint32_t c = 0; c < 256; ++c) {
            // A premultiplied channel cannot exceed its alpha, so columns beyond a repeat the
            // value a. With a = 200 and c = 50, red is 50, green 100 and blue 150, giving
            // 0xC8326496.
            const std::uint32_t v = c <= a ? c : a;
            const std::uint32_t other = a / 2;
            row[c] = (a << 24) | (v << 16) | (other << 8) | (a - v);
        }
    }
    // Cairo has to be told that its memory was written directly, or it may go on using what it had
    // cached.
    cairo_surface_mark_dirty(surface);

    const std::string png = encodeTilePng(*image);
    ASSERT_FALSE(png.empty());
    auto decoded = platform::ui::Image::fromData(png).valueOr(nullptr);
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->pixelWidth(), 256);
    ASSERT_EQ(decoded->pixelHeight(), 256);
    int differing = 0;
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            const auto want = pixelAt(*image, x, y);
            const auto got = pixelAt(*decoded, x, y);
            // Fully transparent pixels keep no colour.
            if ((want >> 24) == 0) {
                EXPECT_EQ(got, 0u) << x << "," << y;
                continue;
            }
            // Every mismatch is counted, but only the first five are printed.
            if (got != want && ++differing <= 5) ADD_FAILURE() << std::hex << want << " came back " << got;
        }
    }
    EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace engine
