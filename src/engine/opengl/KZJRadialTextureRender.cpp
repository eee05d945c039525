/*
 * Converts a polar scan image into a square picture by drawing it once into a texture.
 * textureForRadarData makes the target texture and a temporary frame buffer around it, runs a
 * short-lived program over a quad, and then puts back the caller's binding and viewport. The polar
 * upload belongs to the program and dies with it, while the square texture passes to the caller.
 */
#include "engine/opengl/KZJRadialTextureRender.hpp"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstdio>

#include "engine/opengl/KZJGLTools.hpp"
#include "platform/foundation/Log.hpp"

namespace engine {

namespace {
// Four corners of the square from -1 to 1 as x, y, z; the indices below join them into two
// triangles that share the diagonal from corner 0 to corner 2.
const GLfloat kQuad[] = {1, -1, 0, 1, 1, 0, -1, 1, 0, -1, -1, 0};
const GLubyte kIndices[] = {0, 1, 2, 2, 3, 0};
}  // namespace

KZJRadialTextureProgram::KZJRadialTextureProgram() : KZJGLProgram("radialTexture") {
    positionAttrib_ = attribute("vertexPosition");
    centerPointUnif_ = uniform("centerPoint");
    sweepingRadarTexUnif_ = uniform("radialTexture");
}

KZJRadialTextureProgram::~KZJRadialTextureProgram() {
    if (radialTextureID_) glDeleteTextures(1, &radialTextureID_);
}

void KZJRadialTextureProgram::loadRadarData(const std::uint8_t* image, float width, float height) {
    if (radialTextureID_) glDeleteTextures(1, &radialTextureID_);
    radialTextureID_ = KZJGLTools::loadTextureWithImageData(image, width, height, GL_LINEAR);
}

void KZJRadialTextureProgram::setCenterPoint(float x, float y) {
    centerPoint_[0] = x;
    centerPoint_[1] = y;
}

void KZJRadialTextureProgram::run() {
    if (!isValid()) return;
    KZJGLProgram::run();
    glUniform2f(centerPointUnif_, centerPoint_[0], centerPoint_[1]);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, radialTextureID_);
    glUniform1i(sweepingRadarTexUnif_, 0);
    if (positionAttrib_ >= 0) {
        glVertexAttribPointer(static_cast<GLuint>(positionAttrib_), 3, GL_FLOAT, GL_FALSE, 0, kQuad);
        glEnableVertexAttribArray(static_cast<GLuint>(positionAttrib_));
    }
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_BYTE, kIndices);
}

int KZJRadialTextureRender::getTextureSizeForImageSize(float width, float) {
    GLint dims[2] = {0, 0};
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, dims);
    // The image's width is the radius, so the square is twice as wide, up to the smaller viewport
    // limit: with limits of 4096 x 2048, a width of 300 gives 600 and a width of 1500 gives 2048.
    // The height plays no part.
    return std::min(static_cast<int>(2 * width), std::min(dims[0], dims[1]));
}

unsigned KZJRadialTextureRender::createTextureWithSize(int side) {
    return KZJGLTools::loadTextureWithImageData(nullptr, static_cast<float>(side), static_cast<float>(side), GL_LINEAR);
}

unsigned KZJRadialTextureRender::createFramebufferForTexture(unsigned texture) {
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    // The new frame buffer stays bound on success, so the caller's next draw goes straight into
    // the texture.
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        char text[16];
        std::snprintf(text, sizeof text, "%x", status);
        platform::log(std::string("Wrong texture framebuffer status: ") + text);
        glDeleteFramebuffers(1, &framebuffer);
        return 0;
    }
    return framebuffer;
}

void KZJRadialTextureRender::deleteTexture(unsigned texture) {
    if (texture) glDeleteTextures(1, &texture);
}

void KZJRadialTextureRender::deleteFramebuffer(unsigned framebuffer) {
    if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
}

unsigned KZJRadialTextureRender::textureForRadarData(const std::uint8_t* image, float width, float height) {
    GLint savedFramebuffer = 0;
    GLint savedViewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &savedFramebuffer);
    glGetIntegerv(GL_VIEWPORT, savedViewport);
    const int side = getTextureSizeForImageSize(width, height);
    if (side <= 0) return 0;
    unsigned texture = createTextureWithSize(side);
    const unsigned framebuffer = createFramebufferForTexture(texture);
    if (framebuffer) {
        glViewport(0, 0, side, side);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        {
            // The inner block destroys the program, and with it the polar texture, as soon as the
            // draw is issued.
            KZJRadialTextureProgram program;
            program.setCenterPoint(static_cast<float>(side) / 2, static_cast<float>(side) / 2);
            program.loadRadarData(image, width, height);
            program.run();
        }
        // This frees the frame buffer but not the attached texture, which is the result.
        deleteFramebuffer(framebuffer);
    } else {
        deleteTexture(texture);
        texture = 0;
    }
    glViewport(savedViewport[0], savedViewport[1], savedViewport[2], savedViewport[3]);
    // Deleting a bound frame buffer sets the binding to 0, so the saved one must be bound again on
    // both paths.
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(savedFramebuffer));
    return texture;
}

}  // namespace engine
