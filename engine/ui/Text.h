#pragma once
// A text in a UI element: the string, its font (resource path, with the font's fallback chain)
// and size, colour, one of nine alignments in the rect, wrapping at the rect's width, line
// spacing, and how it fits the rect. A text that fits its rect at fontSize is drawn at fontSize;
// one that does not (a long translation) shrinks to the largest size that fits, down to
// shrinkMinSize, wrapping at word boundaries at every size it tries (never inside a word; see
// LineBreak). Best fit, where a layout asks for it, instead takes the largest size from minSize
// to maxSize. A text that fits at no size it may take is drawn at the smallest and reports
// `overflows()`. Measuring and line breaking go through TextRenderer and need no GPU, so
// preferred sizes and fitting work headless. The text owns its cached layout and picture and
// rebuilds them when a setting, the string or its rect size changes; the colour and group alpha
// tint the picture when drawn.
#include <memory>
#include <string>

#include "engine/render/TextRenderer.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Font;
class Texture;

class Text : public Graphic {
    SHARDLANDS_COMPONENT(Text)
public:
    Text();
    Text(const Text& other);

    int fontSize = 40;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;            // false: lines run past the rect's width
    float lineSpacing = 1.0f;
    bool bestFit = false;
    int minSize = 10;
    int maxSize = 40;
    bool shrinkToFit = true;     // false: always fontSize, even when the text runs out of its rect
    int shrinkMinSize = 0;       // the smallest size shrinking may reach; 0: kShrinkFloor of fontSize
    static constexpr float kShrinkFloor = 0.7f;

    const std::string& text() const { return m_Text; }
    void SetText(std::string text);
    const std::string& fontPath() const { return m_FontPath; }
    void SetFont(const std::string& resourcePath);   // "Fonts/NotoSansCJKkr-Regular"; unknown: error line
    const std::shared_ptr<Font>& font() const { EnsureFont(); return m_Font; }

    const TextLayout& layout();                  // lines at the size in use for the current rect
    int usedFontSize();                          // fontSize, or the size it shrank to, or the best-fit size
    bool overflows();                            // the text needs more room than its rect even at the size in use
    int smallestSize() const;                    // the size shrinking stops at
    glm::vec2 PreferredSize() const override;    // unwrapped size of the text at fontSize
    float PreferredHeightFor(float width) const; // wrapped at that width

    void Draw(Canvas2D& canvas, const UIDrawState& state) override;
    void LoadFields(const SceneReader& reader) override;
    static bool ParseAnchor(const std::string& name, TextAnchor& out);

private:
    struct Cache {
        std::string key;
        int size = 0;
        TextLayout layout;
        std::shared_ptr<Texture> picture;
        glm::vec2 offset{0.0f};
        bool rendered = false;
    };
    std::string m_Text;
    std::string m_FontPath = "Fonts/NotoSansCJKkr-Regular";
    mutable std::shared_ptr<Font> m_Font;  // loaded on first use when set by path only
    mutable bool m_FontTried = false;
    Cache m_Cache;
    const Font* EnsureFont() const;
    TextSettings Settings(int size, glm::vec2 box) const;
    bool FitsAt(int size, glm::vec2 box) const;
    int LargestFitting(int lo, int hi, glm::vec2 box) const;
    std::string CacheKey(glm::vec2 box) const;
};

}  // namespace engine
