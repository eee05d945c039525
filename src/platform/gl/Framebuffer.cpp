/*
 * Draws off screen into a colour render buffer and converts the result to cairo's pixel layout.
 * The constructor makes and joins the two GL names, `allocate` gives them storage and records the
 * size, and `readPixels` relies on that size. Reading takes a direct BGRA route where driver and
 * stride allow it, otherwise an RGBA copy converted pixel by pixel.
 */
#include "platform/gl/Framebuffer.hpp"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/foundation/Log.hpp"

namespace platform::gl {

namespace {

std::string hex(unsigned value) {
    char text[16];
    std::snprintf(text, sizeof text, "%x", value);
    return text;
}

}  // namespace

Framebuffer::Framebuffer() {
    glGenFramebuffers(1, &frameBuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer_);
    glGenRenderbuffers(1, &renderBuffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, renderBuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderBuffer_);
}

Framebuffer::~Framebuffer() {
    glDeleteFramebuffers(1, &frameBuffer_);
    glDeleteRenderbuffers(1, &renderBuffer_);
}

bool Framebuffer::allocate(int width, int height) {
    GLint maxSide = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSide);
    // The inner `max` keeps the upper bound at 1 or more even if the query leaves `maxSide` at 0;
    // `clamp` is undefined when its bounds cross.
    width = std::clamp(width, 1, std::max(1, static_cast<int>(maxSide)));
    height = std::clamp(height, 1, std::max(1, static_cast<int>(maxSide)));
    glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, renderBuffer_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8_OES, width, height);
    // The size kept is the one GL reports, and it is stored before the completeness check, so it
    // changes even when this returns false.
    GLint w = 0, h = 0;
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH, &w);
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_HEIGHT, &h);
    width_ = w;
    height_ = h;
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        platform::log("Wrong framebuffer status: " + hex(status));
        return false;
    }
    return true;
}

void Framebuffer::bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, renderBuffer_);
}

namespace {

// BGRA read-back lays the bytes out as cairo's ARGB32 words on a little-endian machine.
bool canReadBGRA() {
    // Bytes B, G, R, A form the word 0xAARRGGBB only when the lowest byte comes first.
    if constexpr (std::endian::native != std::endian::little) return false;
    const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    return extensions && std::strstr(extensions, "GL_EXT_read_format_bgra") != nullptr;
}

// Swaps rows from both ends towards the middle through one spare row. With a height of 5 it swaps
// 0 with 4 and 1 with 3, and row 2 stays.
void flipRows(std::uint8_t* pixels, std::size_t rowBytes, int stride, int height) {
    std::vector<std::uint8_t> row(rowBytes);
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
        std::uint8_t* a = pixels + static_cast<std::size_t>(stride) * top;
        std::uint8_t* b = pixels + static_cast<std::size_t>(stride) * bottom;
        std::memcpy(row.data(), a, rowBytes);
        std::memcpy(a, b, rowBytes);
        std::memcpy(b, row.data(), rowBytes);
    }
}

}  // namespace

void Framebuffer::readPixels(std::uint8_t* destination, int stride) const {
    if (width_ <= 0 || height_ <= 0) return;
    glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer_);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    const std::size_t rowBytes = static_cast<std::size_t>(width_) * 4;
    // GL writes the rows tightly packed here, so a destination with padded rows must take the
    // slower route. The extension is looked up once, on the first call that gets this far, and the
    // answer kept for the process.
    if (static const bool bgra = canReadBGRA(); bgra && static_cast<std::size_t>(stride) == rowBytes) {
        // Straight into the destination, then the rows turned top first: no pass per pixel.
        glReadPixels(0, 0, width_, height_, GL_BGRA_EXT, GL_UNSIGNED_BYTE, destination);
        flipRows(destination, rowBytes, stride, height_);
        return;
    }
    std::vector<std::uint8_t> rgba(rowBytes * static_cast<std::size_t>(height_));
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    for (int y = 0; y < height_; ++y) {
        // Row 0 of the destination comes from GL's last row, `height_ - 1`, which is the top of
        // the picture.
        const std::uint8_t* source = rgba.data() + rowBytes * static_cast<std::size_t>(height_ - 1 - y);
        auto* row = reinterpret_cast<std::uint32_t*>(destination + static_cast<std::size_t>(stride) * y);
        for (int x = 0; x < width_; ++x, source += 4) {
            // A colour above its alpha is no premultiplied colour; cairo would wrap it.
            const std::uint8_t a = source[3];
            // For example RGBA (200, 100, 50, 128) becomes 0x80806432: red is cut to 128, the
            // others already fit.
            row[x] = (std::uint32_t{a} << 24) | (std::uint32_t{std::min(source[0], a)} << 16) |
                     (std::uint32_t{std::min(source[1], a)} << 8) | std::min(source[2], a);
        }
    }
}

bool checkGLErrors(const char* label) {
    // Reading the error also clears it, so a second call does not report the same one again.
    const GLenum error = glGetError();
    if (error == GL_NO_ERROR) return true;
    platform::log(std::string("OpenGL error: ") + label + ": code 0x" + hex(error));
    return false;
}

}  // namespace platform::gl
