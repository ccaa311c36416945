// The script's `screenshot` on a real GL context: the picture is the frame the player is shown,
// even when work at the end of the frame (a share picture, a blur, a land picture drawn offscreen)
// leaves its own framebuffer and viewport bound.
#include <gtest/gtest.h>
#include <stb_image.h>
#include <unistd.h>

#include <epoxy/gl.h>

#include <filesystem>
#include <sstream>

#include "engine/app/ScriptDriver.h"
#include "engine/render/GpuFixture.h"
#include "engine/render/OffscreenFrame.h"

namespace {

class ScriptScreenshotTest : public GpuFixture {
protected:
    GLuint fbo = 0, colour = 0;
    std::filesystem::path png = std::filesystem::temp_directory_path() / ("presented-" + std::to_string(::getpid()) + ".png");

    void TearDown() override {
        if (fbo) glDeleteFramebuffers(1, &fbo);
        if (colour) glDeleteRenderbuffers(1, &colour);
        std::filesystem::remove(png);
        GpuFixture::TearDown();
    }

    // Draws a small green picture into a framebuffer of its own and leaves it bound, with its
    // viewport, as a careless end-of-frame step would.
    void DrawElsewhere() {
        if (!fbo) {
            glGenRenderbuffers(1, &colour);
            glBindRenderbuffer(GL_RENDERBUFFER, colour);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, 16, 16);
            glGenFramebuffers(1, &fbo);
            glBindFramebuffer(GL_FRAMEBUFFER, fbo);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glViewport(0, 0, 16, 16);
        glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
};

TEST_F(ScriptScreenshotTest, TheScreenshotIsThePresentedFrame) {
    MakeCamera({1, 0, 0, 1});  // the frame on screen is red
    engine.AddHook(engine::FramePhase::Render, [this] {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        renderer.RenderFrame(kSize, kSize);
    });
    engine.AddHook(engine::FramePhase::EndOfFrame, [this] { DrawElsewhere(); });
    engine.script().SetScreenshotHandler(
        [](const std::string& file) { return engine::CapturePresentedFrameToPng(file, kSize, kSize); });

    engine::ScriptDriver driver(std::make_unique<std::istringstream>("frames 2\nscreenshot " + png.string() + "\n"), "shot.txt",
                                true, true);
    for (int i = 0; i < 20 && driver.BeforeFrame(engine) == engine::ScriptDriver::Tick::Continue; ++i) {
        engine.input().BeginFrame();
        engine.Step(kStep);
        engine.Present();
        window->Swap();
    }
    ASSERT_TRUE(std::filesystem::exists(png)) << "no screenshot was written";
    int w = 0, h = 0, n = 0;
    unsigned char* rgb = stbi_load(png.string().c_str(), &w, &h, &n, 3);
    ASSERT_NE(rgb, nullptr);
    EXPECT_EQ(w, kSize);
    EXPECT_EQ(h, kSize);
    const int corners[][2] = {{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}, {w / 2, h / 2}};
    for (auto& c : corners) {
        const unsigned char* p = rgb + (static_cast<size_t>(c[1]) * w + c[0]) * 3;
        EXPECT_TRUE(PixelIs({p[0], p[1], p[2]}, {255, 0, 0})) << "at " << c[0] << ", " << c[1];
    }
    stbi_image_free(rgb);
}

// Drawing a picture offscreen in the middle of a frame gives back the caller's framebuffer and
// viewport: the rest of the frame still draws the whole screen.
TEST_F(ScriptScreenshotTest, AnOffscreenPictureLeavesTheFrameAsItWas) {
    MakeCamera({0, 0, 1, 1});
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, kSize, kSize);
    engine::RenderSystem other;
    auto picture = engine::RenderOffscreen(other, 8, 8);
    ASSERT_TRUE(picture.has_value());
    GLint viewport[4] = {}, draw = -1, read = -1;
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
    EXPECT_EQ(viewport[2], kSize);
    EXPECT_EQ(viewport[3], kSize);
    EXPECT_EQ(draw, 0);
    EXPECT_EQ(read, 0);
}

}  // namespace
