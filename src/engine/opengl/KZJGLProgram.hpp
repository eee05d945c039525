#pragma once

#include <array>
#include <filesystem>
#include <string>

namespace engine {

/// A 4 x 4 matrix, column-major, as GL takes it.
using KZJGLMatrix = std::array<float, 16>;
KZJGLMatrix identityMatrix();
/// a x b (b applies to the vertices first).
KZJGLMatrix multiplyMatrix(const KZJGLMatrix& a, const KZJGLMatrix& b);
KZJGLMatrix translationMatrix(float x, float y, float z);
KZJGLMatrix scaleMatrix(float x, float y, float z);
KZJGLMatrix zRotationMatrix(float radians);

/// A linked shader program with its "modelViewMatrix" uniform. Every call runs with the GL
/// lock held and the program's context current; destroying it deletes the program.
class KZJGLProgram {
public:
    virtual ~KZJGLProgram();
    KZJGLProgram(const KZJGLProgram&) = delete;
    KZJGLProgram& operator=(const KZJGLProgram&) = delete;

    /// Whether the shaders compiled and linked (a program that did not draws nothing).
    bool isValid() const { return programID_ != 0; }
    unsigned programID() const { return programID_; }

    const KZJGLMatrix& modelViewMatrix() const { return modelViewMatrix_; }
    virtual void setModelViewMatrix(const KZJGLMatrix& matrix);

    /// Makes the program current and uploads the matrix when it changed.
    virtual void setupRun();
    virtual void run();

protected:
    /// Compiles the shader resources `<name>.vsh` and `<name>.fsh` and links them.
    explicit KZJGLProgram(const std::string& shaderName);
    KZJGLProgram(const std::filesystem::path& vertexPath, const std::filesystem::path& fragmentPath);
    int uniform(const char* name) const;
    int attribute(const char* name) const;

    KZJGLMatrix modelViewMatrix_;

private:
    unsigned programID_ = 0;
    int modelViewMatrixUnif_ = -1;
    bool modelViewMatrixDirty_ = true;
};

}  // namespace engine
