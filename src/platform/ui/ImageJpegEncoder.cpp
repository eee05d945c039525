/*
 * Turns an image's premultiplied pixels into a JPEG document held in memory. jpegData checks the
 * surface and owns the output buffer, while encode drives libjpeg one row at a time. A fatal
 * libjpeg error jumps back into encode, which cleans up and returns false, so the caller gets an
 * empty string.
 */
#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <cairo.h>
#include <jpeglib.h>

#include "platform/ui/Image.hpp"

namespace platform::ui {

namespace {

/// libjpeg reports fatal errors through a callback that must not return.
struct ErrorJump {
    // Must stay the first member: libjpeg hands back a pointer to the manager, and jumpOnError
    // casts it to the whole struct.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void jumpOnError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorJump*>(info->err)->jump, 1);
}

/// Encodes rows of cairo's premultiplied ARGB32 (in native byte order) as RGB. Kept apart
/// from the caller so no object with a destructor lives across the jump.
bool encode(cairo_surface_t* surface, int quality, unsigned char** buffer, unsigned long* size) {
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* pixels = cairo_image_surface_get_data(surface);
    auto* row = static_cast<JSAMPLE*>(std::malloc(static_cast<std::size_t>(width) * 3));
    if (!row) return false;

    jpeg_compress_struct info{};
    ErrorJump error{};
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jumpOnError;
    // Set before jpeg_create_compress, since creation can already raise an error. The zeroed info
    // lets the destroy call cope with a compressor that was never created.
    if (setjmp(error.jump)) {
        jpeg_destroy_compress(&info);
        std::free(row);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, buffer, size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    // Has to follow jpeg_set_defaults, which would reset the quality. TRUE keeps the quantisation
    // tables within baseline's 8-bit limit.
    jpeg_set_quality(&info, std::clamp(quality, 1, 100), TRUE);
    jpeg_start_compress(&info, TRUE);
    // jpeg_write_scanlines advances next_scanline, which both picks the source row and ends the
    // loop.
    while (info.next_scanline < info.image_height) {
        const auto* source = reinterpret_cast<const std::uint32_t*>(pixels + info.next_scanline * stride);
        for (int x = 0; x < width; ++x) {
            // Premultiplied colour is the colour drawn over black.
            std::uint32_t argb = source[x];
            // For example, half-transparent red stored as 0x80800000 gives the bytes 128, 0, 0.
            row[x * 3] = static_cast<JSAMPLE>((argb >> 16) & 0xFF);
            row[x * 3 + 1] = static_cast<JSAMPLE>((argb >> 8) & 0xFF);
            row[x * 3 + 2] = static_cast<JSAMPLE>(argb & 0xFF);
        }
        JSAMPROW rows[1] = {row};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::free(row);
    return true;
}

}  // namespace

std::string Image::jpegData(int quality) const {
    if (!surface_ || cairo_image_surface_get_format(surface_) != CAIRO_FORMAT_ARGB32) return {};
    // Completes pending cairo drawing before the pixels are read directly.
    cairo_surface_flush(surface_);
    if (pixelWidth() <= 0 || pixelHeight() <= 0) return {};
    // Starting from null and 0 makes jpeg_mem_dest allocate the buffer with malloc, hence the free
    // below once the bytes are copied.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    std::string out;
    if (encode(surface_, quality, &buffer, &size) && buffer) out.assign(reinterpret_cast<char*>(buffer), size);
    std::free(buffer);
    return out;
}

}  // namespace platform::ui
