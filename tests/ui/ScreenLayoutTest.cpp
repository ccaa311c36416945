// Where the screens put their parts, laid out headless at a phone's full size and at half of it:
// the coin counter hides nothing of the play screen, and the result panel gives each of its lines
// a place of its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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

namespace {

struct Size {
    int width, height;
};
const Size kSizes[] = {{1080, 1920}, {540, 960}};

class ScreenLayoutTest : public ::testing::Test {
protected:
    std::unique_ptr<engine::Engine> engine;
    engine::Object* canvas = nullptr;

    void SetUp() override {
        engine::Log::SetQuiet(true);
        engine = std::make_unique<engine::Engine>();
        engine::Resources::Main().Reset();
        engine::Resources::Main().AddRoot(SHARDLANDS_CONTENT_RESOURCES);
        engine::Resources::Main().AddRoot(SHARDLANDS_GENERATED_RESOURCES);
        canvas = engine::Object::Create("Canvas");
        canvas->AddComponent<engine::RectTransform>();
        canvas->AddComponent<engine::Canvas>();
        canvas->AddComponent<engine::CanvasScaler>()->matchWidthOrHeight = 1.0f;
    }
    void TearDown() override {
        engine.reset();
        engine::Resources::Main().Reset();
        engine::Log::SetQuiet(false);
    }
    // Loads a layout under the canvas with the named parts switched on and every entrance
    // animation at its end: the screen as it rests.
    engine::Object* Load(const std::string& layout, const std::vector<std::string>& shown) {
        engine::Object* root = engine::LoadObjectFile(layout, canvas);
        EXPECT_NE(root, nullptr) << layout;
        if (!root) return nullptr;
        root->SetActive(true);
        for (const auto& path : shown) {
            engine::Object* o = root->FindChild(path);
            EXPECT_NE(o, nullptr) << path;
            if (o) o->SetActive(true);
        }
        for (auto* a : root->GetComponentsInChildren<engine::UITweenAnimation>(true)) a->Complete();
        return root;
    }
    static engine::Rect RectOf(engine::Object* root, const std::string& path) {
        engine::Object* o = root ? root->FindChild(path) : nullptr;
        EXPECT_NE(o, nullptr) << path;
        return o ? engine::RectTransform::Of(*o)->screenRect() : engine::Rect{};
    }
    // Parts that must not overlap, by path under their layouts' roots.
    struct Part {
        engine::Object* root;
        std::string path;
    };
    void ExpectApart(const std::vector<std::pair<Part, Part>>& pairs, const Size& size) {
        for (const auto& [a, b] : pairs) {
            const engine::Rect ra = RectOf(a.root, a.path), rb = RectOf(b.root, b.path);
            EXPECT_FALSE(ra.empty()) << a.path;
            EXPECT_TRUE(engine::Rect::Intersect(ra, rb).empty())
                << a.path << " overlaps " << b.path << " at " << size.width << "x" << size.height << ": (" << ra.x << ", " << ra.y
                << ", " << ra.width << " x " << ra.height << ") and (" << rb.x << ", " << rb.y << ", " << rb.width << " x " << rb.height << ")";
        }
    }
};

TEST_F(ScreenLayoutTest, TheCoinCounterHidesNothingOfThePlayScreen) {
    engine::Object* common = Load("Layouts/UICommon", {"UITopCoin"});
    engine::Object* game = Load("Layouts/UIGame", {"TutorialGame/SkipButton"});
    const Part counter{common, "UITopCoin"};
    for (const Size& size : kSizes) {
        engine::UILayout::Run(size.width, size.height);
        ExpectApart({{counter, {game, "Hud/CloseButton"}},
                     {counter, {game, "Hud/ElapsedTime"}},
                     {counter, {game, "Hud/Star3"}},
                     {counter, {game, "Hud/RewardCoinBox"}},
                     {counter, {game, "TutorialGame/SkipButton"}},
                     {{game, "Hud/RewardCoinBox"}, {game, "TutorialGame/SkipButton"}}},
                    size);
    }
}

TEST_F(ScreenLayoutTest, TheResultPanelGivesEveryLineItsOwnPlace) {
    engine::Object* common = Load("Layouts/UICommon", {"UITopCoin"});
    engine::Object* game = Load("Layouts/UIGame", {"ResultRoot", "ResultRoot/ResultSuccessDesc", "ResultRoot/ResultReward",
                                                   "ResultRoot/ResultBottomButtons", "ResultRoot/ResultBottomButtons/RemainCoinRoot",
                                                   "ResultRoot/ResultBottomButtons/ShareButton"});
    const Part reward{game, "ResultRoot/ResultReward"}, remain{game, "ResultRoot/ResultBottomButtons/RemainCoinRoot"},
        share{game, "ResultRoot/ResultBottomButtons/ShareButton"};
    for (const Size& size : kSizes) {
        engine::UILayout::Run(size.width, size.height);
        ExpectApart({{reward, remain},
                     {remain, {game, "ResultRoot/ResultBottomButtons/RetryButton"}},
                     {remain, {game, "ResultRoot/ResultBottomButtons/NextButton"}},
                     {remain, {game, "ResultRoot/ResultBottomButtons/CloseButton"}},
                     {remain, share},
                     {reward, share},
                     {share, {game, "ResultRoot/ResultBottomButtons/NextButton"}},
                     {share, {game, "ResultRoot/ResultBottomButtons/CloseButton"}},
                     {{common, "UITopCoin"}, share},
                     {{common, "UITopCoin"}, {game, "ResultRoot/ResultSuccessDesc"}}},
                    size);
    }
}

}  // namespace
