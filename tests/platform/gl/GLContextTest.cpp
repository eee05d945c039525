/*
 * Exercises GL contexts against a real GLES 2 driver: drawing into an offscreen framebuffer and
 * reading it back, handing a context from one thread to another, nesting scopes and logging GL
 * errors. GL calls act on whichever context is current in the calling thread, so each test opens a
 * Scope on its context before it draws or checks, and the shader helpers rely on their caller
 * having done so.
 */
#include <GLES2/gl2.h>

#include <cstdint>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/foundation/Log.hpp"
#include "platform/gl/Framebuffer.hpp"
#include "platform/gl/GLContext.hpp"

namespace {

using platform::gl::Context;
using platform::gl::Framebuffer;

// Gives null after recording the failure with its description; callers assert on the pointer so
// that a test ends there instead of dereferencing it.
std::shared_ptr<Context> makeContext() {
    auto context = Context::create();
    EXPECT_TRUE(context.ok()) << (context.ok() ? "" : context.error().description);
    return context.ok() ? context.value() : nullptr;
}

// A failed compilation records a test failure but still returns the shader, so the caller goes on
// to link with it.
GLuint compile(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    EXPECT_TRUE(ok);
    return shader;
}

// A program filling the upper half of the viewport (GL's +y) with opaque red.
GLuint upperHalfRedProgram() {
    const GLuint vs = compile(GL_VERTEX_SHADER, "attribute vec2 p; void main() { gl_Position = vec4(p, 0.0, 1.0); }");
    const GLuint fs = compile(GL_FRAGMENT_SHADER,
                              "precision mediump float; void main() { gl_FragColor = vec4(1.0, 0.0, 0.0, 1.0); }");
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // Attribute locations take effect at link time, so this must come before glLinkProgram; slot 0
    // is the one the drawing test feeds.
    glBindAttribLocation(program, 0, "p");
    glLinkProgram(program);
    // The shaders are still attached, so GL only marks them for deletion and frees them along with
    // the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    EXPECT_TRUE(ok);
    return program;
}

std::uint32_t pixelAt(const std::vector<std::uint8_t>& pixels, int width, int x, int y) {
    // Reads the four bytes of a pixel as one native word, which the test expects as 0xAARRGGBB.
    // The width is in pixels and the rows must have no padding between them.
    return reinterpret_cast<const std::uint32_t*>(pixels.data())[y * width + x];
}

TEST(GLContextTest, DrawsIntoAFramebufferAndReadsItBackTopRowFirst) {
    auto context = makeContext();
    ASSERT_TRUE(context);
    Context::Scope scope(*context);
    ASSERT_TRUE(scope.isCurrent());
    Framebuffer framebuffer;
    ASSERT_TRUE(framebuffer.allocate(64, 32));
    EXPECT_EQ(64, framebuffer.width());
    EXPECT_EQ(32, framebuffer.height());

    glViewport(0, 0, 64, 32);
    glClearColor(0, 0, 0.5f, 0.5f);  // premultiplied: half-transparent blue
    glClear(GL_COLOR_BUFFER_BIT);
    const GLuint program = upperHalfRedProgram();
    glUseProgram(program);
    // Corners (-1,0), (1,0), (-1,1) and (1,1): the full width, from the middle up to GL's top
    // edge. GL reads this array at the draw call, so it must live until then.
    const GLfloat strip[] = {-1, 0, 1, 0, -1, 1, 1, 1};
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, strip);
    glEnableVertexAttribArray(0);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    // The program is still in use, so GL puts off the deletion until it no longer is.
    glDeleteProgram(program);
    EXPECT_TRUE(platform::gl::checkGLErrors("draw"));

    std::vector<std::uint8_t> pixels(64 * 32 * 4);
    framebuffer.readPixels(pixels.data(), 64 * 4);
    EXPECT_EQ(0xFFFF0000u, pixelAt(pixels, 64, 10, 2));       // top of the picture: GL's upper half
    const std::uint32_t clear = pixelAt(pixels, 64, 10, 29);  // bottom: the clear colour
    // 0.5 of 255 is 127.5, which may be stored as 127 or 128, hence the tolerance of 1.
    EXPECT_NEAR(128, clear >> 24, 1);
    EXPECT_EQ(0u, (clear >> 8) & 0xFFFF);
    EXPECT_NEAR(128, clear & 0xFF, 1);
}

TEST(GLContextTest, AContextMovesBetweenThreadsThroughScopes) {
    auto context = makeContext();
    ASSERT_TRUE(context);
    bool workerDrew = false;
    std::thread worker([&] {
        Context::Scope scope(*context);
        workerDrew = scope.isCurrent() && context->isCurrent();
    });
    // After the join the worker's scope has ended, so this thread can make the context current
    // below.
    worker.join();
    EXPECT_TRUE(workerDrew);
    EXPECT_FALSE(context->isCurrent());
    Context::Scope scope(*context);
    EXPECT_TRUE(scope.isCurrent());
}

TEST(GLContextTest, NestedScopesRestoreTheOuterContext) {
    auto outer = makeContext();
    auto inner = makeContext();
    ASSERT_TRUE(outer && inner);
    Context::Scope outerScope(*outer);
    {
        Context::Scope innerScope(*inner);
        EXPECT_TRUE(inner->isCurrent());
    }
    EXPECT_TRUE(outer->isCurrent());
}

TEST(GLContextTest, AGLErrorIsLoggedWithItsLabel) {
    auto context = makeContext();
    ASSERT_TRUE(context);
    Context::Scope scope(*context);
    platform::LogCapture log;
    glBindTexture(0x1234, 0);  // not a texture target
    EXPECT_FALSE(platform::gl::checkGLErrors("bind"));
    EXPECT_TRUE(log.contains("OpenGL error: bind: code 0x500"));
}

}  // namespace
