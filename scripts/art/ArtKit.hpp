/*
 * Turns a drawing callback into image files, with small cairo helpers for the callback to use.
 * both() picks a writer by file type and runs it at scales 1 and 2; the writer has render() paint
 * a surface, saves it, then destroys it. Callbacks work in points, since the scale is already on
 * the context, and they run once per scale, so they must draw the same thing again. The helpers
 * share the context's current path and source colour, which makes the order of calls matter.
 */
#pragma once
// What the art scripts share: colours, fills, rounded rectangles, and writing a drawing as
// PNG or JPEG at 1x and 2x. Header-only, so each script still builds with one g++ line.
#include <cairo.h>
#include <cstdio>
// jpeglib.h needs FILE declared first.
#include <jpeglib.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>

namespace art {

namespace fs = std::filesystem;

struct Rgb {
    double r, g, b;
};
// Bits above the lowest 24 are masked away. For 0x334f66 the red byte is 0x33, 51 / 255 = 0.2, and
// the blue one 0x66, 102 / 255 = 0.4.
constexpr Rgb rgb(unsigned hex) {
    return {((hex >> 16) & 255) / 255.0, ((hex >> 8) & 255) / 255.0, (hex & 255) / 255.0};
}

inline void source(cairo_t* cr, Rgb c, double a = 1) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, a);
}

// Fills the whole current path, so a path left pending by the caller would be painted too. The
// colour stays set afterwards.
inline void fill(cairo_t* cr, Rgb c, double x, double y, double w, double h) {
    source(cr, c);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
}

// Adds the path without painting it. Cairo joins consecutive arcs with straight lines, which form
// the sides; the new sub-path avoids a line from an earlier point.
inline void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// The caller owns the returned surface and must destroy it.
inline cairo_surface_t* render(double w, double h, double scale, const std::function<void(cairo_t*)>& draw) {
    auto* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(std::lround(w * scale)), int(std::lround(h * scale)));
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, scale, scale);
    draw(cr);
    cairo_destroy(cr);
    // Pending drawing must reach memory before writeJpeg() reads the pixels directly.
    cairo_surface_flush(surface);
    return surface;
}

inline void writePng(const fs::path& path, double w, double h, double scale, const std::function<void(cairo_t*)>& draw) {
    auto* surface = render(w, h, scale, draw);
    fs::create_directories(path.parent_path());
    cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
    std::cout << path.string() << "\n";
}

inline void writeJpeg(const fs::path& path, double w, double h, double scale, const std::function<void(cairo_t*)>& draw) {
    auto* surface = render(w, h, scale, draw);
    const int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) {
        std::cerr << "cannot write " << path << "\n";
        std::exit(1);
    }
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr jerr{};
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, out);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space, so that comes first; they also reset the
    // quality, so that comes after.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 88, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<unsigned char> row(std::size_t(width) * 3);
    while (cinfo.next_scanline < cinfo.image_height) {
        // Rows are found by stride, which may exceed width * 4. A pixel is one native-endian word
        // with alpha on top: 0xff96262a gives 0x96, 0x26, 0x2a.
        const auto* pixel = reinterpret_cast<const uint32_t*>(data + std::size_t(cinfo.next_scanline) * stride);
        for (int x = 0; x < width; ++x) {  // opaque pictures: premultiplication changes nothing
            row[std::size_t(x) * 3] = (pixel[x] >> 16) & 255;
            row[std::size_t(x) * 3 + 1] = (pixel[x] >> 8) & 255;
            row[std::size_t(x) * 3 + 2] = pixel[x] & 255;
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::fclose(out);
    cairo_surface_destroy(surface);
    std::cout << path.string() << "\n";
}

inline void both(const fs::path& folder, const std::string& base, const std::string& type, double w, double h,
          const std::function<void(cairo_t*)>& draw) {
    auto write = type == "jpg" ? writeJpeg : writePng;
    write(folder / (base + "." + type), w, h, 1, draw);
    write(folder / (base + "@2x." + type), w, h, 2, draw);
}

}  // namespace art
