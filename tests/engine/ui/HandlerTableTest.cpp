/*
 * Loads UI trees from JSON and checks how handler names in them are tied to code, how elements are
 * found by path, and how text is measured. A view names its handlers as strings; code binds
 * callbacks to those names on the HandlerTable, and Resolve then connects them and returns a list
 * of problems. The loader reports a bad layout by returning null and logging a line with the
 * layout's name. The text tests build labels directly and need no loaded view.
 */
#include "UIFixture.h"

#include <nlohmann/json.hpp>

#include "engine/scene/SceneFile.h"
#include "engine/ui/Button.h"
#include "engine/ui/HandlerTable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIQuery.h"

namespace {

// On the 1080 x 1920 screen Retry is centred at (540, 960 - 200) = (540, 760) and Music at (540,
// 960 + 200) = (540, 1160), which are the points tapped below. Close is inactive, so it can't be
// tapped, yet its handler name still has to be bound.
const char* kView = R"({
  "name": "Result", "components": [{"type": "RectTransform", "stretch": true}, {"type": "HandlerTable"}],
  "children": [
    {"name": "Retry", "components": [{"type": "RectTransform", "anchor": [0.5, 0.5], "size": [300, 120], "anchoredPosition": [0, -200]},
                                     {"type": "Image", "color": "#3366ff"}, {"type": "Button", "onClick": "OnRetryClick"}]},
    {"name": "Music", "components": [{"type": "RectTransform", "anchor": [0.5, 0.5], "size": [100, 100], "anchoredPosition": [0, 200]},
                                     {"type": "Image"}, {"type": "Toggle", "onValueChanged": "OnMusicToggle", "isOn": true}]},
    {"name": "Close", "active": false,
     "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button", "onClick": "OnCloseClick"}]}
  ]})";

class HandlerTableTest : public UIFixture {
protected:
    engine::Object* view = nullptr;
    void SetUp() override {
        UIFixture::SetUp();
        view = engine::LoadObjectJson(nlohmann::json::parse(kView), "Layouts/Result", canvasObject);
        // A fatal failure in SetUp makes googletest skip the test body, so the tests can use
        // `view` without checking it for null.
        ASSERT_NE(view, nullptr);
        Layout();
    }
};

TEST_F(HandlerTableTest, BoundNamesRunOnTapAndRebindingReplacesThem) {
    auto* table = view->GetComponent<engine::HandlerTable>();
    int retries = 0, other = 0;
    std::vector<bool> music;
    table->Bind("OnRetryClick", [&] { ++retries; });
    table->BindToggle("OnMusicToggle", [&](bool on) { music.push_back(on); });
    // Close needs a handler too, even an empty one, or Resolve would report it.
    table->Bind("OnCloseClick", [] {});
    EXPECT_TRUE(table->Resolve().empty());
    Tap({540, 760});
    Tap({540, 1160});
    EXPECT_EQ(retries, 1);
    // The toggle starts on, so a single tap turns it off and passes false.
    EXPECT_EQ(music, std::vector<bool>{false});
    table->Bind("OnRetryClick", [&] { ++other; });
    // Resolve runs again after the new Bind and before the next tap. retries staying at 1 shows
    // that the old callback was replaced and not merely joined by the new one.
    table->Resolve();
    Tap({540, 760});
    EXPECT_EQ(retries, 1);
    EXPECT_EQ(other, 1);
}

TEST_F(HandlerTableTest, AMissingHandlerNamesTheFileAndTheElement) {
    auto* table = view->GetComponent<engine::HandlerTable>();
    table->Bind("OnRetryClick", [] {});
    table->BindToggle("OnMusicToggle", [](bool) {});
    const auto problems = table->Resolve();
    ASSERT_EQ(problems.size(), 1u);  // the inactive Close button counts too
    EXPECT_NE(problems[0].find("Layouts/Result"), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find("Close"), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find("OnCloseClick"), std::string::npos) << problems[0];
    // The problem is also logged, once, besides being returned.
    EXPECT_EQ(engine::Log::ErrorLines().size(), 1u);
    const auto names = engine::HandlerTable::NamesUsed(*view);
    // OnRetryClick, OnMusicToggle and OnCloseClick: names are collected from inactive elements as
    // well.
    EXPECT_EQ(names.size(), 3u);
}

TEST_F(HandlerTableTest, ScreenCentresOfActiveElementsByPath) {
    auto centre = engine::ScreenCenterOf("/Canvas/Result/Retry");
    ASSERT_TRUE(centre.has_value());
    EXPECT_NEAR(centre->x, 540.0f, 0.01f);
    EXPECT_NEAR(centre->y, 760.0f, 0.01f);
    SetScreen(540, 960);
    // The leading slash is optional. At half the screen size the canvas scale is 0.5, so the y of
    // 760 becomes 380.
    centre = engine::ScreenCenterOf("Canvas/Result/Retry");
    ASSERT_TRUE(centre.has_value());
    EXPECT_NEAR(centre->y, 380.0f, 0.01f);
    EXPECT_FALSE(engine::ScreenCenterOf("/Canvas/Result/Close").has_value());    // inactive
    EXPECT_FALSE(engine::ScreenCenterOf("/Canvas/Result/Nothing").has_value());
}

