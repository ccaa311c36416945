// The UI demo as a player sees it: the real binary under Xvfb draws a frame to a PNG, and these
// tests read its pixels. Where to look comes from the same layout file, laid out headless at the
// window's size, so moving an element in the layout moves the checks with it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>


#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/model/PictureModel.h"
#include "engine/res/Resources.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UILayout.h"
#include "engine/ui/UITweenAnimation.h"
#include "engine/ui/demo/UIDemo.h"
#include "support/GameShot.h"

namespace {

constexpr int kWidth = 1080, kHeight = 1920;

using gameshot::Distance;
using Shot = gameshot::Image;

class UIDemoScreenshot : public ::testing::Test {
protected:
    static inline Shot shot;
    static inline std::string failure;

    static void SetUpTestSuite() {
        // A folder of its own: the other screenshot tests run beside this one in their own folders.
        const std::filesystem::path dir = std::filesystem::path(SHARDLANDS_SHOT_DIR) / "demo";
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "script.txt") << "wait 1.5\nscreenshot " << (dir / "demo.png").string() << "\nquit\n";
        if (gameshot::RunGame("--demo ui --size 1080x1920 --data-dir " + gameshot::Quoted(dir / "data") + " --script " +
                                  gameshot::Quoted(dir / "script.txt"),
                              dir / "log.txt") != 0) {
            failure = "the demo did not run: see " + (dir / "log.txt").string();
            return;
        }
        if (!shot.Load(dir / "demo.png")) failure = "no readable screenshot at " + (dir / "demo.png").string();
    }

