#pragma once

#include <cstdint>

#include "engine/opengl/KZJGLProgram.hpp"

namespace engine {

/// Renders a polar scan image (shaders "radialTexture"): each pixel at distance d from the
/// centre point and bearing b (clockwise from +y) shows the polar texel at (d / radius,
/// b / 360 degrees); pixels beyond the radius stay transparent.
class KZJRadialTextureProgram : public KZJGLProgram {
public:
    KZJRadialTextureProgram();
    ~KZJRadialTextureProgram() override;

    /// Uploads the polar image (RGBA, `width` x `height`) with linear filtering.
    void loadRadarData(const std::uint8_t* image, float width, float height);
    void setCenterPoint(float x, float y);
    void run() override;

private:
    int positionAttrib_ = -1;
    int centerPointUnif_ = -1;
    int sweepingRadarTexUnif_ = -1;
    float centerPoint_[2] = {0, 0};
    unsigned radialTextureID_ = 0;
};

/// Turns a polar scan image into a square texture once per scan, for the texture program.
class KZJRadialTextureRender {
public:
    /// (s, s) with s = min(2 x width, the largest viewport side).
    static int getTextureSizeForImageSize(float width, float height);
    static unsigned createTextureWithSize(int side);
    /// 0 after logging "Wrong texture framebuffer status: %x" when incomplete.
    static unsigned createFramebufferForTexture(unsigned texture);
    static void deleteTexture(unsigned texture);
    static void deleteFramebuffer(unsigned framebuffer);
    /// The square texture, or 0; restores the frame buffer binding and the viewport.
    static unsigned textureForRadarData(const std::uint8_t* image, float width, float height);
};

}  // namespace engine
