/*
 * Draws the sweeping arm as a textured triangle and as a coloured line, each by its own program.
 * Both keep the caller's matrix apart from the rotated one in the base class, and each run derives
 * the rotated one afresh. The run then sets up the program and its vertex arrays, and draws.
 */
#include "engine/opengl/KZJGLSweepingArmProgram.hpp"

#include <GLES2/gl2.h>

#include "engine/opengl/KZJGLTools.hpp"

namespace engine {

namespace {
// At angle 0 the triangle's edge from (0, 1) to (0, 0) lies on the green line; the third corner is
// to its left.
const GLfloat kArmPositions[] = {-0.5f, 1, 0, 0, 1, 0, 0, 0, 0};
// The centre takes texture coordinate (0, 0) and the rim end of the arm (1, 0).
const GLfloat kArmTexCoords[] = {1, 0.5f, 1, 0, 0, 0};
const GLfloat kLinePositions[] = {0, 1, 0, 0, 0, 0};
const GLfloat kLineColors[] = {0, 1, 0, 0, 1, 0};

void pointAt(int attribute, int size, const GLfloat* data) {
    // A missing attribute is -1, which the cast would turn into a huge index.
    if (attribute < 0) return;
    glVertexAttribPointer(static_cast<GLuint>(attribute), size, GL_FLOAT, GL_FALSE, 0, data);
    glEnableVertexAttribArray(static_cast<GLuint>(attribute));
}
}  // namespace

KZJGLSweepingArmProgram::KZJGLSweepingArmProgram(const KZJStationResources& resources)
    : KZJGLProgram("sweepingArmTexture"), originalMVMatrix_(identityMatrix()) {
    positionAttrib_ = attribute("aPosition");
    texCoordAttrib_ = attribute("aTexCoord");
    textureUnitUnif_ = uniform("uArmTexture");
    sweepingArmTextureID_ = KZJGLTools::loadTextureWithFileName("Sweeping_Arm", resources);
}

KZJGLSweepingArmProgram::~KZJGLSweepingArmProgram() {
    if (sweepingArmTextureID_) glDeleteTextures(1, &sweepingArmTextureID_);
}

void KZJGLSweepingArmProgram::setModelViewMatrix(const KZJGLMatrix& matrix) {
    originalMVMatrix_ = matrix;
    KZJGLProgram::setModelViewMatrix(matrix);
}

void KZJGLSweepingArmProgram::updateRotation() {
    // The base setter is named because the override would replace originalMVMatrix_, and the turns
    // would add up: angles 0.1, then 0.2 would give 0.3.
    KZJGLProgram::setModelViewMatrix(multiplyMatrix(originalMVMatrix_, zRotationMatrix(armAngle_)));
}

void KZJGLSweepingArmProgram::setupRun() {
    KZJGLProgram::setupRun();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sweepingArmTextureID_);
    glUniform1i(textureUnitUnif_, 0);
    pointAt(positionAttrib_, 3, kArmPositions);
    pointAt(texCoordAttrib_, 2, kArmTexCoords);
}

void KZJGLSweepingArmProgram::run() {
    if (!isValid()) return;
    updateRotation();
    // The base run calls the virtual setupRun, so texture and arrays are in place before the draw.
    KZJGLProgram::run();
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

KZJGLGreenLineProgram::KZJGLGreenLineProgram() : KZJGLProgram("colorShader"), originalMVMatrix_(identityMatrix()) {
    positionAttrib_ = attribute("aPosition");
    colorAttrib_ = attribute("aColor");
}

void KZJGLGreenLineProgram::setModelViewMatrix(const KZJGLMatrix& matrix) {
    originalMVMatrix_ = matrix;
    KZJGLProgram::setModelViewMatrix(matrix);
}

void KZJGLGreenLineProgram::updateRotation() {
    KZJGLProgram::setModelViewMatrix(multiplyMatrix(originalMVMatrix_, zRotationMatrix(armAngle_)));
}

void KZJGLGreenLineProgram::setupRun() {
    KZJGLProgram::setupRun();
    pointAt(positionAttrib_, 3, kLinePositions);
    pointAt(colorAttrib_, 3, kLineColors);
}

void KZJGLGreenLineProgram::run() {
    if (!isValid()) return;
    updateRotation();
    KZJGLProgram::run();
    // Line width is context state, not the program's, so it is set before each draw.
    glLineWidth(2.0f);
    glDrawArrays(GL_LINES, 0, 2);
}

}  // namespace engine
