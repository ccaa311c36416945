// How a UI text fits its rect: drawn at its size when it fits, shrunk (wrapping at word
// boundaries at every size) when it does not, down to its smallest size, and reported as
// overflowing when even that is too big.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/TextRenderer.h"
#include "engine/ui/Text.h"
#include "UIFixture.h"

namespace {

// Sizes in these tests are judged against the 40 that Make sets. The Text picks its own size, and
// FitsAt then checks that choice with a separate layout pass at a size given by the test.
class TextFitTest : public UIFixture {
protected:
    // Both anchors sit at the parent's centre, so `size` is the whole size of the rect and a later
    // SetSizeDelta replaces it outright.
    engine::Text* Make(const std::string& s, glm::vec2 size, bool wrap = true, const char* font = "Fonts/NotoSansCJKkr-Regular") {
        auto* r = Element("Label", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, size);
        auto* t = r->gameObject().AddComponent<engine::Text>();
        t->SetFont(font);
        t->SetText(s);
        t->fontSize = 40;
        t->wrap = wrap;
        return t;
    }
    // Does the text fit `box` at `size` (wrapped at the box's width when it wraps)?
    static bool FitsAt(engine::Text* t, int size, glm::vec2 box) {
        engine::TextSettings s;
        s.font = t->font();
        s.fontSize = size;
        s.horizontalOverflow = t->wrap ? engine::HorizontalOverflow::Wrap : engine::HorizontalOverflow::Overflow;
        s.verticalOverflow = engine::VerticalOverflow::Overflow;
        // Only the width goes to the layout. The height is passed as 0 with vertical overflow on,
        // and the box's real height is compared below with the layout's fitHeight.
        s.boxSize = {box.x, 0};
        const engine::TextLayout layout = engine::TextRenderer::Layout(t->text(), s);
        // Half a pixel of slack on both axes keeps rounding in the measured sizes from deciding
        // the result.
        return layout.textSize.x <= box.x + 0.5f && layout.fitHeight <= box.y + 0.5f;
    }
};

TEST_F(TextFitTest, TextsShrinkOnlyAsFarAsTheyMust) {
    struct Case {
        const char* what;
        const char* text;
        glm::vec2 box;          // a width of 0: 8 px narrower than `word` at size 40
        const char* word;
        bool wrap;
        const char* font;
        bool shrinks;
    };
    const char* kr = "Fonts/NotoSansCJKkr-Regular";
    const Case cases[] = {
        {"a label that fits keeps its size", "Zoom", {300, 80}, "", false, kr, false},
        {"an icon whose em fits its box keeps its size", "★", {44, 44}, "", false, kr, false},
        {"a text that fits on two lines keeps its size", "Free coins for you", {240, 140}, "", true, kr, false},
        {"a one-line button label too wide shrinks", "Приблизить", {0, 80}, "Приблизить", false, kr, true},
        {"a wrapping label whose word is too wide shrinks", "Gratis-Münzen holen", {0, 300}, "Münzen", true, kr, true},
        {"a text with too many lines shrinks", "Watch a video and get 300 coins for free.", {420, 70}, "", true, kr, true},
        {"a Korean label keeps its words and shrinks", "화면 확대하기", {0, 300}, "확대하기", true, kr, true},
        {"a Thai label shrinks by whole words", "ดูวิดีโอแล้วรับเหรียญฟรี", {0, 300}, "เหรียญ", true, "Fonts/NotoSansThai-Regular", true},
    };
    // Each case is copied, because a width of 0 is filled in below and the table is const.
    for (Case c : cases) {
        SCOPED_TRACE(c.what);
        engine::Text* t = Make(c.text, c.box, c.wrap, c.font);
        if (c.box.x == 0) {
            // Measuring the word in the case's own font makes the box too narrow at 40 whatever
            // the glyph widths are: a word 200 px wide gets a box of 192.
            c.box.x = engine::TextRenderer::MeasureLine(c.word, *t->font(), 40) - 8;
            engine::RectTransform::Of(t->gameObject())->SetSizeDelta(c.box);
        }
        const int used = t->usedFontSize();
        if (!c.shrinks) {
            EXPECT_EQ(used, 40);
        } else {
            EXPECT_LT(used, 40);
            EXPECT_GE(used, t->smallestSize());
            // Proves that the size is the largest that fits, not just one that fits: if 33 is
            // used, 34 must fail.
            EXPECT_FALSE(FitsAt(t, used + 1, c.box)) << "one size larger would not fit, at " << used;
        }
        EXPECT_TRUE(FitsAt(t, used, c.box));
        EXPECT_FALSE(t->overflows());
        // The whole text's width was checked above by a separate layout; this looks at the lines
        // the Text itself laid out.
        for (const auto& line : t->layout().lines) EXPECT_LE(line.width, c.box.x + 0.5f) << line.text;
        engine::Object::DestroyImmediate(&t->gameObject());
    }
}

TEST_F(TextFitTest, ATextThatFitsAtNoSizeStopsAtItsSmallestAndSaysSo) {
    engine::Text* t = Make("Unbelievably long words overflow", {60, 60});
    EXPECT_EQ(t->smallestSize(), 28) << "70% of 40";
    EXPECT_EQ(t->usedFontSize(), 28);
    EXPECT_TRUE(t->overflows());
    // Breaking inside a word would also give lines without spaces, so this check covers only that
    // no two words share a line.
    for (const auto& line : t->layout().lines) EXPECT_EQ(line.text.find(' '), std::string::npos) << "one word a line, none cut";

    // A minimum set by hand replaces the 70% one, so shrinking now stops at 30 instead of 28.
    t->shrinkMinSize = 30;
    EXPECT_EQ(t->usedFontSize(), 30);
    // With shrinking off the text goes back to its full 40, and the overflow is still reported.
    t->shrinkToFit = false;
    EXPECT_EQ(t->usedFontSize(), 40);
    EXPECT_TRUE(t->overflows());
}

TEST_F(TextFitTest, ShrinkingFollowsTheTextAndTheRect) {
    engine::Text* t = Make("Zoom", {300, 80}, false);
    EXPECT_EQ(t->usedFontSize(), 40);
    // No layout pass is run between a change and the next question: usedFontSize has to notice the
    // new text, and below the new rect, by itself.
    t->SetText("Приблизить землю");
    EXPECT_LT(t->usedFontSize(), 40);
    engine::RectTransform::Of(t->gameObject())->SetSizeDelta({1000, 80});
    EXPECT_EQ(t->usedFontSize(), 40) << "a wider rect gives the size back";
    engine::RectTransform::Of(t->gameObject())->SetSizeDelta({1000, 0});
    EXPECT_EQ(t->usedFontSize(), 40) << "a rect without height does not limit";
    EXPECT_FALSE(t->overflows());
}

}  // namespace
