#pragma once

#include "engine/foundation/images/KZJStationResources.hpp"
#include "engine/opengl/KZJGLProgram.hpp"

namespace engine {

/// The arm picture of the texture path (shaders "sweepingArmTexture"): the image
/// "Sweeping_Arm" on a triangle left of the arm, turned to the arm's angle.
class KZJGLSweepingArmProgram : public KZJGLProgram {
public:
    /// The arm picture is found in `resources`, its engine's.
    explicit KZJGLSweepingArmProgram(const KZJStationResources& resources);
    ~KZJGLSweepingArmProgram() override;

    void setModelViewMatrix(const KZJGLMatrix& matrix) override;
    void setArmAngle(float angle) { armAngle_ = angle; }
    void updateRotation();
    void setupRun() override;
    void run() override;
    unsigned sweepingArmTextureID() const { return sweepingArmTextureID_; }

private:
    unsigned sweepingArmTextureID_ = 0;
    int positionAttrib_ = -1;
    int texCoordAttrib_ = -1;
    int textureUnitUnif_ = -1;
    KZJGLMatrix originalMVMatrix_;
    float armAngle_ = 0;
};

/// The arm line of the texture path (shaders "colorShader"): a green line from the
/// centre to the rim, turned to the arm's angle.
class KZJGLGreenLineProgram : public KZJGLProgram {
public:
    KZJGLGreenLineProgram();

    void setModelViewMatrix(const KZJGLMatrix& matrix) override;
    void setArmAngle(float angle) { armAngle_ = angle; }
    void updateRotation();
    void setupRun() override;
    void run() override;

private:
    int positionAttrib_ = -1;
    int colorAttrib_ = -1;
    KZJGLMatrix originalMVMatrix_;
    float armAngle_ = 0;
};

}  // namespace engine
