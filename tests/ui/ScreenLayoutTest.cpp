// Where the screens put their parts, laid out headless at a phone's full size and at half of it:
// the coin counter hides nothing of the play screen, the result panel gives each of its lines a
// place of its own, and the lobby's stage list keeps to the lower part of the screen with rows
// that never cover each other, and the side menu's rows stand evenly apart in their sections with
// the title, the close button and the version clear of them.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/res/Resources.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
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

TEST_F(ScreenLayoutTest, TheTutorialsSkipButtonCoversNeitherItsMessageNorTheHud) {
    engine::Object* game = Load("Layouts/UIGame", {"TutorialGame/SkipButton", "TutorialGame/Message"});
    const Part skip{game, "TutorialGame/SkipButton"};
    for (const Size& size : kSizes) {
        engine::UILayout::Run(size.width, size.height);
        ExpectApart({{skip, {game, "TutorialGame/Message"}},
                     {skip, {game, "Hud/CloseButton"}},
                     {skip, {game, "Hud/ElapsedTime"}},
                     {skip, {game, "Hud/Star3"}}},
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

// The land is the reward: the list lives in the lower part of the screen and fades out at both
// edges of its window; rows built as the lobby builds them (two cards, a decoration row grown to
// 1.2 as an opened one is, two cards) keep a gap between every card; the decoration row's panel
// fits its title, line and price (or the stage to solve first) in every language drawn with the
// base font.
TEST_F(ScreenLayoutTest, TheStageListLeavesTheLandInViewAndItsRowsApart) {
    engine::Object* lobby = Load("Layouts/UILobby", {});
    ASSERT_NE(lobby, nullptr);
    engine::Object* content = lobby->FindChild("Main/StageList/Viewport/Content");
    ASSERT_NE(content, nullptr);
    engine::Object* basic = content->FindChild("BasicRow");
    engine::Object* deco = content->FindChild("DecoRow");
    ASSERT_TRUE(basic && deco);
    std::vector<engine::Object*> cards;
    auto addRow = [&](engine::Object& templ, bool grown, std::vector<std::string> parts) {
        engine::Object* row = engine::Object::Instantiate(templ, content);
        row->SetActive(true);
        if (grown) row->transform().SetLocalScale(glm::vec3(1.2f));
        for (const auto& part : parts) {
            engine::Object* o = row->FindChild(part);
            EXPECT_NE(o, nullptr) << part;
            if (!o) continue;
            o->SetActive(true);
            cards.push_back(o);
        }
        return row;
    };
    addRow(*basic, false, {"First", "Second"});
    engine::Object* opened = addRow(*deco, true, {"Card"});
    engine::RectTransform::Of(*opened->FindChild("Card"))->SetAnchoredPosition({0.0f, 0.0f});
    opened->FindChild("Info")->SetActive(false);
    engine::Object* closed = addRow(*deco, false, {"Card", "Info"});
    addRow(*basic, false, {"First", "Second"});

    auto* mask = lobby->FindChild("Main/StageList/Viewport")->GetComponent<engine::RectMask2D>();
    ASSERT_NE(mask, nullptr);
    for (const Size& size : kSizes) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        engine::UILayout::Run(size.width, size.height);
        const float k = static_cast<float>(size.height) / 1920.0f;  // pixels per layout unit
        const engine::Rect window = mask->screenRect();
        // Screen rects have y up: the window's top is at yMax.
        EXPECT_LE(window.yMax(), 0.5f * static_cast<float>(size.height)) << "the list's top stays in the lower half";
        EXPECT_LE(window.yMin(), 1.0f) << "no strip of empty sky under the list";
        const glm::vec2 fade = mask->screenFade();
        EXPECT_GE(fade.x, 60.0f * k) << "the list fades out at its lower edge";
        EXPECT_GE(fade.y, 120.0f * k) << "and at its upper edge";
        for (size_t i = 0; i < cards.size(); ++i)
            for (size_t j = i + 1; j < cards.size(); ++j) {
                const engine::Rect a = engine::RectTransform::Of(*cards[i])->screenRect();
                const engine::Rect b = engine::RectTransform::Of(*cards[j])->screenRect();
                const engine::Rect grownB{b.x - 16 * k, b.y - 16 * k, b.width + 32 * k, b.height + 32 * k};
                EXPECT_TRUE(engine::Rect::Intersect(a, grownB).empty())
                    << cards[i]->path() << " and " << cards[j]->path() << " are closer than 16 units: (" << a.x << ", " << a.y << ", "
                    << a.width << " x " << a.height << ") and (" << b.x << ", " << b.y << ", " << b.width << " x " << b.height << ")";
            }
    }

    // The closed decoration row's panel in every language of the base font.
    std::ifstream in(std::string(SHARDLANDS_SOURCE_DIR) + "/content/strings/String.json");
    const nlohmann::json table = nlohmann::json::parse(in);
    auto text = [&](int id, const std::string& lang) {
        for (const auto& row : table)
            if (row.value("Idx", -1) == id) return row.value(lang, std::string());
        return std::string();
    };
    struct Line {
        const char* path;
        int id;
    };
    const Line lines[] = {{"Info/Title", 1539}, {"Info/Line", 1540}, {"Info/Desc", 1002}, {"Info/Desc", 2110}, {"Info/Desc", 1048}};
    for (const char* lang : {"Kr", "En", "Cn", "Tw", "Vn", "Ru", "Id", "It", "Pt", "Tr", "De", "My", "Es", "Fr"}) {
        for (const Line& line : lines) {
            auto* t = closed->FindChild(line.path)->GetComponent<engine::Text>();
            ASSERT_NE(t, nullptr) << line.path;
            std::string s = text(line.id, lang);
            if (const auto at = s.find("{0}"); at != std::string::npos) s.replace(at, 3, "1200");
            t->SetText(s);
            engine::UILayout::Run(1080, 1920);
            EXPECT_FALSE(t->overflows()) << lang << " " << line.path << ": " << s;
            EXPECT_GE(t->usedFontSize(), t->fontSize * 3 / 4) << lang << " " << line.path << " shrinks to " << t->usedFontSize() << ": " << s;
        }
    }
}

// The side menu's column: the rows of a section stand the same gap apart, a section's rule parts
// it from the next, a hidden row (the undo button, the more-games button) leaves no hole, and the
// close button sits clear of the title and of the first switch, the last row clear of the version,
// with the undo button shown or not.
TEST_F(ScreenLayoutTest, TheSideMenusRowsStandEvenlyApartInSections) {
    engine::Object* menu = Load("Layouts/UISideMenu", {"Panel"});
    ASSERT_NE(menu, nullptr);
    engine::Object* panel = menu->FindChild("Panel");
    ASSERT_TRUE(panel && panel->GetComponent<engine::VerticalLayoutGroup>());
    const Part title{menu, "Panel/Title"}, close{menu, "Panel/CloseButton"}, version{menu, "Panel/Version"};
    constexpr float kGap = 12.0f;
    struct Case {
        bool undo, moreGames;
    };
    for (const Case c : {Case{false, true}, Case{true, true}, Case{true, false}, Case{false, false}}) {
        panel->FindChild("UndoLoadButton")->SetActive(c.undo);
        panel->FindChild("MoreGamesButton")->SetActive(c.moreGames);
        for (const Size& size : kSizes) {
            SCOPED_TRACE(std::string(c.undo ? "undo shown, " : "undo hidden, ") + (c.moreGames ? "more games shown, " : "more games hidden, ") +
                         std::to_string(size.width) + "x" + std::to_string(size.height));
            engine::UILayout::Run(size.width, size.height);
            const float k = static_cast<float>(size.height) / 1920.0f;  // pixels per layout unit
            std::vector<engine::Object*> rows;
            for (auto& child : panel->children())
                if (child->activeSelf() && child->name() != "Title" && child->name() != "CloseButton" &&
                    child->name() != "Version")
                    rows.push_back(child.get());
            ASSERT_GE(rows.size(), 13u);
            for (size_t i = 0; i + 1 < rows.size(); ++i) {
                const engine::Rect a = engine::RectTransform::Of(*rows[i])->screenRect();
                const engine::Rect b = engine::RectTransform::Of(*rows[i + 1])->screenRect();
                // Screen rects have y up: the next row's top (yMax) is the gap below this row's bottom.
                EXPECT_NEAR(a.yMin() - b.yMax(), kGap * k, 1.0f) << rows[i]->name() << " and " << rows[i + 1]->name();
                EXPECT_NEAR(a.xMin(), b.xMin(), 1.0f) << rows[i]->name() << " and " << rows[i + 1]->name() << " line up";
            }
            ExpectApart({{title, close},
                         {close, {menu, "Panel/Sound"}},
                         {title, {menu, "Panel/Sound"}},
                         {version, {menu, "Panel/CreditsButton"}}},
                        size);
            const engine::Rect last = engine::RectTransform::Of(*rows.back())->screenRect();
            const engine::Rect under = RectOf(menu, "Panel/Version");
            EXPECT_GE(last.yMin() - under.yMax(), kGap * k) << "the last row keeps a gap above the version";
            const engine::Rect closeRect = RectOf(menu, "Panel/CloseButton"), sound = RectOf(menu, "Panel/Sound");
            EXPECT_GE(closeRect.yMin() - sound.yMax(), kGap * k) << "the close button keeps a gap above the first switch";
        }
    }
}

}  // namespace
