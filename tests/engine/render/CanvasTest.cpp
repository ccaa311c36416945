#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "GpuFixture.h"
#include "engine/render/Canvas2D.h"
#include "engine/render/Font.h"
#include "engine/render/TextRenderer.h"
#include "engine/render/Texture.h"
#include "engine/res/Resources.h"

using engine::Canvas2D;
using engine::Rect;

namespace {

// Without a context the canvas still counts and clips what it would draw.
TEST(CanvasHeadlessTest, CountsQuadsAndDropsClippedOnes) {
    engine::Log::SetQuiet(true);
    ASSERT_FALSE(engine::Gpu::available());
    Canvas2D canvas;
    canvas.Begin(100, 100);
    canvas.DrawRect({10, 10, 20, 20}, {1, 0, 0, 1});
    canvas.DrawRect({10, 10, 20, 20}, {1, 0, 0, 0});  // invisible: not drawn
    canvas.PushClipRect({0, 0, 50, 50});
    canvas.DrawRect({60, 60, 10, 10}, {1, 1, 1, 1});  // outside the clip
    canvas.PushClipRect({60, 60, 10, 10});            // disjoint: empty clip
    EXPECT_TRUE(canvas.currentClipRect().empty());
    canvas.DrawRect({0, 0, 100, 100}, {1, 1, 1, 1});
    canvas.PopClipRect();
    EXPECT_EQ(canvas.currentClipRect(), (Rect{0, 0, 50, 50}));
    canvas.PopClipRect();
    canvas.PushMask({0, 0, 10, 10});
    EXPECT_EQ(canvas.maskDepth(), 1);
    canvas.PopMask();
    canvas.End();
    EXPECT_EQ(canvas.stats().quads, 1);
    EXPECT_EQ(canvas.stats().clippedAway, 2);
    EXPECT_EQ(canvas.stats().masks, 1);
    EXPECT_EQ(canvas.stats().batches, 0);
    engine::Log::SetQuiet(false);
}

class CanvasPixelTest : public GpuFixture {
protected:
    engine::CapturedFrame DrawCanvas(const std::function<void(Canvas2D&)>& draw) {
        MakeCamera({0, 0, 0, 1});
        const int id = renderer.AddOverlay(draw);
        auto f = Draw();
        renderer.RemoveOverlay(id);
        return f;
    }
};

TEST_F(CanvasPixelTest, RectsImagesAndTheirOrder) {
    // A 2x1 picture: left red, right green (rows top first).
    auto pic = engine::Texture::FromPixels(2, 1, {255, 0, 0, 255, 0, 255, 0, 255});
    pic->SetFilter(engine::Texture::Filter::Nearest);
    auto f = DrawCanvas([&](Canvas2D& c) {
        c.DrawRect({0, 0, 32, 32}, {1, 1, 1, 1});
        c.DrawRect({16, 0, 32, 32}, {0, 0, 1, 0.5f});  // half-transparent blue over white and black
        c.DrawImage({0, 40, 64, 24}, pic.get(), {0, 0, 1, 1}, {1, 1, 1, 1});
        c.DrawImage({0, 32, 64, 8}, pic.get(), {0.5f, 0, 0.5f, 1}, {1, 1, 1, 1});  // right half of the picture only
    });
    ExpectPixel(Pixel(f, 4, 4), {255, 255, 255});
    ExpectPixel(Pixel(f, 20, 4), {128, 128, 255});
    ExpectPixel(Pixel(f, 40, 4), {0, 0, 128});
    ExpectPixel(Pixel(f, 10, 50), {255, 0, 0});
    ExpectPixel(Pixel(f, 50, 50), {0, 255, 0});
    ExpectPixel(Pixel(f, 10, 35), {0, 255, 0});
    EXPECT_EQ(renderer.canvas().stats().quads, 4);
}

TEST_F(CanvasPixelTest, ClipRectsAndNestedMasks) {
    auto f = DrawCanvas([&](Canvas2D& c) {
        c.PushClipRect({0, 0, 32, 64});
        c.DrawRect({0, 48, 64, 16}, {1, 0, 0, 1});  // top strip, clipped to the left half
        c.PopClipRect();
        c.PushMask({0, 0, 40, 40});
        c.PushMask({20, 0, 40, 40});                 // inside both: x 20..40, y 0..40
        c.DrawRect({0, 0, 64, 44}, {0, 1, 0, 1});
        c.PopMask();
        c.DrawRect({0, 0, 10, 10}, {0, 0, 1, 1});    // only the outer mask again
        c.PopMask();
    });
    ExpectPixel(Pixel(f, 10, 56), {255, 0, 0});
    ExpectPixel(Pixel(f, 50, 56), {0, 0, 0});
    ExpectPixel(Pixel(f, 30, 20), {0, 255, 0});
    EXPECT_TRUE(PixelIs(Pixel(f, 10, 20), {0, 0, 0})) << "outside the inner mask";
    EXPECT_TRUE(PixelIs(Pixel(f, 50, 20), {0, 0, 0})) << "outside the outer mask";
    EXPECT_TRUE(PixelIs(Pixel(f, 30, 42), {0, 0, 0})) << "above both masks";
    ExpectPixel(Pixel(f, 5, 5), {0, 0, 255});
}

TEST_F(CanvasPixelTest, MeshInRectIsCutByItsClip) {
    auto mesh = GradientQuad(-1, -1, 1, 1, 0, {glm::vec4(1, 1, 0, 1), glm::vec4(1, 1, 0, 1), glm::vec4(1, 1, 0, 1), glm::vec4(1, 1, 0, 1)});
    auto material = engine::Material::Create("Velomar/UnlitVertexColor");
    // The model's -1..1 square is scaled to 30 px around (32, 32); the card clips it at x = 32.
    const glm::mat4 toCanvas = glm::scale(glm::translate(glm::mat4(1.0f), {32, 32, 0}), {30, 30, 30});
    auto f = DrawCanvas([&](Canvas2D& c) { c.DrawMeshInRect(*mesh, *material, toCanvas, {0, 0, 32, 64}); });
    ExpectPixel(Pixel(f, 20, 32), {255, 255, 0});
    ExpectPixel(Pixel(f, 40, 32), {0, 0, 0});
    EXPECT_TRUE(PixelIs(Pixel(f, 20, 63), {0, 0, 0})) << "outside the model";
    EXPECT_EQ(renderer.canvas().stats().meshes, 1);
}

TEST_F(CanvasPixelTest, TextTextureShowsItsGlyphs) {
    engine::Resources::Main().Reset();
    engine::Resources::Main().AddRoot(SHARDLANDS_CONTENT_RESOURCES);
    engine::TextSettings s;
    s.font = engine::Font::Load("Fonts/NotoSansCJKkr-Regular");
    ASSERT_TRUE(s.font);
    s.fontSize = 40;
    s.boxSize = {64, 64};
    s.alignment = engine::TextAnchor::MiddleCenter;
    s.color = {1, 1, 1, 1};
    auto texture = engine::TextRenderer::RenderTexture("가", s);
    ASSERT_TRUE(texture);
    auto f = DrawCanvas([&](Canvas2D& c) { c.DrawImage({0, 0, 64, 64}, texture.get(), {0, 0, 1, 1}, {1, 1, 1, 1}); });
    int lit = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) lit += Pixel(f, x, y).r > 128;
    EXPECT_GT(lit, 100) << "the glyph's strokes are on screen";
    EXPECT_LT(lit, 64 * 64 / 2) << "and not a filled box";
    ExpectPixel(Pixel(f, 1, 1), {0, 0, 0});
}

