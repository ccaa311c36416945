// The popup gallery as a player sees it, in Korean, English, Japanese and Thai: the real binary
// under Xvfb shows the two-button popup over the sample screen, and these tests read the pixels.
// Where to look comes from the overlay layout itself, laid out headless at the window's size.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/res/Resources.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UILayout.h"
#include "engine/ui/UITweenAnimation.h"
#include "support/GameShot.h"

namespace {

constexpr int kWidth = 540, kHeight = 960;
const char* const kLanguages[] = {"Kr", "En", "Jp", "Th"};

using gameshot::Distance;
using Shot = gameshot::Image;

class PopupGalleryScreenshot : public ::testing::Test {
protected:
    static inline std::map<std::string, Shot> shots;
    static inline std::map<std::string, std::string> failures;

    static void SetUpTestSuite() {
        const std::filesystem::path dir = std::filesystem::path(SHARDLANDS_SHOT_DIR) / "popups";
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        for (const char* lang : kLanguages) {
            const auto png = dir / (std::string(lang) + ".png");
            const auto script = dir / (std::string(lang) + ".txt");
            // The two-button popup opens at 0.5 s; its entrance has ended by 1.9 s.
            std::ofstream(script) << "wait 1.9\nscreenshot " << png.string() << "\nquit\n";
            const std::string arguments = std::string("--demo popups --lang ") + lang + " --size 540x960 --data-dir " +
                                          gameshot::Quoted(dir / "data") + " --script " + gameshot::Quoted(script);
            if (gameshot::RunGame(arguments, dir / (std::string(lang) + ".log")) != 0) {
                failures[lang] = "the gallery did not run in " + std::string(lang) + ": see its log in " + dir.string();
                continue;
            }
            if (!shots[lang].Load(png)) failures[lang] = "no readable screenshot at " + png.string();
        }
    }

    std::unique_ptr<engine::Engine> engine;
    engine::Object* common = nullptr;
    void SetUp() override {
        engine::Log::SetQuiet(true);
        engine = std::make_unique<engine::Engine>();
        engine::Resources::Main().Reset();
        engine::Resources::Main().AddRoot(SHARDLANDS_CONTENT_RESOURCES);
        engine::Resources::Main().AddRoot(SHARDLANDS_GENERATED_RESOURCES);   // the drawn logo
        engine::Object* canvas = engine::Object::Create("Canvas");
        canvas->AddComponent<engine::RectTransform>();
        canvas->AddComponent<engine::Canvas>();
        canvas->AddComponent<engine::CanvasScaler>()->matchWidthOrHeight = 1.0f;   // 9:16 matches the height
        common = engine::LoadObjectFile("Layouts/UICommon", canvas);
        ASSERT_NE(common, nullptr);
        common->FindChild("Popups/UIBasicPopup")->SetActive(true);
        for (auto* a : common->GetComponentsInChildren<engine::UITweenAnimation>(true)) a->Complete();
        engine::UILayout::Run(kWidth, kHeight);
    }
    void TearDown() override {
        engine.reset();
        engine::Resources::Main().Reset();
        engine::Log::SetQuiet(false);
    }
    engine::Rect RectOf(const std::string& path) const {
        engine::Object* o = common->FindChild(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? engine::RectTransform::Of(*o)->screenRect() : engine::Rect{};
    }
    const Shot* ShotOf(const char* lang) {
        if (failures.count(lang)) {
            ADD_FAILURE() << failures[lang];
            return nullptr;
        }
        return &shots[lang];
    }
    // Pixels of the rect within `tolerance` of a colour.
    static int Count(const Shot& s, const engine::Rect& r, glm::ivec3 colour, int tolerance) {
        int n = 0;
        for (int y = static_cast<int>(r.yMin()) + 1; y < static_cast<int>(r.yMax()) - 1; ++y)
            for (int x = static_cast<int>(r.xMin()) + 1; x < static_cast<int>(r.xMax()) - 1; ++x)
                if (Distance(s.At(x, y), colour) <= tolerance) ++n;
        return n;
    }
};

TEST_F(PopupGalleryScreenshot, ThePopupShowsItsPanelButtonsAndTextInEveryLanguage) {
    const engine::Rect panel = RectOf("Popups/UIBasicPopup/Panel");
    const engine::Rect ok = RectOf("Popups/UIBasicPopup/Panel/OkButton");
    const engine::Rect cancel = RectOf("Popups/UIBasicPopup/Panel/CancelButton");
    const engine::Rect main = RectOf("Popups/UIBasicPopup/Panel/MainMessage");
    for (const char* lang : kLanguages) {
        SCOPED_TRACE(lang);
        const Shot* s = ShotOf(lang);
        if (!s) continue;
        ASSERT_EQ(s->width, kWidth);
        ASSERT_EQ(s->height, kHeight);
        // The panel's cream colour fills most of its rect; the buttons keep their colours.
        EXPECT_GT(Count(*s, panel, {255, 250, 242}, 6), static_cast<int>(panel.width * panel.height * 0.4f));
        EXPECT_GT(Count(*s, ok, {255, 138, 61}, 12), static_cast<int>(ok.width * ok.height * 0.4f));
        EXPECT_GT(Count(*s, cancel, {154, 166, 191}, 12), static_cast<int>(cancel.width * cancel.height * 0.4f));
        // The main message is drawn: dark glyph pixels in its rect, white title pixels on the OK button.
        EXPECT_GT(Count(*s, main, {43, 58, 103}, 40), 150);
        EXPECT_GT(Count(*s, ok, {255, 255, 255}, 30), 30);
    }
}

TEST_F(PopupGalleryScreenshot, TheScreenBeneathIsFrostedAndDimmed) {
    // The sample screen's sky is (140, 199, 237); behind the backdrop it is darker, and the edge of
    // the first tile, sharp on the sample screen, is spread over many pixels.
    for (const char* lang : kLanguages) {
        SCOPED_TRACE(lang);
        const Shot* s = ShotOf(lang);
        if (!s) continue;
        const glm::ivec3 sky = s->At(10, 10);
        EXPECT_LT(sky.b, 200) << "dimmed: " << sky.r << "," << sky.g << "," << sky.b;
        EXPECT_GT(sky.b, 40) << "not black";
        int biggestStep = 0;
        const int y = kHeight / 2 + 180;   // across the "Cards" tile's left edge, above the panel
        for (int x = 5; x < 80; ++x) biggestStep = std::max(biggestStep, Distance(s->At(x, y), s->At(x + 1, y)));
        EXPECT_LT(biggestStep, 20) << "a sharp edge shows through the backdrop";
    }
}

}  // namespace
