#pragma once

#include "engine/opengl/KZJGLProgram.hpp"

namespace engine {

/// The common base of the two radar programs: the scan shown ahead of the arm (current)
/// and the scan being revealed behind it (new), the arm's angle and the picture's opacity.
/// A new scan becomes the current one when the arm has come round to the angle at which
/// it arrived. Owns both scan textures.
class KZJGLSweepingRadarProgram : public KZJGLProgram {
public:
    ~KZJGLSweepingRadarProgram() override;

    /// A new scan to reveal (0: none); a scan still waiting is dropped.
    void setBGTexture(unsigned texture);
    void clearDrawingTextures();
    void setBGAlphaValue(float alpha) { bgAlphaValue_ = alpha; }
    float bgAlphaValue() const { return bgAlphaValue_; }
    float armAngle() const { return armAngle_; }
    virtual void setArmAngle(float angle) { armAngle_ = angle; }
    static void deleteTexture(unsigned texture);
    static void updateViewportToSize(int width, int height);

    unsigned currentBGImageTextureID() const { return current_; }
    unsigned newBGImageTextureID() const { return new_; }
    unsigned emptyTextureID() const { return empty_; }
    float newTexStartAngle() const { return newTexStartAngle_; }
    bool hasScanTexture() const { return current_ != empty_ || new_ != empty_; }

    void setupRun() override;
    void run() override;

protected:
    explicit KZJGLSweepingRadarProgram(const std::string& shaderName);
    /// Draws one frame (the program is set up); only called while a scan is present.
    virtual void drawScan() {}
    bool newTextureWaiting() const { return new_ != empty_; }

private:
    void deleteUnlessEmpty(unsigned texture) const;

    unsigned current_ = 0;
    unsigned new_ = 0;
    unsigned empty_ = 0;
    float newTexStartAngle_ = 0;
    float bgAlphaValue_ = 1;
    int bgAlphaValueUnif_ = -1;
    float prevArmAngle_ = 0;
    float armAngle_ = 0;
};

}  // namespace engine
