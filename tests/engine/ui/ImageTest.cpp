// A sliced image and its drop shadow, drawn into a canvas without a GPU: the canvas counts the
// quads that reach its clip rect, so clipping to strips around the image tells where the pictures
// went. The box is 400 x 200 in the middle of a 1080 x 1920 screen (x 340..740, y 860..1060); the
// shadow reaches 28 beyond it on every side, moved 12 down: to y 820 below and y 1076 above.
#include <memory>
#include <vector>

#include "UIFixture.h"
#include "engine/render/Canvas2D.h"
#include "engine/render/Texture.h"

namespace {

std::shared_ptr<engine::Texture> Square(int size) {
    return engine::Texture::FromPixels(size, size, std::vector<std::uint8_t>(static_cast<size_t>(size) * size * 4, 255));
}

struct ShadowCase {
    const char* name;
    float shadowAlpha;
    float groupAlpha;
    bool image;     // the image's own quads, inside its rect
    bool below;     // shadow quads in y 824..856, under the box
    bool above;     // shadow quads in y 1064..1072, over the box
};

class ImageShadowTest : public UIFixture, public ::testing::WithParamInterface<ShadowCase> {};

int QuadsIn(engine::Image& image, const engine::Rect& clip, float groupAlpha) {
    engine::Canvas2D canvas;
    canvas.Begin(1080, 1920);
    canvas.PushClipRect(clip);
    engine::UIDrawState state;
    state.alpha = groupAlpha;
    image.Draw(canvas, state);
    canvas.PopClipRect();
    canvas.End();
    return canvas.stats().quads;
}

TEST_P(ImageShadowTest, TheShadowLiesBeneathAndAroundTheImageAndFadesWithItsGroup) {
    const ShadowCase& c = GetParam();
    engine::RectTransform* box = Box("Panel", nullptr, {400, 200});
    auto* image = box->gameObject().GetComponent<engine::Image>();
    image->SetTexture(Square(96));
    image->type = engine::Image::Type::Sliced;
    image->border = glm::vec4(40.0f);
    image->shadowColor = {0.1f, 0.15f, 0.3f, c.shadowAlpha};
    image->shadowSpread = 28.0f;
    image->shadowOffset = {0.0f, -12.0f};
    image->shadowBorder = 64.0f;
    Layout();
    ASSERT_EQ(box->screenRect(), (engine::Rect{340, 860, 400, 200}));
    image->SetShadowTexture(Square(160));

    EXPECT_EQ(QuadsIn(*image, {345, 865, 390, 190}, c.groupAlpha) > 0, c.image) << "inside the rect";
    EXPECT_EQ(QuadsIn(*image, {345, 824, 390, 32}, c.groupAlpha) > 0, c.below) << "below the rect";
    EXPECT_EQ(QuadsIn(*image, {345, 1064, 390, 8}, c.groupAlpha) > 0, c.above) << "above the rect";
    EXPECT_EQ(QuadsIn(*image, {345, 780, 390, 36}, c.groupAlpha), 0) << "beyond the shadow's reach below";
    EXPECT_EQ(QuadsIn(*image, {345, 1080, 390, 30}, c.groupAlpha), 0) << "beyond the shadow's reach above";
}

INSTANTIATE_TEST_SUITE_P(Cases, ImageShadowTest,
                         ::testing::Values(ShadowCase{"Shown", 0.4f, 1.0f, true, true, true},
                                           ShadowCase{"NoShadowColour", 0.0f, 1.0f, true, false, false},
                                           ShadowCase{"FadedGroup", 0.4f, 0.0f, false, false, false}),
                         [](const ::testing::TestParamInfo<ShadowCase>& tp) { return std::string(tp.param.name); });

}  // namespace
