#pragma once
// A text in a UI element: the string, its font (resource path, with the font's fallback chain)
// and size, colour, one of nine alignments in the rect, wrapping at the rect's width, line
// spacing, and best fit (the largest size from minSize to maxSize at which the text fits the
// rect). Measuring and line breaking go through TextRenderer and need no GPU, so preferred sizes
// work headless. The text owns its cached layout and picture and rebuilds them when a setting,
// the string or its rect size changes; the colour and group alpha tint the picture when drawn.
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

    const std::string& text() const { return m_Text; }
    void SetText(std::string text);
    const std::string& fontPath() const { return m_FontPath; }
    void SetFont(const std::string& resourcePath);   // "Fonts/NotoSansCJKkr-Regular"; unknown: error line
    const std::shared_ptr<Font>& font() const { EnsureFont(); return m_Font; }

    const TextLayout& layout();                  // lines at the size in use for the current rect
    int usedFontSize();                          // fontSize, or the best-fit size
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
    std::string CacheKey(glm::vec2 box) const;
};

}  // namespace engine
