/*
 * Turns UTF-8 text into placed lines and then into RGBA pixels, all on the CPU. Layout decodes the
 * text, splits it at newlines, wraps each paragraph, drops lines that do not fit if asked to, and
 * places the rest by the anchor. Render starts from that layout, sizes an image around the box and
 * the text, and copies glyph coverage into its alpha channel; RenderTexture hands the pixels to
 * Texture. Measuring and drawing both go through SplitRuns and RunWidth, so the pen in Render
 * advances by the same widths that Layout used to align the lines.
 */
#include "engine/render/TextRenderer.h"


#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/Font.h"
#include "engine/render/LineBreak.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

// Half a pixel of rounding is not an overflow (rects sized from a measured text land on it).
constexpr float kFitSlack = 0.5f;

// Space, tab and the ideographic space. A no-break space is not included, so TrimEnd keeps it at
// the end of a line.
bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

// Marks that belong to the character before them: a run of one font keeps them with their base.
bool IsCombining(char32_t c) {
    // Besides accents and vowel signs this takes in the zero-width joiners, variation selectors
    // and emoji skin tones. U+093D is left out of its range because it is a letter, not a mark.
    return (c >= 0x0300 && c <= 0x036F) || c == 0x0E31 || (c >= 0x0E34 && c <= 0x0E3A) || (c >= 0x0E47 && c <= 0x0E4E) ||
           (c >= 0x0900 && c <= 0x0903) || (c >= 0x093A && c <= 0x094F && c != 0x093D) || (c >= 0x0951 && c <= 0x0957) ||
           (c >= 0x0962 && c <= 0x0963) || c == 0x200C || c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F) ||
           (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x20D0 && c <= 0x20FF) || c == 0x3099 || c == 0x309A ||
           (c >= 0x1F3FB && c <= 0x1F3FF);
}

// Runs of one font (and so one shaping script) along a line; marks stay with their base.
struct Run {
    const Font* font;
    std::u32string text;
};

// Cuts the text into consecutive runs that together hold every character in order. A mark joins
// the run before it even if FontFor would pick another font, since shaping it apart from its base
// would misplace it. A space also stays with the previous run when that run's font has it, which
// avoids needless cuts between words. A mark at the very start has no base and opens a run of its
// own.
std::vector<Run> SplitRuns(const std::u32string& text, const Font& font) {
    std::vector<Run> runs;
    for (size_t i = 0; i < text.size(); ++i) {
        const Font* f = font.FontFor(text[i]);
        if (!runs.empty() && (IsCombining(text[i]) || f == runs.back().font || (IsSpace(text[i]) && runs.back().font->HasGlyphOwn(text[i])))) {
            runs.back().text.push_back(text[i]);
            continue;
        }
        runs.push_back({f, std::u32string(1, text[i])});
    }
    return runs;
}

int RunWidth(const Run& run, int size) { return run.font->Width(size, TextRenderer::Encode(run.text)); }

// Each run is measured as a whole string rather than character by character, so shaping within a
// run is reflected in the width.
float Width(const std::u32string& text, const Font& font, int size) {
    float w = 0.0f;
    for (const Run& r : SplitRuns(text, font)) w += static_cast<float>(RunWidth(r, size));
    return w;
}

std::u32string TrimEnd(std::u32string s) {
    while (!s.empty() && IsSpace(s.back())) s.pop_back();
    return s;
}

