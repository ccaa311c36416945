/*
 * Lays out a string in its rect, picks the font size and draws the result as one tinted picture.
 * layout() is the centre: it builds a key from the inputs and, when that differs from the cached
 * one, searches for the size and replaces the whole cache, picture included. Draw renders the
 * picture lazily from that cache. Setters therefore just store values, and the next layout()
 * notices the change.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Canvas2D.h"
#include "engine/render/Font.h"
#include "engine/render/Gpu.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIQuad.h"

namespace engine {

namespace {
// ParseAnchor casts the index to TextAnchor, so the order must match that enum.
const char* const kAnchorNames[] = {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                                    "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};
}

Text::Text() { raycastTarget = false; }

// Copies share the font and rebuild their own layout and picture.
Text::Text(const Text& o)
    : Graphic(o), fontSize(o.fontSize), alignment(o.alignment), wrap(o.wrap), lineSpacing(o.lineSpacing),
      bestFit(o.bestFit), minSize(o.minSize), maxSize(o.maxSize), shrinkToFit(o.shrinkToFit),
      shrinkMinSize(o.shrinkMinSize), m_Text(o.m_Text), m_FontPath(o.m_FontPath),
      m_Font(o.m_Font) {}

void Text::SetText(std::string text) { m_Text = std::move(text); }

void Text::SetFont(const std::string& path) {
    m_FontPath = path;
    m_Font = Font::Load(path);
    m_FontTried = true;
}

// Tries a path once; a failed load is remembered and not repeated on each frame. Settings copies
// m_Font, so this must run before it.
const Font* Text::EnsureFont() const {
    if (!m_Font && !m_FontTried) {
        m_FontTried = true;
        m_Font = Font::Load(m_FontPath);
    }
    return m_Font.get();
}

TextSettings Text::Settings(int size, glm::vec2 box) const {
    TextSettings s;
    s.font = m_Font;
    s.fontSize = size;
    s.alignment = alignment;
    s.horizontalOverflow = wrap ? HorizontalOverflow::Wrap : HorizontalOverflow::Overflow;
    s.verticalOverflow = VerticalOverflow::Overflow;
    s.lineSpacing = lineSpacing;
    s.color = glm::vec4(1.0f);  // white: the colour tints the picture when drawn
    s.boxSize = box;
    return s;
}

// Anything that alters the layout or the white picture must be part of this key, or a stale result
// stays on screen; colour is absent because it is applied when drawing. The box counts in quarter
// units, so widths 100.0 and 100.1 share a key. The text comes last, where its own line breaks
// cannot be confused with the separators.
std::string Text::CacheKey(glm::vec2 box) const {
    return m_FontPath + '\n' + std::to_string(fontSize) + '\n' + std::to_string(static_cast<int>(alignment)) +
           std::to_string(wrap) + std::to_string(bestFit) + std::to_string(shrinkToFit) + '\n' + std::to_string(minSize) +
           ',' + std::to_string(maxSize) + ',' + std::to_string(shrinkMinSize) + '\n' + std::to_string(lineSpacing) + '\n' +
           std::to_string(std::lround(box.x * 4)) + 'x' + std::to_string(std::lround(box.y * 4)) + '\n' + m_Text;
}

// Wrapped at the rect's width (when wrapping), the lines fit the rect both ways (TextLayout's
// rule: no line wider, fitHeight no taller); a rect side of zero or less does not limit.
bool Text::FitsAt(int size, glm::vec2 box) const {
    return !TextRenderer::Layout(m_Text, Settings(size, {std::max(box.x, 0.0f), std::max(box.y, 0.0f)})).overflow;
}

// The largest size in [lo, hi] that fits; lo when none does.
int Text::LargestFitting(int lo, int hi, glm::vec2 box) const {
    int size = lo;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        if (FitsAt(mid, box)) {
            size = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return size;
}

// Never above fontSize, nor below 1 when derived from the floor: fontSize 40 gives 28.
int Text::smallestSize() const {
    if (shrinkMinSize > 0) return std::min(shrinkMinSize, fontSize);
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * kShrinkFloor)));
}

const TextLayout& Text::layout() {
    const glm::vec2 box = rectTransform().size();
    const std::string key = CacheKey(box);
    // The key always contains separators, so it never equals the empty key of a new cache and the
    // first call builds the layout.
    if (key == m_Cache.key) return m_Cache.layout;
    int size = fontSize;
    EnsureFont();
    if (m_Font && bestFit) {
        // The largest size whose lines fit the rect both ways; the smallest when none does.
        size = LargestFitting(std::min(minSize, maxSize), std::max(minSize, maxSize), box);
    } else if (m_Font && shrinkToFit && !m_Text.empty() && !FitsAt(fontSize, box)) {
        // fontSize itself has just failed, so the search ends one below it. If smallestSize()
        // equals fontSize the range is empty and fontSize is kept.
        size = LargestFitting(smallestSize(), fontSize - 1, box);
    }
    // Replacing the cache as a whole also drops the old picture and clears `rendered`, so Draw
    // renders again.
    m_Cache = Cache{key, size, m_Font ? TextRenderer::Layout(m_Text, Settings(size, box)) : TextLayout{}, nullptr, {}, false};
    return m_Cache.layout;
}

bool Text::overflows() { return layout().overflow; }

int Text::usedFontSize() {
    layout();
    return m_Cache.size;
}

glm::vec2 Text::PreferredSize() const {
    if (!EnsureFont()) return {0.0f, 0.0f};
    return TextRenderer::Measure(m_Text, Settings(fontSize, {0.0f, 0.0f}));
}

float Text::PreferredHeightFor(float width) const {
    if (!EnsureFont()) return 0.0f;
    // Zero width means no limit, which is how an unwrapped text is measured.
    return TextRenderer::Measure(m_Text, Settings(fontSize, {wrap ? width : 0.0f, 0.0f})).y;
}

void Text::Draw(Canvas2D& canvas, const UIDrawState& state) {
    if (m_Text.empty() || !EnsureFont()) return;
    // Runs before the GPU check, so the size and overflow are up to date in a headless run too. It
    // must also precede the use of m_Cache below, which it may replace.
    layout();
    if (!Gpu::available()) return;
    RectTransform& rt = rectTransform();
    if (!m_Cache.rendered) {
        m_Cache.picture = TextRenderer::RenderTexture(m_Text, Settings(m_Cache.size, rt.size()), &m_Cache.offset);
        // Set even when no picture came back, so a failed render is not repeated until the key
        // changes.
        m_Cache.rendered = true;
    }
    if (!m_Cache.picture) return;
    const Rect r = rt.rect();
    // Whole pixels keep the glyphs sharp at scale 1.
    const Rect quad{std::round(r.xMin() + m_Cache.offset.x), std::round(r.yMin() + m_Cache.offset.y),
                    static_cast<float>(m_Cache.picture->width()), static_cast<float>(m_Cache.picture->height())};
    canvas.DrawQuad(ScreenQuad(rt, quad), m_Cache.picture.get(), UvQuad({0, 0, 1, 1}), Tinted(state));
}

bool Text::ParseAnchor(const std::string& name, TextAnchor& out) {
    for (int i = 0; i < 9; ++i)
        if (name == kAnchorNames[i]) {
            out = static_cast<TextAnchor>(i);
            return true;
        }
    return false;
}

void Text::LoadFields(const SceneReader& r) {
    Graphic::LoadFields(r);
    // Read again after Graphic's fields, because a text ignores the pointer unless the layout asks
    // otherwise.
    raycastTarget = r.Bool("raycastTarget", false);
    m_Text = r.String("text", m_Text);
    fontSize = r.Int("fontSize", fontSize);
    if (r.Has("alignment") && !ParseAnchor(r.String("alignment"), alignment))
        r.Fail("unknown alignment \"" + r.String("alignment") + "\"");
    wrap = r.Bool("wrap", wrap);
    lineSpacing = r.Float("lineSpacing", lineSpacing);
    bestFit = r.Bool("bestFit", bestFit);
    minSize = r.Int("minSize", minSize);
    // Needs fontSize and bestFit read first: with best fit and no maxSize given, fontSize 60 makes
    // 60 the upper limit.
    maxSize = r.Int("maxSize", bestFit ? fontSize : maxSize);
    shrinkToFit = r.Bool("shrinkToFit", shrinkToFit);
    shrinkMinSize = r.Int("shrinkMinSize", shrinkMinSize);
    m_FontPath = r.String("font", m_FontPath);
    // Loaded now rather than on first use, so a wrong path is reported with its place in the
    // layout.
    m_Font = Font::Load(m_FontPath);
    m_FontTried = true;
    if (!m_Font) r.Fail("no font \"" + m_FontPath + "\"");
}

SHARDLANDS_REGISTER_COMPONENT(Text)

}  // namespace engine
