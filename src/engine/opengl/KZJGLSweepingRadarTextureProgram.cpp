/*
 * Paints the radar disc as triangle fans cut by angle. With no scan waiting, one fan covers the
 * whole circle; otherwise the new texture fills the sector from its start angle to the arm and the
 * current texture fills the rest. The matrix and the arm angle are passed on to the two arm
 * programs, so that the layers stay aligned.
 */
#include "engine/opengl/KZJGLSweepingRadarTextureProgram.hpp"

#include <GLES2/gl2.h>

#include <cmath>

namespace engine {

namespace {
constexpr float kTwoPi = 6.2831855f;
constexpr float kRim = 1.4142135f;
// Read as six x, y pairs: the centre, then five times the same rim point, which the vertex angles
// tell apart. A fan triangle spans at most a quarter turn, so its outer edge comes as near as
// 1.4142 x cos 45° = 1 to the centre and the unit circle stays covered.
const GLfloat kFanPositions[] = {0, 0, 0, kRim, 0, kRim, 0, kRim, 0, kRim, 0, kRim};
// The whole circle: the centre, then 0, -pi/2, -pi, -3pi/2 and 0 again.
const std::array<float, 6> kFullCircle = {0, 0, -1.5707964f, -3.1415927f, -4.712389f, 0};
}  // namespace

KZJGLSweepingRadarTextureProgram::KZJGLSweepingRadarTextureProgram(const KZJStationResources& resources)
    : KZJGLSweepingRadarProgram("sweepingRadarTexture"),
      armProgram_(std::make_unique<KZJGLSweepingArmProgram>(resources)),
      armLineProgram_(std::make_unique<KZJGLGreenLineProgram>()) {
    positionAttrib_ = attribute("vertexPosition");
    vertexAngleAttrib_ = attribute("vertexAngle");
    textureUnif_ = uniform("uTexture");
}

void KZJGLSweepingRadarTextureProgram::setModelViewMatrix(const KZJGLMatrix& matrix) {
    KZJGLSweepingRadarProgram::setModelViewMatrix(matrix);
    armProgram_->setModelViewMatrix(matrix);
    armLineProgram_->setModelViewMatrix(matrix);
}

void KZJGLSweepingRadarTextureProgram::setArmAngle(float angle) {
    KZJGLSweepingRadarProgram::setArmAngle(angle);
    armProgram_->setArmAngle(angle);
    armLineProgram_->setArmAngle(angle);
}

void KZJGLSweepingRadarTextureProgram::updateVertexData(std::array<float, 6>& out, float start, float end) {
    // Adding a turn lets the sector run through zero: 4.712 to 1.571 becomes 4.712 to 7.854 with a
    // step of 0.785, so out[1] is -4.712 and out[5] is -1.571. The centre's out[0] is left as it
    // is.
    if (end < start) end += kTwoPi;
    const float step = (end - start) / 4;
    for (int k = 1; k <= 5; ++k) out[k] = -std::fmod(start + static_cast<float>(k - 1) * step + kTwoPi, kTwoPi);
}

void KZJGLSweepingRadarTextureProgram::setupRun() {
    KZJGLSweepingRadarProgram::setupRun();
    if (positionAttrib_ >= 0) {
        glVertexAttribPointer(static_cast<GLuint>(positionAttrib_), 2, GL_FLOAT, GL_FALSE, 0, kFanPositions);
        glEnableVertexAttribArray(static_cast<GLuint>(positionAttrib_));
    }
    glUniform1i(textureUnif_, 0);
}

void KZJGLSweepingRadarTextureProgram::run() {
    if (!isValid()) return;
    if (hasScanTexture()) {
        setupRun();
        auto drawFan = [this](unsigned texture, const std::array<float, 6>& angles) {
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, texture);
            if (vertexAngleAttrib_ >= 0) {
                // This is a client-side array: GL keeps the pointer and reads the angles at
                // glDrawArrays, so they must live until then.
                glVertexAttribPointer(static_cast<GLuint>(vertexAngleAttrib_), 1, GL_FLOAT, GL_FALSE, 0, angles.data());
                glEnableVertexAttribArray(static_cast<GLuint>(vertexAngleAttrib_));
            }
            glDrawArrays(GL_TRIANGLE_FAN, 0, 6);
        };
        const std::array<float, 6>* angles = &kFullCircle;
        if (newTextureWaiting()) {
            updateVertexData(newGeometryAngles_, newTexStartAngle(), armAngle());
            updateVertexData(currentGeometryAngles_, armAngle(), newTexStartAngle());
            drawFan(newBGImageTextureID(), newGeometryAngles_);
            angles = &currentGeometryAngles_;
        }
        // The new scan may have become the current one in setupRun: re-read the slots.
        drawFan(currentBGImageTextureID(), *angles);
    }
    glEnable(GL_BLEND);
    // Adds the arm picture's colours to what is already drawn, so its black parts leave the disc
    // unchanged.
    glBlendFunc(GL_ONE, GL_ONE);
    armProgram_->run();
    glDisable(GL_BLEND);
    if (newTextureWaiting()) armLineProgram_->run();
    if (vertexAngleAttrib_ >= 0) glDisableVertexAttribArray(static_cast<GLuint>(vertexAngleAttrib_));
}

}  // namespace engine
