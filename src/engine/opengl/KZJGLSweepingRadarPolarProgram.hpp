#pragma once

#include "engine/opengl/KZJGLSweepingRadarProgram.hpp"

namespace engine {

/// Draws the radar disc straight from the polar scan images in one pass (shaders
/// "sweepingRadarPolar"): each fragment looks up its range and bearing, the new scan in
/// the sector the arm has swept since it arrived, the current scan elsewhere, and the arm.
class KZJGLSweepingRadarPolarProgram : public KZJGLSweepingRadarProgram {
public:
    KZJGLSweepingRadarPolarProgram();

    float radarRadius() const { return radarRadius_; }
    void setRadarRadius(float metres) { radarRadius_ = metres; }

    void setupRun() override;

protected:
    void drawScan() override;

private:
    int positionAttrib_ = -1;
    int newBGTexStartAngleUnif_ = -1;
    int armAngleUnif_ = -1;
    int currentBGTexUnif_ = -1;
    int newBGTexUnif_ = -1;
    int newBGTexFlagUnif_ = -1;
    float radarRadius_ = 0;
};

}  // namespace engine
