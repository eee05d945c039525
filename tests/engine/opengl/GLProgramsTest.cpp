/*
 * Runs the radar GL programs against a real context and checks them by GL state, returned values
 * and pixels read back. The fixture makes a context current and binds a 64x64 framebuffer before a
 * test body runs, since compiling shaders and creating textures need a current context. Programs
 * own the scan textures handed to them, so the tests ask GL whether a texture name still exists.
 * The polar image test also relies on the fixture's framebuffer and viewport as the state that
 * rendering must restore.
 */
#include <GLES2/gl2.h>

#include <array>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/opengl/KZJGLSweepingArmProgram.hpp"
#include "engine/opengl/KZJGLSweepingRadarPolarProgram.hpp"
#include "engine/opengl/KZJGLSweepingRadarTextureProgram.hpp"
#include "engine/opengl/KZJGLTools.hpp"
#include "engine/opengl/KZJGLView.hpp"
#include "engine/opengl/KZJRadialTextureRender.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/gl/Framebuffer.hpp"

namespace {

using namespace engine;

class GLProgramsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The ASSERT stops SetUp here on failure, so the null context is not dereferenced two
        // lines later.
        auto context = KZJGLContext::create();
        ASSERT_TRUE(context.ok());
        context_ = context.value();
        scope_ = std::make_unique<KZJGLContext::Scope>(*context_);
        framebuffer_ = std::make_unique<platform::gl::Framebuffer>();
        ASSERT_TRUE(framebuffer_->allocate(64, 64));
        glViewport(0, 0, 64, 64);
    }
    void TearDown() override {
        // The framebuffer holds GL objects, so it is released while the scope still keeps the
        // context current; context_ itself outlives both.
        framebuffer_.reset();
        scope_.reset();
    }

    std::shared_ptr<KZJGLContext> context_;
    std::unique_ptr<KZJGLContext::Scope> scope_;
    std::unique_ptr<platform::gl::Framebuffer> framebuffer_;
};

TEST_F(GLProgramsTest, EveryShaderPairCompilesAndLinksUnderLlvmpipe) {
    // The capture starts before the programs are built, because their constructors compile the
    // shaders and that is when a message would be logged.
    platform::LogCapture log;
    KZJGLSweepingRadarPolarProgram polar;
    KZJGLSweepingRadarTextureProgram texture({});
    KZJGLSweepingArmProgram arm({});
    KZJGLGreenLineProgram line;
    KZJRadialTextureProgram radial;
    EXPECT_TRUE(polar.isValid());
    EXPECT_TRUE(texture.isValid());
    EXPECT_TRUE(arm.isValid());
    EXPECT_NE(0u, arm.sweepingArmTextureID()) << "the arm picture is a resource";
    EXPECT_TRUE(line.isValid());
    EXPECT_TRUE(radial.isValid());
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    EXPECT_TRUE(KZJGLView::checkGLErrors("programs"));
}

TEST_F(GLProgramsTest, AMissingShaderFileIsLoggedAndGivesNoProgram) {
    platform::LogCapture log;
    EXPECT_EQ(0u, KZJGLTools::compileShaderFromPath("/nonexistent/none.vsh", GL_VERTEX_SHADER));
    EXPECT_TRUE(log.contains("Error loading vertex shader content: "));
    // The vertex shader here is a real one, so the failure comes from the fragment stage and shows
    // that one bad stage is enough to yield program 0.
    EXPECT_EQ(0u, KZJGLTools::compileProgramWithVertexShaderPath(KZJGLTools::shaderPath("colorShader", "vsh"),
                                                                 "/nonexistent/none.fsh"));
    EXPECT_TRUE(log.contains("Error loading fragment shader content: "));
}

