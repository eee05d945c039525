/*
 * Turns and draws the radar sweep by running one GL program per frame. The program is made when
 * the drawing loop starts and freed when it stops, so between those points the methods that need
 * it return early or only store their value. Work that creates, fills or frees GL objects first
 * makes the view's context current through a scope. The transparency is kept outside the program
 * and so survives a stop and a new start.
 */
#include "engine/radar/KZJSweepingRadarGLViewController.hpp"

#include <GLES2/gl2.h>

#include <cmath>
#include <utility>

#include "engine/foundation/util/KZJUtil.hpp"
#include "engine/opengl/KZJGLSweepingRadarPolarProgram.hpp"
#include "engine/opengl/KZJGLSweepingRadarTextureProgram.hpp"
#include "engine/opengl/KZJGLTools.hpp"
#include "engine/opengl/KZJGLView.hpp"
#include "engine/opengl/KZJRadialTextureRender.hpp"
#include "engine/radar/RadarData.hpp"
#include "platform/foundation/RunLoop.hpp"

namespace engine {

KZJSweepingRadarGLViewController::KZJSweepingRadarGLViewController(platform::ui::Rect frame,
                                                                   KZJStationResources resources)
    : KZJGLViewController(frame), resources_(std::move(resources)) {
    // With start position 0, rfind can match only at the beginning, which makes this a prefix
    // test: "iPad3,1" matches, "iPad13,1" does not.
    if (KZJUtil::deviceModelID().rfind("iPad3", 0) == 0) view()->setContentScaleFactor(1.0);
    setExcludePauseDuration(true);
}

KZJSweepingRadarGLViewController::~KZJSweepingRadarGLViewController() {
    // The program has to be freed while its context can still be made current; left to member
    // destruction, it would go with no scope around it.
    stopDrawAnimation();
}

void KZJSweepingRadarGLViewController::drawAnimatedWithFrameInterval(double frameInterval) {
    // Read before the base call, which can create the display link. A call that finds the loop
    // already running must not make a second program.
    const bool starting = !displayLink();
    KZJGLViewController::drawAnimatedWithFrameInterval(frameInterval);
    if (!starting || program_ || !view()->context()) return;
    KZJGLContext::Scope scope(*view()->context());
    if (KZJGLTools::slowGLPlatform()) {
        program_ = std::make_unique<KZJGLSweepingRadarTextureProgram>(resources_);
    } else {
        program_ = std::make_unique<KZJGLSweepingRadarPolarProgram>();
    }
    // A new program does not know the transparency set earlier, perhaps before the loop started,
    // so it is applied here.
    program_->setBGAlphaValue(1 - transparency_);
}

void KZJSweepingRadarGLViewController::stopDrawAnimation() {
    if (program_ && view()->context()) {
        KZJGLContext::Scope scope(*view()->context());
        program_.reset();
    }
    KZJGLViewController::stopDrawAnimation();
}

void KZJSweepingRadarGLViewController::setViewFrame(platform::ui::Rect frame, double scaleFactor) {
    view()->setContentScaleFactor(scaleFactor);
    setNewFrame(frame);
}

// Without a program or context the scan is dropped and not stored, so the caller has to hand it
// over again once drawing has started.
void KZJSweepingRadarGLViewController::setRadarData(const RadarData& data) {
    if (!program_ || !view()->context()) return;
    const auto& image = data.textureImageData;
    KZJGLContext::Scope scope(*view()->context());
    unsigned texture = 0;
    // The polar program takes the scan image as it is, together with its radius; GL_NEAREST keeps
    // neighbouring cells from being blended. The other program gets a texture that
    // KZJRadialTextureRender has prepared from the same image.
    if (auto* polar = dynamic_cast<KZJGLSweepingRadarPolarProgram*>(program_.get())) {
        polar->setRadarRadius(data.beamLength);
        texture = KZJGLTools::loadTextureWithImageData(image.imageData.data(), image.width, image.height, GL_NEAREST);
    } else {
        texture = KZJRadialTextureRender::textureForRadarData(image.imageData.data(), image.width, image.height);
    }
    program_->setBGTexture(texture);
}

void KZJSweepingRadarGLViewController::clearCurrentData() {
    if (program_ && view()->context()) {
        KZJGLContext::Scope scope(*view()->context());
        program_->clearDrawingTextures();
    }
    forceClearFrame();
}

void KZJSweepingRadarGLViewController::setBackgroundTransparency(float transparency) {
    transparency_ = transparency;
    if (program_) program_->setBGAlphaValue(1 - transparency);
}

KZJGLMatrix KZJSweepingRadarGLViewController::placementMatrix(const platform::map::MapRect& radarRect,
                                                              const platform::map::MapRect& mapRect) {
    // GL coordinates run from -1 to 1 across the view, hence the factor 2. With a map 400 wide and
    // a radar rect 100 wide whose centre lies 50 to the right of the map's, tx is 2 * 50 / 400 =
    // 0.25 and sx is 100 / 400 = 0.25.
    const double tx = 2 * (radarRect.midX() - mapRect.midX()) / mapRect.width();
    const double ty = 2 * (mapRect.midY() - radarRect.midY()) / mapRect.height();  // map y grows downward
    const double sx = std::fabs(radarRect.width() / mapRect.width());
    const double sy = std::fabs(radarRect.height() / mapRect.height());
    return multiplyMatrix(translationMatrix(static_cast<float>(tx), static_cast<float>(ty), 0),
                          scaleMatrix(static_cast<float>(sx), static_cast<float>(sy), 1));
}

void KZJSweepingRadarGLViewController::updatePositionRadarRect(const platform::map::MapRect& radarRect,
                                                               const platform::map::MapRect& mapRect) {
    // placementMatrix divides by the width and height of the map, so an empty map rect is turned
    // away here.
    if (!program_ || mapRect.width() <= 0 || mapRect.height() <= 0) return;
    // The matrix is program state the frame loop reads: change it under the GL lock.
    std::lock_guard lock(platform::gl::glLock());
    program_->setModelViewMatrix(placementMatrix(radarRect, mapRect));
}

float KZJSweepingRadarGLViewController::armAngle() const {
    return program_ ? program_->armAngle() : 0.0f;
}

void KZJSweepingRadarGLViewController::setArmAngle(float angle) {
    if (program_) program_->setArmAngle(angle);
}

void KZJSweepingRadarGLViewController::updateAnimation(double elapsed) {
    if (!program_) return;
    // fmod keeps the angle within one turn. At 60 frames a second a step adds about 0.0175
    // radians, so from 6.28 the sum 6.2975 wraps to 0.0143.
    const float angle = std::fmod(static_cast<float>(elapsed * kArmSpeed) + program_->armAngle(), 6.2831855f);
    program_->setArmAngle(angle);
}

void KZJSweepingRadarGLViewController::draw() {
    // With no program nothing is drawn, and a waiting callback stays in place until a frame really
    // is.
    if (!program_) return;
    program_->run();
    // Dispatched, so it runs after this frame is presented.
    if (nextFrameDrawn_) platform::dispatchMain(std::exchange(nextFrameDrawn_, nullptr));
}

void KZJSweepingRadarGLViewController::whenNextFrameDrawn(std::function<void()> callback) {
    // There is room for one callback, which runs once: a second one set before the next frame
    // replaces the first.
    nextFrameDrawn_ = std::move(callback);
}

}  // namespace engine
