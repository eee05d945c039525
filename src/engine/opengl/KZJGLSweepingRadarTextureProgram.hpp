#pragma once

#include <array>
#include <memory>

#include "engine/opengl/KZJGLSweepingArmProgram.hpp"
#include "engine/opengl/KZJGLSweepingRadarProgram.hpp"

namespace engine {

/// Draws the radar disc from square scan textures as triangle fans (shaders
/// "sweepingRadarTexture"), with the arm picture and, while a new scan is being
/// revealed, the arm line: the drawing for machines too slow for the polar program.
class KZJGLSweepingRadarTextureProgram : public KZJGLSweepingRadarProgram {
public:
    /// The arm picture is found in `resources`, its engine's.
    explicit KZJGLSweepingRadarTextureProgram(const KZJStationResources& resources);

    void setModelViewMatrix(const KZJGLMatrix& matrix) override;
    void setArmAngle(float angle) override;
    /// Fills the five rim angles of a fan from `start` to `end` (radians, counter-clockwise).
    static void updateVertexData(std::array<float, 6>& out, float start, float end);

    void setupRun() override;
    void run() override;

private:
    int positionAttrib_ = -1;
    int vertexAngleAttrib_ = -1;
    int textureUnif_ = -1;
    std::array<float, 6> currentGeometryAngles_{};
    std::array<float, 6> newGeometryAngles_{};
    std::unique_ptr<KZJGLSweepingArmProgram> armProgram_;
    std::unique_ptr<KZJGLGreenLineProgram> armLineProgram_;
};

}  // namespace engine