// Greedy line filling of one paragraph at its break opportunities. A word wider than the line
// keeps a line of its own and runs past the edge: words are never cut (callers shrink the text
// instead, and `TextLayout::overflow` says it happened).
void WrapParagraph(const std::u32string& para, const Font& font, int size, float maxWidth, std::vector<std::u32string>& out) {
    if (para.empty()) {
        out.emplace_back();
        return;
    }
    // A true entry at i means a line may start at character i. The test below checks for the end
    // first, so `breaks` is not read at para.size().
    const std::vector<bool> breaks = LineBreak::Opportunities(para);
    std::vector<std::u32string> segments;
    size_t start = 0;
    for (size_t i = 1; i <= para.size(); ++i)
        if (i == para.size() || breaks[i]) {
            // Segments keep their trailing spaces: "ab cd" with a break at 3 gives "ab " and "cd".
            segments.push_back(para.substr(start, i - start));
            start = i;
        }
    std::u32string line;
    // Trailing spaces are left out of the measurement, so a space that lands past the edge does
    // not push its word to the next line. The small tolerance absorbs float rounding.
    auto fits = [&](const std::u32string& s) { return Width(TrimEnd(s), font, size) <= maxWidth + 0.01f; };
    for (const std::u32string& seg : segments) {
        // An empty line accepts the segment unmeasured; this is what gives an overlong word its
        // own line.
        if (line.empty() || fits(line + seg)) {
            line += seg;
            continue;
        }
        out.push_back(TrimEnd(line));
        line = seg;
    }
    out.push_back(TrimEnd(line));
}

}  // namespace

std::u32string TextRenderer::Decode(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the sequence length; 0 marks a continuation byte or
        // another byte that cannot start a character.
        int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        char32_t c = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
        bool ok = len > 0 && i + len <= s.size();
        for (int k = 1; ok && k < len; ++k) {
            const auto cb = static_cast<unsigned char>(s[i + k]);
            if ((cb >> 6) != 2) ok = false;
            // Each continuation byte adds six bits. E2 82 AC starts as 0x02, becomes 0x82, then
            // 0x20AC, the euro sign.
            c = (c << 6) | (cb & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Only one byte is skipped, so decoding resumes at the earliest possible lead byte. A
            // text ending in the cut-off pair E2 82 yields two U+FFFD.
            ++i;
            continue;
        }
        out.push_back(c);
        i += static_cast<size_t>(len);
    }
    return out;
}

// The inverse of Decode: the lead byte carries the length and the top bits, and each following
// byte carries six more. U+00E9 becomes C3 A9.
std::string TextRenderer::Encode(std::u32string_view text) {
    std::string out;
    for (char32_t c : text) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

float TextRenderer::MeasureLine(std::string_view text, const Font& font, int fontSize) {
    return Width(Decode(text), font, fontSize);
}

std::vector<char32_t> TextRenderer::MissingGlyphs(std::string_view text, const Font& font) {
    std::vector<char32_t> missing;
    for (char32_t c : Decode(text)) {
        // Line controls, joiners and variation selectors steer layout or shaping and need no
        // visible glyph, so their absence is not reported.
        if (c == U'\n' || c == U'\r' || c == U'\t' || c == 0x200C || c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F)) continue;
        if (!font.HasGlyph(c) && std::find(missing.begin(), missing.end(), c) == missing.end()) missing.push_back(c);
    }
    return missing;
}

