#pragma once
// Lays out and draws text in a box: a font (with its fallback chain) at a pixel size, one of nine
// anchors, word wrapping at the box width, line spacing, colour and overflow. Lines break only
// where LineBreak allows (between words; Thai by its dictionary; Chinese and Japanese between
// most characters; Korean at spaces): a word wider than the box is never cut, it runs past the
// edge and the layout says so (`overflow`), so that callers can shrink the text instead. A box
// is tall enough when it holds one em for the last line and the line height for every other one:
// the font's ascent and descent reach past the em into the line gap, and a label or an icon
// glyph whose em fits its box fits it to the eye.
// Measuring and layout need no GPU; rendering gives RGBA pixels, or a Texture that uploads when
// first drawn. Stateless: every call takes what it needs; fonts are shared.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class Font;
class Texture;

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
enum class HorizontalOverflow { Wrap, Overflow };
enum class VerticalOverflow { Truncate, Overflow };

struct TextSettings {
    std::shared_ptr<Font> font;
    int fontSize = 32;                     // pixels (em height)
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalOverflow horizontalOverflow = HorizontalOverflow::Wrap;
    VerticalOverflow verticalOverflow = VerticalOverflow::Truncate;
    float lineSpacing = 1.0f;              // multiple of the font's line height
    glm::vec4 color{1.0f};
    glm::vec2 boxSize{0.0f};               // 0 width: no wrapping; 0 height: as tall as the text
};

struct TextLine {
    std::string text;                      // UTF-8, without the spaces it broke at
    float width = 0.0f;                    // pixels
    float x = 0.0f;                        // left edge inside the box
    float baseline = 0.0f;                 // from the top of the box, y down
};

struct TextLayout {
    std::vector<TextLine> lines;
    glm::vec2 box{0.0f};                   // the box the lines were placed in
    glm::vec2 textSize{0.0f};              // widest line, height of all kept lines
    float top = 0.0f;                      // top of the first line inside the box, y down
    float lineHeight = 0.0f;
    int ascent = 0, descent = 0;
    bool truncated = false;                // lines were dropped by VerticalOverflow::Truncate
    float fitHeight = 0.0f;                // the height a box needs for these lines: baseline to baseline, plus one em
    bool overflow = false;                 // the text needs more room than the box: a line wider, or fitHeight taller
};

// Pixels of a rendered text: RGBA, top row first, straight alpha. The image covers the box and
// any text overflowing it; `offset` is the image's bottom-left relative to the box's bottom-left.
struct TextImage {
    int width = 0;
    int height = 0;
    glm::vec2 offset{0.0f};
    std::vector<std::uint8_t> rgba;
};

class TextRenderer {
public:
    static TextLayout Layout(std::string_view text, const TextSettings& settings);
    static glm::vec2 Measure(std::string_view text, const TextSettings& settings);  // size the text needs (wrapped at the box width if any)
    static float MeasureLine(std::string_view text, const Font& font, int fontSize);  // one line, unwrapped, pixels
    static TextImage Render(std::string_view text, const TextSettings& settings);
    static std::shared_ptr<Texture> RenderTexture(std::string_view text, const TextSettings& settings, glm::vec2* offset = nullptr);
    static std::u32string Decode(std::string_view utf8);                             // invalid bytes become U+FFFD
    static std::string Encode(std::u32string_view text);
    static std::vector<char32_t> MissingGlyphs(std::string_view text, const Font& font);  // characters no font of the chain has
};

}  // namespace engine