TEST_F(GLProgramsTest, FanAnglesSpanTheSectorInFourSteps) {
    std::array<float, 6> angles{};
    KZJGLSweepingRadarTextureProgram::updateVertexData(angles, 5.5f, 1.0f);
    // The sector runs from 5.5 through the full turn to 1.0, a width of 2π - 5.5 + 1.0 = 1.783185,
    // or 0.445796 a step. Angles are negated, and a whole turn is added once they pass -2π: -5.5 -
    // 2 * 0.445796 = -6.391593 becomes -0.108407.
    const float expected[] = {-5.5f, -5.945796f, -0.108407f, -0.554204f, -1.000001f};
    for (int k = 0; k < 5; ++k) EXPECT_NEAR(expected[k], angles[k + 1], 2e-5) << k;
    EXPECT_EQ(0.0f, angles[0]);
}

TEST_F(GLProgramsTest, ANewScanWaitsOneTurnAndAReplacedOneIsDeleted) {
    KZJGLSweepingRadarPolarProgram program;
    const std::uint8_t pixel[4] = {255, 0, 0, 255};
    const unsigned first = KZJGLTools::loadTextureWithImageData(pixel, 1, 1);
    const unsigned second = KZJGLTools::loadTextureWithImageData(pixel, 1, 1);
    program.setArmAngle(1.0f);
    program.setBGTexture(first);
    // The arm angle is set before the texture is handed over, because the angle at that moment
    // becomes the start angle of the new scan.
    program.setArmAngle(2.0f);
    program.setBGTexture(second);
    EXPECT_FALSE(glIsTexture(first)) << "a waiting scan replaced before its turn is deleted";
    EXPECT_FLOAT_EQ(2.0f, program.newTexStartAngle());
    EXPECT_EQ(program.emptyTextureID(), program.currentBGImageTextureID());

    // The arm wraps past zero between 5.0 and 1.5 but has not reached 2.0 again, so the scan must
    // still be waiting. The next step, 1.5 to 2.1, crosses the start angle and makes it current.
    for (float angle : {3.0f, 5.0f, 1.5f}) {  // not yet round to 2.0
        program.setArmAngle(angle);
        program.run();
    }
    EXPECT_EQ(second, program.newBGImageTextureID());
    program.setArmAngle(2.1f);
    program.run();
    EXPECT_EQ(second, program.currentBGImageTextureID());
    EXPECT_EQ(program.emptyTextureID(), program.newBGImageTextureID());

    program.clearDrawingTextures();
    EXPECT_FALSE(glIsTexture(second));
    EXPECT_FALSE(program.hasScanTexture());
}

TEST_F(GLProgramsTest, APolarImageBecomesASquareTextureTwiceItsBinsWide) {
    // 460 bins x 360 rows: every radial red from the radar out.
    std::vector<std::uint8_t> image(460 * 360 * 4);
    for (std::size_t i = 0; i < image.size(); i += 4) {
        image[i] = 255;
        image[i + 3] = 255;
    }
    GLint dims[2] = {0, 0};
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, dims);
    // Two times 460 bins gives 920 pixels a side, unless the smaller of the viewport limits is
    // less.
    EXPECT_EQ(std::min(920, std::min(dims[0], dims[1])), KZJRadialTextureRender::getTextureSizeForImageSize(460, 360));

    GLint viewport[4];
    const unsigned texture = KZJRadialTextureRender::textureForRadarData(image.data(), 460, 360);
    ASSERT_NE(0u, texture);
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(64, viewport[2]) << "the viewport is given back";
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(static_cast<GLint>(framebuffer_->frameBuffer()), bound);

    // Read the square back: red inside the disc, transparent in the corners.
    GLuint fb = 0;
    glGenFramebuffers(1, &fb);
    glBindFramebuffer(GL_FRAMEBUFFER, fb);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    std::uint8_t centre[4], corner[4];
    // With a 920 pixel square the disc is centred at (460, 460) with radius 460. This sample lies
    // 100 pixels from the centre, while (5, 5) is about 643 away and so outside the disc.
    glReadPixels(460 + 100, 460, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, centre);
    glReadPixels(5, 5, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, corner);
    glDeleteFramebuffers(1, &fb);
    glDeleteTextures(1, &texture);
    EXPECT_EQ(255, centre[0]);
    EXPECT_EQ(255, centre[3]);
    EXPECT_EQ(0, corner[3]);
}

}  // namespace