TEST_F(HandlerTableTest, LayoutFilesNameWhatIsWrong) {
    struct Case {
        const char* json;
        const char* mentions;
    };
    // `mentions` is the word the error must contain to lead an author to the mistake. It may be
    // the key, the bad value or, in the last two cases, the component type that the reference had
    // to find.
    const Case cases[] = {
        {R"({"name": "A", "components": [{"type": "Text", "alignment": "Sideways"}]})", "alignment"},
        {R"({"name": "A", "components": [{"type": "ScrollRect", "movementType": "Bouncy"}]})", "movementType"},
        {R"({"name": "A", "components": [{"type": "Image", "sprite": "Nowhere/none"}]})", "Nowhere/none"},
        {R"({"name": "A", "components": [{"type": "UITweenAnimation", "ease": "Wobbly"}]})", "Wobbly"},
        {R"({"name": "A", "components": [{"type": "Toggle", "group": "@."}]})", "ToggleGroup"},
        {R"({"name": "A", "components": [{"type": "ScrollRect", "content": "@."}]})", "RectTransform"},
    };
    for (const Case& c : cases) {
        // Errors are cleared for each case, so a line left by an earlier one can't satisfy the
        // checks.
        engine::Log::ClearErrors();
        EXPECT_EQ(engine::LoadObjectJson(nlohmann::json::parse(c.json), "Layouts/Broken", canvasObject), nullptr) << c.json;
        ASSERT_FALSE(engine::Log::ErrorLines().empty()) << c.json;
        const std::string& line = engine::Log::ErrorLines().back();  // the loader's line comes last
        EXPECT_NE(line.find(c.mentions), std::string::npos) << line;
        EXPECT_NE(line.find("Layouts/Broken"), std::string::npos) << line;
    }
}

class TextMeasureTest : public UIFixture {
protected:
    // Makes a centred label of a fixed size with font size 40. The returned component belongs to
    // its new object, so destroying that object ends the pointer's life too.
    engine::Text* Make(const std::string& s, glm::vec2 size, const char* font = "Fonts/NotoSansCJKkr-Regular") {
        auto* r = Element("Label", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, size);
        auto* t = r->gameObject().AddComponent<engine::Text>();
        t->SetFont(font);
        t->SetText(s);
        t->fontSize = 40;
        return t;
    }
};

TEST_F(TextMeasureTest, MeasuresWrapsAndFitsWithoutAGpu) {
    engine::Text* t = Make("Shards line up into the picture", {300, 400});
    ASSERT_NE(t->font(), nullptr);
    const glm::vec2 one = t->PreferredSize();
    // The preferred size is that of the unwrapped text. Being wider than the 300 rect is what
    // forces the line breaks checked next.
    EXPECT_GT(one.x, 300.0f);
    EXPECT_GT(one.y, 30.0f);
    EXPECT_GT(t->layout().lines.size(), 1u);
    // More than one and a half line heights means that at least two lines are needed at width 300.
    EXPECT_GT(t->PreferredHeightFor(300), one.y * 1.5f);
    // Best fit shrinks the text until it fits the rect.
    t->bestFit = true;
    t->minSize = 10;
    t->maxSize = 80;
    // The rect is now too low for the wrapped text at size 40, so the fitted size must drop below
    // 40 while staying at or above minSize. fitHeight may exceed the 60 by half a unit for
    // rounding.
    engine::RectTransform::Of(t->gameObject())->SetSizeDelta({300, 60});
    EXPECT_LT(t->usedFontSize(), 40);
    EXPECT_GE(t->usedFontSize(), 10);
    EXPECT_LE(t->layout().fitHeight, 60.5f);
    EXPECT_FALSE(t->overflows());
}

TEST_F(TextMeasureTest, KoreanJapaneseAndThaiHaveGlyphsInTheirFonts) {
    struct Case {
        const char* font;
        const char* text;
    };
    const Case cases[] = {{"Fonts/NotoSansCJKkr-Regular", "조각을 맞춰 보세요"},
                          {"Fonts/SpoqaHanSansJP-Regular", "かけらをそろえよう"},
                          {"Fonts/NotoSansThai-Regular", "หมุนภาพให้ตรง"}};
    for (const Case& c : cases) {
        engine::Text* t = Make(c.text, {1000, 100}, c.font);
        ASSERT_NE(t->font(), nullptr) << c.font;
        EXPECT_TRUE(engine::TextRenderer::MissingGlyphs(c.text, *t->font()).empty()) << c.font;
        EXPECT_GT(t->PreferredSize().x, 100.0f) << c.font;
        // Removes the label before the next font is tried, after the last use of `t`.
        engine::Object::DestroyImmediate(&t->gameObject());
    }
}

}  // namespace
