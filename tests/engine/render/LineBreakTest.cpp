/*
 * Turns UTF-8 text into code points, asks LineBreak where a line may break, and checks the answer
 * in two ways. The first test renders the breaks as bars, so a whole table of scripts can be
 * compared as plain strings. The second works on the raw flags and looks only for breaks that
 * would cut a base character from its mark.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/render/LineBreak.h"
#include "engine/render/TextRenderer.h"

using engine::LineBreak;
using engine::TextRenderer;

namespace {

// The text with a '|' at every place a line may break.
std::string Marked(const std::string& text) {
    const std::u32string t = TextRenderer::Decode(text);
    const std::vector<bool> breaks = LineBreak::Opportunities(t);
    // There is a flag for each gap between characters and one for both ends, so "a" yields two
    // flags.
    EXPECT_EQ(breaks.size(), t.size() + 1);
    std::u32string out;
    for (size_t i = 0; i < t.size(); ++i) {
        // Flag i stands for the gap before character i. The last flag, after the final character,
        // is checked by the size alone and gets no bar.
        if (breaks[i]) out.push_back(U'|');
        out.push_back(t[i]);
    }
    return TextRenderer::Encode(out);
}

TEST(LineBreakTest, EachScriptBreaksByItsOwnRules) {
    // EXPECT rather than ASSERT, so the table below still runs and reports its rows if ICU is
    // missing.
    EXPECT_TRUE(LineBreak::IcuAvailable());
    struct Case {
        const char* what;
        const char* text;
        const char* breaks;
    };
    const Case cases[] = {
        {"words break after spaces", "Open for 300 coins", "Open |for |300 |coins"},
        {"a hyphenated word breaks after its hyphen", "Gratis-Münzen", "Gratis-|Münzen"},
        {"numbers and closing punctuation stay whole", "Hello (world) 1,000.", "Hello |(world) |1,000."},
        {"Cyrillic words stay whole", "Приблизить землю", "Приблизить |землю"},
        {"Vietnamese breaks between its syllables", "Phóng to", "Phóng |to"},
        {"Korean breaks at spaces only", "스테이지 클리어!", "스테이지 |클리어!"},
        {"Korean keeps digits with the word they belong to", "300코인으로 열기", "300코인으로 |열기"},
        {"Chinese breaks between characters but not before a comma", "金币解锁，立即", "金|币|解|锁，|立|即"},
        {"Japanese never starts a line with a small kana or closing mark", "あいう。えおッか", "あ|い|う。|え|おッ|か"},
        {"Japanese never ends a line with an opening bracket", "か「あい」", "か|「あ|い」"},
        {"Thai breaks between dictionary words", "ขอบคุณที่เล่นเกมนี้", "ขอบคุณ|ที่|เล่น|เกม|นี้"},
        {"Thai with spaces and digits", "ปลดล็อกด้วย 300 เหรียญ", "ปลด|ล็อก|ด้วย |300 |เหรียญ"},
        {"Hindi breaks at spaces", "सिक्कों में खोलें", "सिक्कों |में |खोलें"},
        {"a single character has nowhere to break", "a", "a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Marked(c.text), c.breaks);
    }
}

TEST(LineBreakTest, BreaksNeverSplitAGraphemeOrStartALineWithAMark) {
    // The third text starts with a plain e followed by the combining accent U+0301, while its
    // later é is a single code point. The emoji are a thumb plus a skin tone, so a break is
    // acceptable at index 2 but not at 1 or 3.
    const char* texts[] = {"ที่นี่มีน้ำใจ", "नमस्ते दुनिया", "e\xCC\x81t\xC3\xA9 caf\xC3\xA9", "👍🏽👍🏽"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const std::u32string t = TextRenderer::Decode(text);
        const std::vector<bool> breaks = LineBreak::Opportunities(t);
        // Starts at 1 because nothing stands before the first character that a break could cut it
        // from.
        for (size_t i = 1; i < t.size(); ++i) {
            if (!breaks[i]) continue;
            const char32_t c = t[i];
            // Combining accents, Thai vowel and tone marks, Devanagari signs and emoji skin tones,
            // which all attach to the character before them.
            const bool mark = (c >= 0x0300 && c <= 0x036F) || c == 0x0E31 || (c >= 0x0E34 && c <= 0x0E3A) ||
                              (c >= 0x0E47 && c <= 0x0E4E) || (c >= 0x093A && c <= 0x094F) || (c >= 0x1F3FB && c <= 0x1F3FF);
            EXPECT_FALSE(mark) << "break before the mark at " << i;
        }
    }
}

}  // namespace
