/*
 * Draws one rectangle over which the fragment shader paints the radar disc, with the current scan
 * on texture unit 0 and the new one on unit 1. The base class's run calls setupRun and then
 * drawScan.
 */
#include "engine/opengl/KZJGLSweepingRadarPolarProgram.hpp"

#include <GLES2/gl2.h>

namespace engine {

namespace {
// Corners in strip order: top left, top right, bottom left, bottom right, giving two triangles.
const GLfloat kStrip[] = {-1, 1, 0, 1, 1, 0, -1, -1, 0, 1, -1, 0};
}

KZJGLSweepingRadarPolarProgram::KZJGLSweepingRadarPolarProgram() : KZJGLSweepingRadarProgram("sweepingRadarPolar") {
    positionAttrib_ = attribute("vertexPosition");
    newBGTexStartAngleUnif_ = uniform("newBGTexStartAngle");
    armAngleUnif_ = uniform("armAngle");
    currentBGTexUnif_ = uniform("currentBGTexture");
    newBGTexUnif_ = uniform("newBGTexture");
    newBGTexFlagUnif_ = uniform("newBGTextureFlag");
}

void KZJGLSweepingRadarPolarProgram::setupRun() {
    // Must come first: it may make the new scan the current one, which changes the texture ids
    // bound below.
    KZJGLSweepingRadarProgram::setupRun();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, currentBGImageTextureID());
    glUniform1i(currentBGTexUnif_, 0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, newBGImageTextureID());
    glUniform1i(newBGTexUnif_, 1);
    // Leaves unit 0 active, so that later texture binds do not land on unit 1.
    glActiveTexture(GL_TEXTURE0);
    glUniform1f(newBGTexFlagUnif_, newTextureWaiting() ? 1.0f : 0.0f);
    glUniform1f(newBGTexStartAngleUnif_, newTexStartAngle());
    glUniform1f(armAngleUnif_, armAngle());
    if (positionAttrib_ >= 0) {
        glVertexAttribPointer(static_cast<GLuint>(positionAttrib_), 3, GL_FLOAT, GL_FALSE, 0, kStrip);
        glEnableVertexAttribArray(static_cast<GLuint>(positionAttrib_));
    }
}

void KZJGLSweepingRadarPolarProgram::drawScan() {
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

}  // namespace engine