// A list's window that fades at its lower and upper edges: quads and models inside it go from
// nothing at the edge to whole `fade` pixels in; what is drawn after it, and the next frame's
// scene drawn by the same programs, is whole again.
TEST_F(CanvasPixelTest, AClipRectCanFadeTowardsItsEdges) {
    auto mesh = Quad(-1, -1, 1, 1, 0, glm::vec4(1, 1, 0, 1));
    auto material = engine::Material::Create("Velomar/UnlitVertexColor");
    const glm::mat4 toCanvas = glm::scale(glm::translate(glm::mat4(1.0f), {48, 32, 0}), {16, 32, 1});  // x 32..64, every row
    auto f = DrawCanvas([&](Canvas2D& c) {
        c.PushClipRect({0, 8, 64, 48}, {16, 12});  // rows 8..56: whole from 24 up to 44 (exclusive)
        EXPECT_EQ(c.currentFade(), glm::vec4(8, 56, 16, 12));
        c.PushClipRect({0, 0, 64, 64});            // a clip inside keeps the fade
        EXPECT_EQ(c.currentFade(), glm::vec4(8, 56, 16, 12));
        c.DrawRect({0, 0, 32, 64}, {1, 1, 1, 1});
        c.DrawMeshInRect(*mesh, *material, toCanvas, {32, 0, 32, 64});
        c.PopClipRect();
        c.PopClipRect();
        EXPECT_EQ(c.currentFade(), glm::vec4(0.0f));
        c.DrawRect({0, 60, 8, 4}, {1, 1, 1, 1});
    });
    struct Row {
        int y;
        float whole;  // the share of the colour that shows
    };
    const Row rows[] = {{4, 0.0f}, {8, 0.5f / 16}, {16, 8.5f / 16}, {23, 15.5f / 16}, {32, 1.0f}, {43, 1.0f}, {50, 5.5f / 12}, {55, 0.5f / 12}, {58, 0.0f}};
    for (const Row& r : rows) {
        const int v = static_cast<int>(std::lround(255 * r.whole));
        EXPECT_TRUE(PixelIs(Pixel(f, 10, r.y), {v, v, v}, 4)) << "quad, row " << r.y;
        EXPECT_TRUE(PixelIs(Pixel(f, 48, r.y), {v, v, 0}, 4)) << "model, row " << r.y;
    }
    ExpectPixel(Pixel(f, 4, 62), {255, 255, 255});

    // The next frame: the same model in the scene itself, over the whole view.
    AddModel(Quad(-1, -1, 1, 1, 0, glm::vec4(1, 1, 0, 1)), material);
    auto scene = Draw();
    ExpectPixel(Pixel(scene, 48, 4), {255, 255, 0});
    ExpectPixel(Pixel(scene, 48, 58), {255, 255, 0});
}

}  // namespace
