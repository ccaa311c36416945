/*
 * Checks fonts and text layout on the CPU: loading through a manifest, fallback between fonts,
 * measuring, line breaking, placing, overflow, drawing to pixels and UTF-8 decoding. The fixture
 * points the resource system at the game's content and empties the font cache, and Settings()
 * makes the input that the layout tests adjust field by field. Widths depend on the font files, so
 * most expectations are relations between measured values and not fixed pixel numbers.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "engine/render/TextRenderer.h"
#include "engine/res/Resources.h"

using engine::Font;
using engine::TextAnchor;
using engine::TextRenderer;
using engine::TextSettings;

namespace {

class TextTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetQuiet(true);
        engine::Log::ClearErrors();
        // Resources and the font cache are shared by the whole process. Each test starts from the
        // content root alone, so one that swaps in its own manifest does not affect the next.
        engine::Resources::Main().Reset();
        engine::Resources::Main().AddRoot(SHARDLANDS_CONTENT_RESOURCES);
        Font::ClearCache();
    }
    void TearDown() override {
        Font::ClearCache();
        engine::Log::SetQuiet(false);
    }
    // A box side of 0 sets no limit in that direction, so text laid out with the default box is
    // neither wrapped nor cut.
    static TextSettings Settings(const char* font, int size, glm::vec2 box = {0, 0}) {
        TextSettings s;
        s.font = Font::Load(std::string("Fonts/") + font);
        s.fontSize = size;
        s.boxSize = box;
        return s;
    }
};

TEST_F(TextTest, EveryGameFontLoadsFromTheManifestWithItsFace) {
    struct Case {
        const char* name;
        const char* fileEnd;
        int face;
    };
    // A .ttc file holds several faces, and the index picks one: the Korean and Japanese regular
    // fonts share a file and differ only in face 1 or 0.
    const Case cases[] = {
        {"NotoSansCJKkr-Regular", "NotoSansCJK-Regular.ttc", 1},
        {"NotoSansCJKkr-Thin", ".ttc", 1},
        {"SpoqaHanSansJP-Regular", "NotoSansCJK-Regular.ttc", 0},
        {"SpoqaHanSansJP-Thin", ".ttc", 0},
        {"NotoSansThai-Regular", "NotoSansThai-Regular.ttf", 0},
        {"NotoSansThai-Thin", ".ttf", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto font = Font::Load(std::string("Fonts/") + c.name);
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->faceIndex(), c.face);
        EXPECT_TRUE(font->file().ends_with(c.fileEnd)) << font->file();
        EXPECT_FALSE(font->fallbacks().empty());
        EXPECT_NE(font->Face(24), nullptr);
    }
    EXPECT_TRUE(engine::Log::ErrorLines().empty());
    // Compares pointers, so the second load must return the very same font object.
    EXPECT_EQ(Font::Load("Fonts/NotoSansCJKkr-Regular"), Font::Load("Fonts/NotoSansCJKkr-Regular")) << "cached";
}

// Two fonts that name each other as fallbacks each find the other's glyphs, and neither keeps the
// other alive once the cache lets them go (no reference cycle).
TEST_F(TextTest, FontsThatFallBackOnEachOtherAreFreed) {
    // The process id in the name keeps test runs at the same time from sharing a folder.
    const auto dir = std::filesystem::temp_directory_path() / ("shardlands-font-cycle-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "Fonts");
    const std::string kr = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
    const std::string thai = "/usr/share/fonts/truetype/noto/NotoSansThai-Regular.ttf";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a font is loaded from it.
    std::ofstream(dir / "Fonts" / "fonts.json") << R"({"fonts":{)"
        << R"("A":{"files":[")" << kr << R"("],"face":1,"fallbacks":["B"]},)"
        << R"("B":{"files":[")" << thai << R"("],"face":0,"fallbacks":["A"]}}})";
    // Drops the game's content root so that "Fonts/A" and "Fonts/B" are found in the temporary
    // manifest.
    engine::Resources::Main().Reset();
    engine::Resources::Main().AddRoot(dir);
    // Weak pointers watch the fonts without keeping them alive. The strong ones live in the block
    // below and must be gone before the cache is cleared, or expired() would fail even without a
    // cycle.
    std::weak_ptr<Font> a, b;
    {
        auto fa = Font::Load("Fonts/A");
        ASSERT_NE(fa, nullptr);
        ASSERT_EQ(fa->fallbacks().size(), 1u);
        auto fb = fa->fallbacks()[0];
        EXPECT_EQ(fb->name(), "B");
        ASSERT_EQ(fb->fallbacks().size(), 1u);
        EXPECT_EQ(fb->fallbacks()[0], fa);
        EXPECT_EQ(fa->FontFor(U'\u0E01'), fb.get());   // a Thai letter from B
        EXPECT_EQ(fb->FontFor(U'\uD55C'), fa.get());   // a Hangul syllable from A
        a = fa;
        b = fb;
    }
    Font::ClearCache();
    EXPECT_TRUE(a.expired());
    EXPECT_TRUE(b.expired());
    std::filesystem::remove_all(dir);
}

TEST_F(TextTest, UnknownFontIsAnErrorNotACrash) {
    EXPECT_EQ(Font::Load("Fonts/NoSuchFont"), nullptr);
    // SetUp clears the error list, so the one line must come from this load.
    EXPECT_EQ(engine::Log::ErrorLines().size(), 1u);
    // The settings are left without a font, and measuring with them gives a size of zero.
    TextSettings s;
    EXPECT_EQ(TextRenderer::Measure("abc", s), glm::vec2(0.0f));
}

TEST_F(TextTest, GlyphsAreFoundThroughTheWholeFallbackChain) {
    struct Case {
        const char* font;
        char32_t c;
        bool has;
    };
    const Case cases[] = {
        {"NotoSansCJKkr-Regular", U'A', true},  {"NotoSansCJKkr-Regular", U'가', true},
        {"NotoSansCJKkr-Regular", U'ก', true},  {"NotoSansCJKkr-Regular", U'क', true},
        {"NotoSansThai-Regular", U'ก', true},   {"NotoSansThai-Regular", U'7', true},  // digits come from NotoSans
        {"NotoSansThai-Thin", U'가', true},     {"SpoqaHanSansJP-Regular", U'あ', true},
        {"NotoSansCJKkr-Regular", 0xE123, false},  // private use: nobody has it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.font) + " U+" + std::to_string(static_cast<unsigned>(c.c)));
        EXPECT_EQ(Font::Load(std::string("Fonts/") + c.font)->HasGlyph(c.c), c.has);
    }
    // HasGlyph also asks the fallbacks, while HasGlyphOwn asks this face only. The digit 7 tells
    // them apart, as the same font answers true in the table above.
    EXPECT_FALSE(Font::Load("Fonts/NotoSansThai-Regular")->HasGlyphOwn(U'7')) << "the Thai face itself has no digits";
    auto kr = Font::Load("Fonts/NotoSansCJKkr-Regular");
    EXPECT_TRUE(TextRenderer::MissingGlyphs("스테이지 클리어! ยินดีด้วย नमस्ते 123", *kr).empty());
    // The three bytes EE 84 A3 are U+E123 in UTF-8. The literal is split before b because a hex
    // escape takes in every hex digit that follows, and b is one.
    EXPECT_EQ(TextRenderer::MissingGlyphs("a\xEE\x84\xA3" "b", *kr), std::vector<char32_t>{0xE123});
}

TEST_F(TextTest, WidthsGrowWithTextAndSize) {
    auto s = Settings("NotoSansCJKkr-Regular", 40);
    const float one = TextRenderer::MeasureLine("M", *s.font, 40);
    EXPECT_GT(one, 20.0f);
    EXPECT_NEAR(TextRenderer::MeasureLine("MMMM", *s.font, 40), 4 * one, 2.0f);
    EXPECT_NEAR(TextRenderer::MeasureLine("M", *s.font, 80), 2 * one, 2.0f);
    // The width of a text is that of its widest line, here MM, and not the sum of its lines.
    const glm::vec2 size = TextRenderer::Measure("MM\nM", s);
    EXPECT_NEAR(size.x, 2 * one, 2.0f);
    EXPECT_GT(size.y, 80.0f) << "two lines";
}

// Lines of a wrapped text, joined by '|'.
std::string Lines(const engine::TextLayout& layout) {
    std::string out;
    for (size_t i = 0; i < layout.lines.size(); ++i) out += (i ? "|" : "") + layout.lines[i].text;
    return out;
}

TEST_F(TextTest, WrappingBreaksWhereEachScriptAllows) {
    struct Case {
        const char* what;
        const char* font;
        const char* text;
        const char* widthOf;  // the box is as wide as this text (plus a pixel)
        const char* lines;
    };
    // The Japanese case shows how a rule moves a break: three characters fit, but the full stop
    // may not begin a line, so the third character moves down with it and the first line keeps
    // only two.
    const Case cases[] = {
        {"words break at spaces", "NotoSansCJKkr-Regular", "hello world again", "hello world", "hello world|again"},
        {"no wrapping when it fits", "NotoSansCJKkr-Regular", "hello world", "hello world", "hello world"},
        {"hard line breaks", "NotoSansCJKkr-Regular", "ab\ncd", "abcdefgh", "ab|cd"},
        {"a hyphenated word breaks after the hyphen", "NotoSansCJKkr-Regular", "Gratis-Münzen", "Gratis-M", "Gratis-|Münzen"},
        {"Korean breaks at spaces, not between syllables", "NotoSansCJKkr-Regular", "스테이지 클리어", "스테이지 클", "스테이지|클리어"},
        {"Chinese breaks between characters", "NotoSansCJKkr-Regular", "金币解锁立即", "金币解", "金币解|锁立即"},
        {"Japanese closing mark never starts a line", "SpoqaHanSansJP-Regular", "あいう。えお", "あいう", "あい|う。え|お"},
        {"Thai without spaces breaks between words", "NotoSansThai-Regular", "ยินดีด้วยครับ", "ยินดี", "ยินดี|ด้วย|ครับ"},
        {"Thai words are kept whole", "NotoSansThai-Regular", "ขอบคุณที่เล่นเกมนี้", "ขอบคุณที่เล่", "ขอบคุณที่|เล่นเกมนี้"},
        // A word wider than the box is never cut: it keeps a line of its own, runs past the edge,
        // and the layout says it overflows (a Text then shrinks instead).
        {"a Latin word too wide overflows whole", "NotoSansCJKkr-Regular", "abcdefgh", "abcd", "abcdefgh"},
        {"a Cyrillic word too wide keeps its own line", "NotoSansCJKkr-Regular", "go Приблизить now", "Прибли", "go|Приблизить|now"},
        {"a Korean word too wide overflows whole", "NotoSansCJKkr-Regular", "가나다라마바", "가나다", "가나다라마바"},
        {"a Thai word too wide overflows whole", "NotoSansThai-Regular", "เหรียญ", "เห", "เหรียญ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto s = Settings(c.font, 32);
        // Measuring a sample text makes the box follow the real font, so the cases hold whatever
        // the exact glyph widths are. The extra pixel keeps rounding from pushing the sample
        // itself out.
        s.boxSize.x = TextRenderer::MeasureLine(c.widthOf, *s.font, 32) + 1.0f;
        const auto layout = TextRenderer::Layout(c.text, s);
        EXPECT_EQ(Lines(layout), c.lines);
        // Works out the overflow from the line widths. Height plays no part here, as the box
        // height is left at 0.
        bool tooWide = false;
        for (const auto& line : layout.lines) tooWide = tooWide || line.width > s.boxSize.x;
        EXPECT_EQ(layout.overflow, tooWide);
        // The words "too wide" in a case's description are part of the check: cases that contain
        // them must overflow and the others must not, so take care when rewording one.
        EXPECT_EQ(layout.overflow, std::string(c.what).find("too wide") != std::string::npos);
    }
}

TEST_F(TextTest, ATextTallerThanItsBoxOverflows) {
    auto s = Settings("NotoSansCJKkr-Regular", 32, {2000, 10});
    EXPECT_TRUE(TextRenderer::Layout("one line, too tall for its box", s).overflow) << "height counts too";
    // The height of 34 lies between one em, 32, and the full height of a line with ascent and
    // descent. A single line therefore fits by fitHeight although its textSize.y is larger, and a
    // second line does not.
    s.boxSize = {2000, 34};
    // Lets the layout keep lines that run out of the box, so the two-line text below is reported
    // as overflowing.
    s.verticalOverflow = engine::VerticalOverflow::Overflow;
    const auto emHigh = TextRenderer::Layout("Zoom ★", s);
    EXPECT_FALSE(emHigh.overflow) << "one em of room is enough for one line";
    EXPECT_GT(emHigh.textSize.y, 34.0f) << "though the ascent and descent reach past it";
    EXPECT_FLOAT_EQ(emHigh.fitHeight, 32.0f);
    EXPECT_TRUE(TextRenderer::Layout("Zoom\n★", s).overflow) << "a second line needs the line height";
    s.boxSize = {2000, 100};
    EXPECT_FALSE(TextRenderer::Layout("one line, too tall for its box", s).overflow);
}

TEST_F(TextTest, ThaiLinesNeverStartWithAMark) {
    auto s = Settings("NotoSansThai-Regular", 32);
    // The text has no spaces, so the lines joined together must give back exactly the same string.
    const char* text = "ขอบคุณที่เล่นเกมนี้มากๆ";
    for (float width : {40.0f, 60.0f, 90.0f, 130.0f}) {
        s.boxSize.x = width;
        const auto layout = TextRenderer::Layout(text, s);
        std::string joined;
        for (const auto& line : layout.lines) {
            ASSERT_FALSE(line.text.empty());
            const char32_t first = TextRenderer::Decode(line.text).front();
            // These ranges are the Thai vowel signs and tone marks written above or below a
            // consonant. At the start of a line they would be cut off from the letter they belong
            // to.
            EXPECT_FALSE(first == 0x0E31 || (first >= 0x0E34 && first <= 0x0E3A) || (first >= 0x0E47 && first <= 0x0E4E))
                << "line starts with a mark at width " << width;
            joined += line.text;
        }
        EXPECT_EQ(joined, text) << "nothing lost at width " << width;
    }
}

TEST_F(TextTest, AnchorsPlaceTheTextInItsBox) {
    struct Case {
        TextAnchor anchor;
        float x;    // 0 left, 0.5 centred, 1 right: share of the free width
        float top;  // the same for the free height
    };
    const Case cases[] = {
        {TextAnchor::UpperLeft, 0, 0},     {TextAnchor::UpperCenter, 0.5f, 0}, {TextAnchor::UpperRight, 1, 0},
        {TextAnchor::MiddleLeft, 0, 0.5f}, {TextAnchor::MiddleCenter, 0.5f, 0.5f}, {TextAnchor::MiddleRight, 1, 0.5f},
        {TextAnchor::LowerLeft, 0, 1},     {TextAnchor::LowerCenter, 0.5f, 1}, {TextAnchor::LowerRight, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        auto s = Settings("NotoSansCJKkr-Regular", 30, {400, 200});
        s.alignment = c.anchor;
        const auto layout = TextRenderer::Layout("Play", s);
        ASSERT_EQ(layout.lines.size(), 1u);
        EXPECT_NEAR(layout.lines[0].x, (400 - layout.lines[0].width) * c.x, 0.01f);
        EXPECT_NEAR(layout.top, (200 - layout.textSize.y) * c.top, 0.01f);
    }
}

TEST_F(TextTest, LineSpacingAndVerticalOverflow) {
    auto s = Settings("NotoSansCJKkr-Regular", 30);
    const auto single = TextRenderer::Layout("a\nb\nc", s);
    ASSERT_EQ(single.lines.size(), 3u);
    s.lineSpacing = 2.0f;
    const auto doubled = TextRenderer::Layout("a\nb\nc", s);
    // Compares the distance between two baselines, as that is what the spacing scales; the first
    // baseline's own offset drops out.
    EXPECT_NEAR(doubled.lines[1].baseline - doubled.lines[0].baseline, 2 * (single.lines[1].baseline - single.lines[0].baseline), 0.01f);
    // Goes back to normal spacing, because the box height below is taken from the layout measured
    // with it.
    s.lineSpacing = 1.0f;
    // One pixel short is enough to lose the whole third line, since in the default mode a line is
    // kept or dropped as a unit.
    s.boxSize = {300, single.textSize.y - 1};  // not quite room for three lines
    const auto cut = TextRenderer::Layout("a\nb\nc", s);
    EXPECT_EQ(cut.lines.size(), 2u);
    EXPECT_TRUE(cut.truncated);
    s.verticalOverflow = engine::VerticalOverflow::Overflow;
    EXPECT_EQ(TextRenderer::Layout("a\nb\nc", s).lines.size(), 3u);
    s.horizontalOverflow = engine::HorizontalOverflow::Overflow;
    s.boxSize = {10, 0};
    EXPECT_EQ(TextRenderer::Layout("no wrapping here", s).lines.size(), 1u) << "horizontal overflow never wraps";
}

TEST_F(TextTest, RenderingWithoutAGpuGivesGlyphPixels) {
    auto s = Settings("NotoSansCJKkr-Regular", 40, {200, 60});
    s.color = {1, 0, 0, 1};
    s.alignment = TextAnchor::MiddleCenter;
    const auto image = TextRenderer::Render("가A", s);
    ASSERT_EQ(image.width, 200);
    ASSERT_EQ(image.height, 60);
    int inked = 0, leftMargin = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            // Pixels are stored row by row with 4 bytes each, so p[0] is red and p[3] is alpha.
            const std::uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
            if (p[3] > 128) {
                ++inked;
                // The colour is not multiplied by alpha: red stays 255 even where a glyph's edge
                // is partly transparent, and coverage is held in alpha alone.
                EXPECT_EQ(p[0], 255);
                // Even 80 pixels of text centred in a width of 200 would start at x = 60, so ink
                // left of 40 would mean that the alignment was ignored.
                if (x < 40) ++leftMargin;
            }
        }
    EXPECT_GT(inked, 200) << "two glyphs leave ink";
    EXPECT_EQ(leftMargin, 0) << "centred: nothing at the left edge";
    EXPECT_EQ(TextRenderer::Render("", s).rgba.size(), static_cast<size_t>(200 * 60 * 4)) << "an empty text is a clear box";
}

TEST_F(TextTest, Utf8RoundTripsAndBadBytesBecomeReplacementCharacters) {
    const std::string text = "a가ก😀";
    EXPECT_EQ(TextRenderer::Decode(text), (std::u32string{U'a', U'가', U'ก', U'😀'}));
    EXPECT_EQ(TextRenderer::Encode(TextRenderer::Decode(text)), text);
    // The byte FF never occurs in valid UTF-8. One replacement stands in for it, and decoding
    // picks up again at the b after it.
    EXPECT_EQ(TextRenderer::Decode("a\xFF" "b"), (std::u32string{U'a', 0xFFFD, U'b'}));
    // E0 must be followed by a byte from A0 to BF, so 80 cannot continue it. Each of the two bytes
    // then gives a replacement character of its own.
    EXPECT_EQ(TextRenderer::Decode("\xE0\x80"), (std::u32string{0xFFFD, 0xFFFD}));
}

}  // namespace
