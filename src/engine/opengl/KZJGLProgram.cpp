/*
 * Builds column-major matrices and holds the part of a shader program that its subclasses share.
 * Setting the matrix only records it; setupRun makes the program current and uploads the matrix if
 * it was set since the last upload.
 */
#include "engine/opengl/KZJGLProgram.hpp"

#include <GLES2/gl2.h>

#include <cmath>

#include "engine/opengl/KZJGLTools.hpp"

namespace engine {

KZJGLMatrix identityMatrix() {
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

KZJGLMatrix multiplyMatrix(const KZJGLMatrix& a, const KZJGLMatrix& b) {
    KZJGLMatrix out{};
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0;
            // Element (row, column) is at column * 4 + row. With a = translation by 2 in x and b =
            // scale by 3, out[0] is 3 and out[12] is 2, so x = 1 goes to 5: scaled first, then
            // moved.
            for (int k = 0; k < 4; ++k) sum += a[k * 4 + row] * b[column * 4 + k];
            out[column * 4 + row] = sum;
        }
    }
    return out;
}

KZJGLMatrix translationMatrix(float x, float y, float z) {
    KZJGLMatrix m = identityMatrix();
    m[12] = x;
    m[13] = y;
    m[14] = z;
    return m;
}

KZJGLMatrix scaleMatrix(float x, float y, float z) {
    KZJGLMatrix m = identityMatrix();
    m[0] = x;
    m[5] = y;
    m[10] = z;
    return m;
}

// Positive angles turn from +x towards +y: a quarter turn takes (0, 1) to (-1, 0).
KZJGLMatrix zRotationMatrix(float radians) {
    KZJGLMatrix m = identityMatrix();
    const float c = std::cos(radians), s = std::sin(radians);
    m[0] = c;
    m[1] = s;
    m[4] = -s;
    m[5] = c;
    return m;
}

KZJGLProgram::KZJGLProgram(const std::string& shaderName)
    : KZJGLProgram(KZJGLTools::shaderPath(shaderName, "vsh"), KZJGLTools::shaderPath(shaderName, "fsh")) {}

KZJGLProgram::KZJGLProgram(const std::filesystem::path& vertexPath, const std::filesystem::path& fragmentPath)
    : modelViewMatrix_(identityMatrix()) {
    programID_ = KZJGLTools::compileProgramWithVertexShaderPath(vertexPath, fragmentPath);
    if (!programID_) return;
    glUseProgram(programID_);
    modelViewMatrixUnif_ = glGetUniformLocation(programID_, "modelViewMatrix");
}

KZJGLProgram::~KZJGLProgram() {
    if (programID_) glDeleteProgram(programID_);
}

void KZJGLProgram::setModelViewMatrix(const KZJGLMatrix& matrix) {
    modelViewMatrix_ = matrix;
    modelViewMatrixDirty_ = true;
}

int KZJGLProgram::uniform(const char* name) const {
    // -1 is also GL's answer for an unknown name, so callers have one case to check.
    return programID_ ? glGetUniformLocation(programID_, name) : -1;
}

int KZJGLProgram::attribute(const char* name) const {
    return programID_ ? glGetAttribLocation(programID_, name) : -1;
}

void KZJGLProgram::setupRun() {
    if (!programID_) return;
    glUseProgram(programID_);
    if (modelViewMatrixDirty_) {
        // glUniform writes to the program in use, hence after glUseProgram. The program object
        // keeps the value, so an unchanged matrix needs no upload.
        glUniformMatrix4fv(modelViewMatrixUnif_, 1, GL_FALSE, modelViewMatrix_.data());
        modelViewMatrixDirty_ = false;
    }
}

void KZJGLProgram::run() {
    setupRun();
}

}  // namespace engine
