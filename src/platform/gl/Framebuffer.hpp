#pragma once

#include <cstdint>

namespace platform::gl {

/// A frame buffer object with one 8-bit RGBA colour render buffer: what a view's GL
/// drawing goes into, and what is read back into the view tree. All of it runs with the
/// GL lock held and the owning context current (`Context::Scope`).
class Framebuffer {
public:
    /// Creates the frame buffer and its render buffer (no storage yet) and binds both.
    Framebuffer();
    /// Deletes both names; the owning context must be current.
    ~Framebuffer();
    Framebuffer(const Framebuffer&) = delete;
    Framebuffer& operator=(const Framebuffer&) = delete;

    unsigned frameBuffer() const { return frameBuffer_; }
    unsigned renderBuffer() const { return renderBuffer_; }
    int width() const { return width_; }
    int height() const { return height_; }

    /// Gives the render buffer storage of `width` x `height` pixels (at least 1 x 1, at most
    /// the implementation's render-buffer size) and reads its size back. False, after
    /// logging "Wrong framebuffer status: %x", when the frame buffer is not complete.
    bool allocate(int width, int height);
    void bind() const;

    /// Copies the pixels into `destination`, rows top first, in cairo's ARGB32 layout (a
    /// native-endian 32-bit word per pixel: alpha, red, green, blue), `stride` bytes a row.
    /// The drawing must be premultiplied, as cairo wants it (where the driver cannot read
    /// BGRA, colours above their alpha are clamped). GL's rows run bottom up.
    void readPixels(std::uint8_t* destination, int stride) const;

private:
    unsigned frameBuffer_ = 0;
    unsigned renderBuffer_ = 0;
    int width_ = 0;
    int height_ = 0;
};

/// Logs "OpenGL error: %s: code 0x%x" and answers false when GL has an error pending.
bool checkGLErrors(const char* label);

}  // namespace platform::gl