    // The layout, laid out headless at the window's size.
    std::unique_ptr<engine::Engine> engine;
    engine::Object* ui = nullptr;
    void SetUp() override {
        if (!failure.empty()) GTEST_FAIL() << failure;
        engine::Log::SetQuiet(true);
        engine = std::make_unique<engine::Engine>();
        engine::Resources::Main().Reset();
        engine::Resources::Main().AddRoot(SHARDLANDS_CONTENT_RESOURCES);
        ui = engine::LoadObjectFile("Layouts/DemoUI");
        ASSERT_NE(ui, nullptr);
        // The screenshot is taken after the entrance animations have ended.
        for (auto* a : ui->GetComponentsInChildren<engine::UITweenAnimation>(true)) a->Complete();
        engine::UILayout::Run(kWidth, kHeight);
    }
    void TearDown() override {
        engine.reset();
        engine::Resources::Main().Reset();
        engine::Log::SetQuiet(false);
    }
    engine::Rect RectOf(const char* path) const {
        engine::Object* o = ui->FindChild(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? engine::RectTransform::Of(*o)->screenRect() : engine::Rect{};
    }
};

TEST_F(UIDemoScreenshot, IsTheWindowsSize) {
    EXPECT_EQ(shot.width, kWidth);
    EXPECT_EQ(shot.height, kHeight);
}

TEST_F(UIDemoScreenshot, TheCardsShowTheirPicturesColours) {
    // The first card's picture (apple) in the visible part of the list.
    auto apple = engine::PictureModel::Load(engine::UIDemo::CardPictures()[0]);
    ASSERT_TRUE(apple.has_value());
    std::set<std::tuple<int, int, int>> colours;
    for (auto& t : apple->triangles) {
        const glm::vec4 c = t.colors[0] * 255.0f;
        colours.insert({static_cast<int>(c.r + 0.5f), static_cast<int>(c.g + 0.5f), static_cast<int>(c.b + 0.5f)});
    }
    const engine::Rect list = RectOf("ListFrame/List");
    int matching = 0;
    for (int y = static_cast<int>(list.yMin()); y < static_cast<int>(list.yMax()); y += 2)
        for (int x = static_cast<int>(list.xMin()); x < static_cast<int>(list.xMax()); x += 2) {
            const glm::ivec3 p = shot.At(x, y);
            for (auto& [r, g, b] : colours)
                if (Distance(p, {r, g, b}) <= 6) {
                    ++matching;
                    break;
                }
        }
    EXPECT_GT(matching, 1500) << "pixels of the apple's colours inside the list";
}

TEST_F(UIDemoScreenshot, TheTitlesGlyphsAreWhereTheTextRendererPutsThem) {
    engine::Object* title = ui->FindChild("TitleBar/Title");
    ASSERT_NE(title, nullptr);
    auto* text = title->GetComponent<engine::Text>();
    auto* rect = engine::RectTransform::Of(*title);
    engine::TextSettings s;
    s.font = text->font();
    s.fontSize = text->fontSize;
    s.alignment = text->alignment;
    s.boxSize = rect->size();
    const engine::TextImage image = engine::TextRenderer::Render(text->text(), s);
    ASSERT_GT(image.width, 0);
    const engine::Rect r = rect->screenRect();
    const glm::ivec3 ink(255, 255, 255), paper(0x1b, 0x22, 0x38);
    int inkPixels = 0, inkRight = 0, paperPixels = 0, paperRight = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const int alpha = image.rgba[(static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 4 + 3];
            const int sx = static_cast<int>(std::round(r.xMin() + image.offset.x)) + x;
            const int sy = static_cast<int>(std::round(r.yMin() + image.offset.y)) + (image.height - 1 - y);
            if (sx < 0 || sy < 0 || sx >= shot.width || sy >= shot.height) continue;
            const glm::ivec3 p = shot.At(sx, sy);
            if (alpha > 230) {
                ++inkPixels;
                inkRight += Distance(p, ink) <= 40;
            } else if (alpha == 0) {
                ++paperPixels;
                paperRight += Distance(p, paper) <= 12;
            }
        }
    ASSERT_GT(inkPixels, 2000);
    EXPECT_GT(inkRight, inkPixels * 9 / 10) << "solid glyph pixels drawn white";
    EXPECT_GT(paperRight, paperPixels * 97 / 100) << "no ink between the glyphs";
}

TEST_F(UIDemoScreenshot, TheModelBehindTheUiIsBlurred) {
    // Where only the blurred picture shows, neighbouring pixels differ by little: no sharp edge
    // of a triangle survives. The camera's clear colour is not what fills it: the model is there.
    const engine::Rect probe = RectOf("BlurProbe");
    const glm::ivec3 clear(41, 56, 87);
    int steepest = 0, model = 0, total = 0;
    for (int y = static_cast<int>(probe.yMin()); y < static_cast<int>(probe.yMax()) - 1; ++y)
        for (int x = static_cast<int>(probe.xMin()); x < static_cast<int>(probe.xMax()) - 1; ++x) {
            const glm::ivec3 p = shot.At(x, y);
            steepest = std::max({steepest, Distance(p, shot.At(x + 1, y)), Distance(p, shot.At(x, y + 1))});
            ++total;
            model += Distance(p, clear) > 30;
        }
    EXPECT_LE(steepest, 12) << "the sharpest step between neighbouring pixels";
    EXPECT_GT(model, total / 2) << "pixels that are the model, not the clear colour";
}

TEST_F(UIDemoScreenshot, NothingOfTheClippedModelsShowsOutsideTheList) {
    // The frame around the list is one flat colour; the cards' pictures must not reach it.
    const engine::Rect frame = RectOf("ListFrame"), list = RectOf("ListFrame/List");
    const glm::ivec3 frameColour(0x20, 0x28, 0x40);
    int checked = 0, wrong = 0;
    for (int y = static_cast<int>(frame.yMin()) + 2; y < static_cast<int>(frame.yMax()) - 2; ++y)
        for (int x = static_cast<int>(frame.xMin()) + 2; x < static_cast<int>(frame.xMax()) - 2; ++x) {
            if (x >= list.xMin() - 1 && x <= list.xMax() + 1 && y >= list.yMin() - 1 && y <= list.yMax() + 1) continue;
            ++checked;
            wrong += Distance(shot.At(x, y), frameColour) > 3;
        }
    EXPECT_GT(checked, 50000);
    EXPECT_EQ(wrong, 0);
    // And the list really is cut: the fourth card starts inside and runs past the bottom edge.
    const int below = static_cast<int>(list.yMin()) + 3;
    int cardPixels = 0;
    for (int x = static_cast<int>(list.xMin()); x < static_cast<int>(list.xMax()); ++x) cardPixels += Distance(shot.At(x, below), {0xf4, 0xef, 0xe6}) <= 3;
    EXPECT_GT(cardPixels, 300) << "the fourth card shows at the list's bottom edge";
}

}  // namespace