TextLayout TextRenderer::Layout(std::string_view text, const TextSettings& s) {
    TextLayout layout;
    if (!s.font) return layout;
    const Font& font = *s.font;
    const int size = std::max(1, s.fontSize);
    const bool wrap = s.horizontalOverflow == HorizontalOverflow::Wrap && s.boxSize.x > 0.0f;
    // With wrapping off, the huge limit makes every segment fit, so a paragraph stays on one line.
    const float maxWidth = wrap ? s.boxSize.x : 1e30f;

    std::vector<std::u32string> lines;
    std::u32string all = Decode(text);
    std::erase(all, U'\r');
    size_t start = 0;
    // Running to i == size closes the last paragraph like a newline would. Empty text therefore
    // gives one empty line, and "a\n" gives two lines.
    for (size_t i = 0; i <= all.size(); ++i)
        if (i == all.size() || all[i] == U'\n') {
            WrapParagraph(all.substr(start, i - start), font, size, maxWidth, lines);
            start = i + 1;
        }

    layout.ascent = font.Ascent(size);
    layout.descent = font.Descent(size);
    layout.lineHeight = static_cast<float>(font.LineHeight(size)) * s.lineSpacing;
    const float glyphHeight = static_cast<float>(layout.ascent + layout.descent);
    // Height of n lines from the top of the first to the bottom of the last. With a line height of
    // 40, ascent 30 and descent 8, three lines take 2 * 40 + 38 = 118.
    auto heightOf = [&](size_t n) { return n == 0 ? 0.0f : layout.lineHeight * static_cast<float>(n - 1) + glyphHeight; };

    auto fitHeightOf = [&](size_t n) { return n == 0 ? 0.0f : layout.lineHeight * static_cast<float>(n - 1) + static_cast<float>(size); };
    layout.fitHeight = fitHeightOf(lines.size());
    // Tested before any line is dropped, so a text that gets truncated below can still report that
    // it needed more room.
    if (s.boxSize.y > 0.0f && layout.fitHeight > s.boxSize.y + kFitSlack) layout.overflow = true;
    if (s.verticalOverflow == VerticalOverflow::Truncate && s.boxSize.y > 0.0f) {
        size_t keep = lines.size();
        while (keep > 0 && heightOf(keep) > s.boxSize.y + 0.01f) --keep;
        // `keep` can reach 0, which leaves a layout without lines and with zero text height.
        if (keep < lines.size()) {
            layout.truncated = true;
            lines.resize(keep);
        }
    }
    float widest = 0.0f;
    for (auto& l : lines) {
        TextLine tl;
        tl.text = Encode(l);
        tl.width = Width(l, font, size);
        widest = std::max(widest, tl.width);
        layout.lines.push_back(std::move(tl));
    }
    if (s.boxSize.x > 0.0f && widest > s.boxSize.x + kFitSlack) layout.overflow = true;
    layout.textSize = {widest, heightOf(lines.size())};
    // A side without a set size takes the text's own size, so there is no spare room on that side
    // and the block starts at 0.
    layout.box = {s.boxSize.x > 0.0f ? s.boxSize.x : widest, s.boxSize.y > 0.0f ? s.boxSize.y : layout.textSize.y};

    // Both values rely on the declaration order of TextAnchor: MiddleRight is 5, so column 5 % 3 =
    // 2 and row 5 / 3 = 1.
    const int column = static_cast<int>(s.alignment) % 3;  // 0 left, 1 centre, 2 right
    const int row = static_cast<int>(s.alignment) / 3;     // 0 upper, 1 middle, 2 lower
    // Negative when the text is taller than the box. For a box of 100 and text of 118, the middle
    // row gives top = -9, so the text sticks out equally above and below.
    const float free = layout.box.y - layout.textSize.y;
    layout.top = row == 0 ? 0.0f : row == 1 ? free * 0.5f : free;
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        TextLine& l = layout.lines[i];
        const float room = layout.box.x - l.width;
        l.x = column == 0 ? 0.0f : column == 1 ? room * 0.5f : room;
        l.baseline = layout.top + static_cast<float>(layout.ascent) + layout.lineHeight * static_cast<float>(i);
    }
    return layout;
}

glm::vec2 TextRenderer::Measure(std::string_view text, const TextSettings& settings) {
    TextSettings s = settings;
    // Truncation is switched off so that the height counts every line, even those the box could
    // not hold.
    s.verticalOverflow = VerticalOverflow::Overflow;
    return Layout(text, s).textSize;
}

