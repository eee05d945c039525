/*
 * Holds the textures of two radar scans and moves the new one into the current one's place as the
 * arm turns. A shared transparent texture stands for "no scan", so both slots can be bound, and it
 * is deleted only with the program.
 */
#include "engine/opengl/KZJGLSweepingRadarProgram.hpp"

#include <GLES2/gl2.h>

#include <cmath>
#include <cstdint>

#include "engine/opengl/KZJGLTools.hpp"

namespace engine {

KZJGLSweepingRadarProgram::KZJGLSweepingRadarProgram(const std::string& shaderName) : KZJGLProgram(shaderName) {
    const std::uint8_t transparent[4] = {0, 0, 0, 0};
    empty_ = KZJGLTools::loadTextureWithImageData(transparent, 1, 1, GL_NEAREST);
    current_ = new_ = empty_;
    bgAlphaValueUnif_ = uniform("bgAlphaValue");
}

KZJGLSweepingRadarProgram::~KZJGLSweepingRadarProgram() {
    deleteUnlessEmpty(current_);
    deleteUnlessEmpty(new_);
    deleteTexture(empty_);
}

void KZJGLSweepingRadarProgram::deleteUnlessEmpty(unsigned texture) const {
    if (texture != empty_) deleteTexture(texture);
}

void KZJGLSweepingRadarProgram::deleteTexture(unsigned texture) {
    if (texture) glDeleteTextures(1, &texture);
}

void KZJGLSweepingRadarProgram::updateViewportToSize(int width, int height) {
    glViewport(0, 0, width, height);
}

void KZJGLSweepingRadarProgram::setBGTexture(unsigned texture) {
    newTexStartAngle_ = armAngle_;
    // Starts the comparison in setupRun at sine 0, so the new scan is not promoted on its first
    // frame.
    prevArmAngle_ = armAngle_;
    deleteUnlessEmpty(new_);
    new_ = texture ? texture : empty_;
}

void KZJGLSweepingRadarProgram::clearDrawingTextures() {
    deleteUnlessEmpty(current_);
    deleteUnlessEmpty(new_);
    current_ = new_ = empty_;
}

void KZJGLSweepingRadarProgram::setupRun() {
    KZJGLProgram::setupRun();
    // The arm has come round to where the new scan arrived: it is now the current one.
    const double before = std::sin(static_cast<double>(prevArmAngle_) - newTexStartAngle_);
    const double now = std::sin(static_cast<double>(armAngle_) - newTexStartAngle_);
    // With a rising angle, the sine turns from negative to positive as a full turn ends. Start
    // 1.0, previous 7.2, now 7.3: sin 6.2 is about -0.08, sin 6.3 about 0.02, so the scan moves
    // up. Angles wrapped by a full turn give the same sines.
    if (before < 0 && now >= 0 && new_ != empty_) {
        deleteUnlessEmpty(current_);
        current_ = new_;
        new_ = empty_;
    }
    if (bgAlphaValueUnif_ >= 0) glUniform1f(bgAlphaValueUnif_, bgAlphaValue_);
    prevArmAngle_ = armAngle_;
}

void KZJGLSweepingRadarProgram::run() {
    if (!isValid() || !hasScanTexture()) return;
    setupRun();
    drawScan();
}

}  // namespace engine
