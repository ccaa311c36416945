/*
 * Draws small scenes with a real GL context and compares single pixels of the result with colours
 * worked out by hand, covering colour, draw order, batching, canvas overlays, stencil, blur,
 * particles and capture. A test usually places a camera and models through the fixture, calls
 * Draw() for one frame and reads pixels back; some also check the counters the renderer kept for
 * that frame. The coordinates assume a screen 64 pixels wide and high whose view is filled by a
 * quad from -1 to 1, and Pixel counts rows from the bottom. Models, cameras and overlays stay
 * until they are removed, so a test that draws several times must take away whatever the next
 * frame should not show.
 */
#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>

#include "GpuFixture.h"
#include "engine/render/CameraBlur.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"

using engine::Material;

namespace {

// Adds nothing to GpuFixture; it only gives these tests a suite name of their own.
class RenderPixelTest : public GpuFixture {};

// The quads end at y = 0.5, which is row 48 of 64, so row 60 can only show the blue clear colour.
// Columns 5 and 58 lie well away from the seam between the quads at column 32.
TEST_F(RenderPixelTest, VertexColoursAreDrawnUnlitAndTheBackgroundIsTheClearColour) {
    MakeCamera({0, 0, 1, 1});
    // Left half red, right half green (flat colours per quad), the top rows left empty.
    AddModel(Quad(-1, -1, 0, 0.5f, 0, {1, 0, 0, 1}), Material::Create("Velomar/UnlitVertexColor"));
    AddModel(Quad(0, -1, 1, 0.5f, 0, {0, 1, 0, 1}), Material::Create("Velomar/UnlitVertexColor"));
    auto f = Draw();
    ExpectPixel(Pixel(f, 5, 5), {255, 0, 0});
    ExpectPixel(Pixel(f, 58, 5), {0, 255, 0});
    ExpectPixel(Pixel(f, 32, 60), {0, 0, 255});
}

// The red channel rises from 0 at the left edge to 1 at the right, so a pixel's value is about (x
// + 0.5) / 64 * 255: 10 at column 2, 130 at column 32 and 245 at column 61. The limits leave a few
// steps around these values.
TEST_F(RenderPixelTest, VertexColoursBlendAcrossATriangle) {
    MakeCamera();
    AddModel(GradientQuad(-1, -1, 1, 1, 0, {glm::vec4(0, 0, 0, 1), glm::vec4(1, 0, 0, 1), glm::vec4(1, 0, 0, 1), glm::vec4(0, 0, 0, 1)}),
             Material::Create("Velomar/UnlitVertexColor"));
    auto f = Draw();
    EXPECT_LT(Pixel(f, 2, 32).r, 20);
    EXPECT_NEAR(Pixel(f, 32, 32).r, 128, 6);
    EXPECT_GT(Pixel(f, 61, 32).r, 235);
}

TEST_F(RenderPixelTest, ColorTintIntensityAndAlpha) {
    struct Case {
        const char* what;
        glm::vec4 vertex;
        glm::vec4 tint;
        float intensity;
        glm::ivec3 expected;  // over a blue background
    };
    // Each channel is vertex * tint * intensity, cut off at 1 and scaled to 255: 0.4 * 1.5 = 0.6
    // gives 153, 0.8 * 1.6 = 1.28 is cut to 255, and 0.2 * 1.6 = 0.32 gives 82. Alpha then mixes
    // with the blue background, so half-transparent red gives 128, 0, 128.
    const Case cases[] = {
        {"resting values change nothing", {0.4f, 0.4f, 0.4f, 1}, {1, 1, 1, 1}, 1.0f, {102, 102, 102}},
        {"tint multiplies", {1, 1, 1, 1}, {0.5f, 1, 0, 1}, 1.0f, {128, 255, 0}},
        {"intensity above 1 brightens", {0.4f, 0.4f, 0.4f, 1}, {1, 1, 1, 1}, 1.5f, {153, 153, 153}},
        {"intensity saturates at white", {0.8f, 0.2f, 0.2f, 1}, {1, 1, 1, 1}, 1.6f, {255, 82, 82}},
        {"half alpha blends over the background", {1, 0, 0, 1}, {1, 1, 1, 0.5f}, 1.0f, {128, 0, 128}},
        {"zero alpha leaves the background", {1, 0, 0, 1}, {1, 1, 1, 0.0f}, 1.0f, {0, 0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Camera* cam = MakeCamera({0, 0, 1, 1});
        auto m = Material::Create("Velomar/UnlitVertexColor");
        m->SetColor("_Color", c.tint);
        m->SetFloat("_Intensity", c.intensity);
        // Once through the CPU batch (a small mesh), once through its own buffer.
        for (int limit : {64, 0}) {
            SCOPED_TRACE(limit ? "batched" : "own buffer");
            renderer.SetBatchVertexLimit(limit);
            engine::MeshRenderer* r = AddModel(Quad(-1, -1, 1, 1, 0, c.vertex), m);
            ExpectPixel(Pixel(Draw(), 32, 32), c.expected);
            // The quad has to go before the second round, or that round would draw two quads on
            // top of each other. With half alpha the result would then be near 191, 0, 64 instead
            // of 128, 0, 128.
            engine::Object::DestroyImmediate(&r->gameObject());
        }
        // Each case makes its own camera, so the old one is removed to keep a single camera
        // drawing.
        engine::Object::DestroyImmediate(&cam->gameObject());
    }
}

TEST_F(RenderPixelTest, TransparentModelsDrawFarToNear) {
    MakeCamera({0, 0, 0, 1});
    auto red = Material::Create("Velomar/UnlitVertexColor");
    // The tint is white and only its alpha matters: it makes both quads half transparent, while
    // the red and green come from the vertices.
    red->SetColorTint({1, 1, 1, 0.5f});
    // Added near first: the system still draws the far one first.
    AddModel(Quad(-1, -1, 1, 1, -1, {0, 1, 0, 1}), red, "near green");
    AddModel(Quad(-1, -1, 1, 1, 1, {1, 0, 0, 1}), red, "far red");
    // far red over black = 128,0,0; near green over that = 64,128,0
    ExpectPixel(Pixel(Draw(), 32, 32), {64, 128, 0}, 4);
}

// The near quad is added first, so simply painting in the order of adding would leave the far red
// one on top.
TEST_F(RenderPixelTest, DepthHidesFartherOpaqueModels) {
    MakeCamera();
    auto m = Material::Create("Velomar/UnlitVertexColor");
    AddModel(Quad(-1, -1, 1, 1, -1, {0, 1, 0, 1}), m, "near green");
    AddModel(Quad(-1, -1, 1, 1, 1, {1, 0, 0, 1}), m, "far red");
    ExpectPixel(Pixel(Draw(), 32, 32), {0, 255, 0});
}

// Two cameras share one frame. Column 10 checks the layer mask of the back camera and the rect of
// the front one together, since a failure of either would turn it red; column 50 checks that the
// front camera draws after the back one.
TEST_F(RenderPixelTest, CullingMaskDepthOrderAndViewportRect) {
    engine::Camera* back = MakeCamera({0, 0, 1, 1});
    back->depth = -1;
    engine::Camera* front = MakeCamera();
    front->depth = 1;
    // Clearing only depth keeps the colours the back camera has drawn, while its depth values
    // cannot hide what this camera draws.
    front->clearFlags = engine::Camera::ClearFlags::Depth;
    front->rect = {0.5f, 0.0f, 0.5f, 1.0f};  // right half of the screen
    // The mask has one bit per layer, so 1u << 5 selects layer 5 and nothing else.
    front->cullingMask = 1u << 5;
    auto m = Material::Create("Velomar/UnlitVertexColor");
    engine::MeshRenderer* onFive = AddModel(Quad(-1, -1, 1, 1, 0, {1, 0, 0, 1}), m, "layer 5");
    onFive->gameObject().SetLayer(5);
    back->cullingMask = 1u;  // layer 0 only
    auto f = Draw();
    {
        SCOPED_TRACE("the back camera does not draw layer 5");
        ExpectPixel(Pixel(f, 10, 32), {0, 0, 255});
    }
    {
        SCOPED_TRACE("the front camera draws it in its rect, over the back camera");
        ExpectPixel(Pixel(f, 50, 32), {255, 0, 0});
    }
    EXPECT_EQ(renderer.stats().cameras, 2);
}

// Draws the same 1600 small triangles twice, first merged and then one by one, and requires both
// pictures to agree. The single draw call depends on the shared material and on each mesh being
// small enough for the batch limit.
TEST_F(RenderPixelTest, ThousandsOfOneTriangleObjectsDrawInOneCall) {
    MakeCamera({0, 0, 0, 1});
    auto m = Material::Create("Velomar/UnlitVertexColor");
    const int n = 40;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            auto tri = std::make_shared<engine::Mesh>();
            // Each triangle gets its own colour, so a triangle that the batch puts in the wrong
            // place or gives another's colours changes the picture.
            const glm::vec4 c((i + 0.5f) / n, (j + 0.5f) / n, 0.5f, 1);
            tri->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
            tri->SetColors({c, c, c});
            tri->SetIndices({0, 1, 2});
            engine::MeshRenderer* r = AddModel(tri, m, "piece");
            // The mesh is a unit triangle in its own space; position and scale bring it into a
            // cell of 2 / 40 = 0.05 units, or 1.6 pixels. The batch must therefore apply each
            // object's transform itself to match the separate draws.
            r->transform().SetPosition({-1 + 2.0f * i / n, -1 + 2.0f * j / n, 0});
            r->transform().SetLocalScale(glm::vec3(2.0f / n));
        }
    auto batched = Draw();
    EXPECT_EQ(renderer.stats().drawCalls, 1);
    EXPECT_EQ(renderer.stats().batchedTriangles, n * n);
    // With a limit of 0 no mesh is small enough for the batch, so each triangle needs its own draw
    // call and the count becomes 40 * 40 = 1600.
    renderer.SetBatchVertexLimit(0);
    auto separate = Draw();
    EXPECT_EQ(renderer.stats().drawCalls, n * n);
    int differing = 0;
    // Counts colour channels, not pixels, and accepts a difference of up to 2 steps for rounding
    // between the two vertex paths.
    for (size_t k = 0; k < batched.rgb.size(); ++k) differing += std::abs(batched.rgb[k] - separate.rgb[k]) > 2;
    EXPECT_EQ(differing, 0) << "the batch draws exactly what separate draws do";
}

// A frame is drawn after each change of depth, so an order remembered from an earlier frame would
// show as the wrong colour. The winner goes from red (1 against 0) to green (a tie, where green is
// later in the scene) and back to red (0 against -1).
TEST_F(RenderPixelTest, CamerasDrawInDepthOrderAndTiesInSceneOrderAsDepthsChange) {
    // Two cameras that clear the whole screen: the one drawn last shows.
    engine::Camera* red = MakeCamera({1, 0, 0, 1});
    engine::Camera* green = MakeCamera({0, 1, 0, 1});
    red->depth = 1;
    green->depth = 0;
    ExpectPixel(Pixel(Draw(), 32, 32), {255, 0, 0});
    red->depth = 0;  // a tie: scene order, red first
    ExpectPixel(Pixel(Draw(), 32, 32), {0, 255, 0});
    green->depth = -1;
    ExpectPixel(Pixel(Draw(), 32, 32), {255, 0, 0});
}

// Records one canvas frame and plays it back in a second frame that must match byte for byte. The
// recorded calls mix plain rects, images, clipping, a mesh and partial transparency, so a lost,
// repeated or reordered call is likely to change pixels.
TEST_F(RenderPixelTest, AKeptCanvasFrameReplaysToTheSamePixels) {
    MakeCamera({0, 0, 0, 1});
    std::vector<std::uint8_t> checker;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            for (std::uint8_t v : {std::uint8_t((x + y) % 2 ? 255 : 40), std::uint8_t(120), std::uint8_t(200), std::uint8_t(255)})
                checker.push_back(v);
    auto texture = engine::Texture::FromPixels(4, 4, checker);
    auto material = Material::Create("Velomar/UnlitVertexColor");
    auto mesh = Quad(0, 0, 20, 20, 0, {0, 1, 0, 1});
    bool live = true;
    renderer.AddOverlay([&](engine::Canvas2D& canvas) {
        if (!live) return;
        canvas.DrawRect({2, 2, 30, 20}, {1, 0, 0, 0.7f});
        canvas.DrawImage({10, 10, 40, 40}, texture.get(), {0, 0, 1, 1}, {1, 1, 1, 1});
        // The clip keeps rows 32 to 63 of the canvas, so the next rect, which covers rows 20 to
        // 49, shows only from 32 to 49. The replay has to restore the clip for the calls between
        // push and pop, and drop it for the image after them.
        canvas.PushClipRect({0, 32, 64, 32});
        canvas.DrawRect({0, 20, 64, 30}, {1, 1, 0, 0.5f});
        canvas.DrawMeshInRect(*mesh, *material, glm::translate(glm::mat4(1.0f), glm::vec3(30, 30, 0)), {0, 0, 64, 64});
        canvas.PopClipRect();
        canvas.DrawImage({40, 0, 24, 24}, texture.get(), {0, 0, 0.5f, 0.5f}, {0.5f, 1, 1, 1});
    });
    // Recording must start before the frame is drawn and be taken after it, because the overlay's
    // calls are made inside Draw().
    renderer.canvas().StartRecording();
    const auto original = Draw();
    auto kept = renderer.canvas().TakeRecording();
    ASSERT_NE(kept, nullptr);
    // Silences the first overlay, which stays registered, so the second frame gets its canvas
    // content from the replay alone. If both ran, the transparent rects would blend twice and the
    // pictures would differ.
    live = false;
    const int replay = renderer.AddOverlay([&](engine::Canvas2D& canvas) { canvas.Replay(*kept); });
    const auto again = Draw();
    EXPECT_EQ(again.rgb, original.rgb);
    // Without this the replay would also run in the next recorded frame, and the null result below
    // could not be put down to the mask alone.
    renderer.RemoveOverlay(replay);
    // A frame with a mask cannot be kept.
    renderer.AddOverlay([&](engine::Canvas2D& canvas) {
        canvas.PushMask({0, 0, 32, 32});
        canvas.DrawRect({0, 0, 64, 64}, {1, 1, 1, 1});
        canvas.PopMask();
    });
    renderer.canvas().StartRecording();
    Draw();
    EXPECT_EQ(renderer.canvas().TakeRecording(), nullptr);
}

TEST_F(RenderPixelTest, StencilShaderDrawsOnlyWhereTheStencilMatches) {
    // The canvas writes stencil 1 inside a mask on the left half; the stencil material then
    // draws its quad over the whole screen, but shows only where the stencil equals its value.
    engine::Camera* cam = MakeCamera({0, 0, 0, 1});
    (void)cam;
    // Draws one frame with the material comparing against the given stencil value. The quad and
    // material are locals that the overlay holds by reference, so the overlay must be removed
    // before this returns.
    auto drawWithMask = [&](int stencilValue) {
        auto m = Material::Create("Velomar/StencilUnlitVertexColor");
        m->SetInt("_StencilMask", stencilValue);
        auto quad = Quad(0, 0, 64, 64, 0, {1, 1, 0, 1});
        const int id = renderer.AddOverlay([&](engine::Canvas2D& canvas) {
            canvas.PushMask({0, 0, 32, 64});
            canvas.DrawMeshInRect(*quad, *m, glm::mat4(1.0f), {0, 0, 64, 64});
            canvas.PopMask();
        });
        auto f = Draw();
        renderer.RemoveOverlay(id);
        return f;
    };
    auto one = drawWithMask(1);
    ExpectPixel(Pixel(one, 10, 32), {255, 255, 0});
    ExpectPixel(Pixel(one, 50, 32), {0, 0, 0});
    // Pixels outside the mask keep stencil 0, so comparing with 0 turns the picture round: the
    // left half goes black and the right half yellow.
    auto zero = drawWithMask(0);
    ExpectPixel(Pixel(zero, 10, 32), {0, 0, 0});
    ExpectPixel(Pixel(zero, 50, 32), {255, 255, 0});
}

TEST_F(RenderPixelTest, StencilShaderInTheScenePass) {
    engine::Camera* cam = MakeCamera();
    // The stencil is written by hand before the frame, so the camera must clear nothing, or the
    // values would be gone before the quad is tested against them.
    cam->clearFlags = engine::Camera::ClearFlags::Nothing;
    auto m = Material::Create("Velomar/StencilUnlitVertexColor");
    m->SetInt("_StencilMask", 10);
    AddModel(Quad(-1, -1, 1, 1, 0, {1, 0, 0, 1}), m);
    // Stencil 10 on the top half only, black everywhere.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClearStencil(0);
    glStencilMask(0xFF);
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    // Scissor rows count from the bottom, so this box covers rows 32 to 63, the top half. The
    // second clear then writes 10 there and leaves 0 below.
    glScissor(0, 32, 64, 32);
    glClearStencil(10);
    glClear(GL_STENCIL_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    auto f = Draw();
    ExpectPixel(Pixel(f, 32, 50), {255, 0, 0});
    ExpectPixel(Pixel(f, 32, 10), {0, 0, 0});
}

// Largest jump between neighbouring pixels along the middle row, in the red channel.
int LargestStep(const engine::CapturedFrame& f) {
    int largest = 0;
    for (int x = 1; x < f.width; ++x) largest = std::max(largest, std::abs(f.At(x, 32)[0] - f.At(x - 1, 32)[0]));
    return largest;
}

// The white quad ends at column 32, and the columns read lie on both sides of it: 36 and 27 are
// near enough to take on some of the other side's colour, while 2 is too far away to change much.
// Switching the component off and setting the amount to 0 are checked separately, as either must
// bring the hard edge back.
TEST_F(RenderPixelTest, CameraBlurSoftensAHardEdge) {
    engine::Camera* cam = MakeCamera({0, 0, 0, 1});
    AddModel(Quad(-1, -1, 0, 1, 0, {1, 1, 1, 1}), Material::Create("Velomar/UnlitVertexColor"));
    EXPECT_GT(LargestStep(Draw()), 200) << "sharp without the effect";
    auto* blur = cam->gameObject().AddComponent<engine::CameraBlur>();
    blur->passes = 3;
    blur->kernelSize = 3;
    blur->blurAmount = 1.0f;
    auto f = Draw();
    EXPECT_LT(LargestStep(f), 40) << "no sharp edge where the hard edge was";
    EXPECT_GT(f.At(36, 32)[0], 15) << "white bleeds to the right of the edge";
    EXPECT_LT(f.At(27, 32)[0], 240) << "black bleeds to the left of the edge";
    EXPECT_GT(f.At(2, 32)[0], 200) << "far from the edge the picture keeps its colour (a blur, not a darkening)";
    blur->SetEnabled(false);
    EXPECT_GT(LargestStep(Draw()), 200) << "disabled, the effect is gone";
    blur->SetEnabled(true);
    // The component is enabled again just before this, so a sharp picture here comes from the
    // amount and not from the switch.
    blur->blurAmount = 0.0f;
    EXPECT_GT(LargestStep(Draw()), 200) << "amount 0 is sharp";
}

// The overlay runs after the camera has drawn, so the backdrop finds the finished black and white
// picture to blur. The counter confirms that one backdrop was drawn.
TEST_F(RenderPixelTest, FrostedBackdropBlursWhatIsAlreadyOnScreen) {
    MakeCamera({0, 0, 0, 1});
    AddModel(Quad(-1, -1, 0, 1, 0, {1, 1, 1, 1}), Material::Create("Velomar/UnlitVertexColor"));
    renderer.AddOverlay([](engine::Canvas2D& canvas) { canvas.DrawFrostedBackdrop({0, 0, 64, 64}, 1.0f); });
    auto f = Draw();
    EXPECT_LT(LargestStep(f), 40);
    EXPECT_GT(f.At(2, 32)[0], 200);
    EXPECT_EQ(renderer.canvas().stats().backdrops, 1);
}

TEST_F(RenderPixelTest, FrostedBackdropWorksOnAMultisampledScreen) {
    // Phones often draw with multisampling; the backdrop must resolve before it reduces.
    GLuint fbo = 0, colour = 0, depth = 0;
    glGenFramebuffers(1, &fbo);
    glGenRenderbuffers(1, &colour);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, 4, GL_RGBA8, kSize, kSize);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    // Depth and stencil need the same sample count as the colour buffer, or the framebuffer would
    // not be complete.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, 4, GL_DEPTH24_STENCIL8, kSize, kSize);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    MakeCamera({0, 0, 0, 1});
    AddModel(Quad(-1, -1, 0, 1, 0, {1, 1, 1, 1}), Material::Create("Velomar/UnlitVertexColor"));
    renderer.AddOverlay([](engine::Canvas2D& canvas) { canvas.DrawFrostedBackdrop({0, 0, 64, 64}, 1.0f); });
    // RenderFrame is used with the multisampled framebuffer still bound, so that the frame lands
    // there. Its pixels cannot be read directly with glReadPixels, hence the blit further down.
    renderer.RenderFrame(kSize, kSize);
    EXPECT_FALSE(engine::Gpu::CheckError("multisampled frame"));
    // Resolve the multisampled frame to the window to read it.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The blit merges the four samples of each pixel into one. Source and target rectangles must
    // have the same size, as GL does not allow scaling while it resolves.
    glBlitFramebuffer(0, 0, kSize, kSize, 0, 0, kSize, kSize, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    auto f = engine::CaptureFramePixels(0, 0, kSize, kSize);
    ASSERT_TRUE(f);
    EXPECT_LT(LargestStep(*f), 40);
    EXPECT_GT(f->At(2, 32)[0], 200);
    glDeleteFramebuffers(1, &fbo);
    glDeleteRenderbuffers(1, &colour);
    glDeleteRenderbuffers(1, &depth);
}

// The settings pin down exactly one particle: no steady emission, one burst of 1 at time 0, a
// point shape and no speed. It stays at the centre and covers about the middle half of the view,
// columns 16 to 47, so the corner at 2, 2 stays black.
TEST_F(RenderPixelTest, ParticlesDrawAsCameraFacingQuads) {
    MakeCamera({0, 0, 0, 1});
    auto* ps = engine::Object::Create("fx")->AddComponent<engine::ParticleSystem>();
    // Stops the system and clears its particles before the settings change, so nothing emitted
    // with the default settings can show up in the count.
    ps->Stop(true, engine::ParticleSystem::StopBehavior::StopEmittingAndClear);
    ps->shape = engine::ParticleSystem::Shape::Point;
    ps->startSpeed = 0.0f;
    ps->startSize = 1.0f;
    // Both entries are the same colour, so the expected pixel does not depend on how the system
    // picks between them.
    ps->startColor = {{1, 0.5f, 0, 1}, {1, 0.5f, 0, 1}};
    ps->rateOverTime = 0;
    ps->bursts = {{0.0f, 1}};
    ps->Play();
    auto f = Draw();
    EXPECT_EQ(renderer.stats().particles, 1);
    ExpectPixel(Pixel(f, 32, 32), {255, 128, 0}, 6);
    ExpectPixel(Pixel(f, 2, 2), {0, 0, 0});
}

TEST_F(RenderPixelTest, CaptureFlipsRowsAndWritesAnRgbPng) {
    MakeCamera({0, 0, 1, 1});
    AddModel(Quad(-1, -1, 1, 0, 0, {1, 0, 0, 1}), Material::Create("Velomar/UnlitVertexColor"));  // bottom half red
    renderer.RenderFrame(kSize, kSize);
    auto f = engine::CaptureFramePixels();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->width, kSize);
    EXPECT_EQ(f->rgb.size(), size_t(kSize * kSize * 3));
    // The captured rows run from the top down, the reverse of GL's own order. Bytes 0 and 2 are
    // the red and blue of the top left pixel.
    EXPECT_EQ(f->rgb[0], 0) << "the first row of the picture is the top of the screen (blue)";
    EXPECT_EQ(f->rgb[2], 255);
    const auto path = std::filesystem::temp_directory_path() / "shardlands_render_capture.png";
    // No new frame is drawn in between, so the file must hold the same picture as the capture
    // above.
    ASSERT_TRUE(engine::CaptureFrameToPng(path));
    int w = 0, h = 0, channels = 0;
    // Asking for 0 channels makes stb_image keep the number in the file, so the check for 3 below
    // really tests what was written.
    stbi_uc* png = stbi_load(path.string().c_str(), &w, &h, &channels, 0);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(w, kSize);
    EXPECT_EQ(h, kSize);
    EXPECT_EQ(channels, 3) << "24-bit RGB, no alpha";
    // Skips all rows but the last: 63 * 64 * 3 = 12096 is the red byte of the bottom left pixel,
    // which lies in the red half.
    const size_t bottomLeft = static_cast<size_t>(kSize - 1) * kSize * 3;
    EXPECT_EQ(png[bottomLeft], 255);
    EXPECT_EQ(png[2], 255);
    stbi_image_free(png);
    std::filesystem::remove(path);
}

}  // namespace