TextImage TextRenderer::Render(std::string_view text, const TextSettings& s) {
    TextImage image;
    const TextLayout layout = Layout(text, s);
    if (!s.font) return image;
    const int size = std::max(1, s.fontSize);
    // The image spans the box and whatever overflows it (y down from the box's top here).
    float x0 = 0.0f, x1 = layout.box.x, y0 = 0.0f, y1 = layout.box.y;
    for (const TextLine& l : layout.lines) {
        x0 = std::min(x0, l.x);
        x1 = std::max(x1, l.x + l.width);
    }
    if (!layout.lines.empty()) {
        y0 = std::min(y0, layout.top);
        y1 = std::max(y1, layout.top + layout.textSize.y);
    }
    // Rounding down here and up below keeps partly covered edge pixels inside the image.
    const int left = static_cast<int>(std::floor(x0)), top = static_cast<int>(std::floor(y0));
    image.width = std::max(1, static_cast<int>(std::ceil(x1)) - left);
    image.height = std::max(1, static_cast<int>(std::ceil(y1)) - top);
    // Changes from y down to y up. With a box of 100, top = -9 and an image height of 118, the
    // offset is 100 - 109 = -9: the image starts 9 pixels below the box.
    image.offset = {static_cast<float>(left), layout.box.y - static_cast<float>(top + image.height)};
    image.rgba.assign(static_cast<size_t>(image.width) * image.height * 4, 0);
    const auto r = static_cast<std::uint8_t>(std::lround(std::clamp(s.color.r, 0.0f, 1.0f) * 255));
    const auto g = static_cast<std::uint8_t>(std::lround(std::clamp(s.color.g, 0.0f, 1.0f) * 255));
    const auto b = static_cast<std::uint8_t>(std::lround(std::clamp(s.color.b, 0.0f, 1.0f) * 255));
    const float alpha = std::clamp(s.color.a, 0.0f, 1.0f);
    // The colour goes into every pixel, including transparent ones, so that linear filtering does
    // not blend another colour into glyph edges. Only alpha varies from here on.
    for (size_t i = 0; i < image.rgba.size(); i += 4) {
        image.rgba[i] = r;
        image.rgba[i + 1] = g;
        image.rgba[i + 2] = b;
    }
    for (const TextLine& line : layout.lines) {
        float pen = line.x - static_cast<float>(left);
        for (const Run& run : SplitRuns(Decode(line.text), *s.font)) {
            const int advance = RunWidth(run, size);
            const Font::Coverage glyphs = run.font->Rasterise(size, Encode(run.text));
            if (!glyphs.alpha.empty()) {
                const int ox = static_cast<int>(std::lround(pen));
                // Subtracting the ascent of the run's own font puts runs from different fonts on
                // one shared baseline; subtracting `top` turns box rows into image rows.
                const int oy = static_cast<int>(std::lround(line.baseline)) - run.font->Ascent(size) - top;
                for (int y = 0; y < glyphs.height; ++y) {
                    const int ty = oy + y;
                    if (ty < 0 || ty >= image.height) continue;
                    const std::uint8_t* src = glyphs.alpha.data() + static_cast<size_t>(y) * static_cast<size_t>(glyphs.width);
                    for (int x = 0; x < glyphs.width; ++x) {
                        const int tx = ox + x;
                        if (tx < 0 || tx >= image.width) continue;
                        std::uint8_t& dst = image.rgba[(static_cast<size_t>(ty) * image.width + tx) * 4 + 3];
                        // Taking the larger value keeps overlapping runs from erasing each other
                        // or adding up to a darker spot.
                        dst = std::max<std::uint8_t>(dst, static_cast<std::uint8_t>(std::lround(src[x] * alpha)));
                    }
                }
            }
            pen += static_cast<float>(advance);
        }
    }
    return image;
}

std::shared_ptr<Texture> TextRenderer::RenderTexture(std::string_view text, const TextSettings& settings, glm::vec2* offset) {
    TextImage image = Render(text, settings);
    if (offset) *offset = image.offset;
    // The pixels are empty only when no font was set; otherwise the image is at least 1x1.
    if (image.rgba.empty()) return nullptr;
    return Texture::FromPixels(image.width, image.height, std::move(image.rgba), true);
}

}  // namespace engine
