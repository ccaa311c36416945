/*
 * Draws a picture into its element's rect, whole or cut into nine pieces, with an optional shadow
 * beneath, and holds the textures for both. A texture comes either by path, through the cache in
 * LoadShared, or ready-made, which clears the stored path. Draw lays down the shadow first, then
 * chooses between a single quad and DrawSliced, which the shadow uses too.
 */
#include "engine/ui/Image.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/render/Canvas2D.h"
#include "engine/render/Texture.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIQuad.h"

namespace engine {

// The cache holds weak pointers, so it shares a picture among its users without keeping it alive;
// once the last one lets go, the next request loads it again. A failed load is not remembered
// either, so a later call tries afresh.
std::shared_ptr<Texture> Image::LoadShared(const std::string& path) {
    static std::map<std::string, std::weak_ptr<Texture>> cache;
    if (auto t = cache[path].lock()) return t;
    auto t = Texture::Load(path);
    if (t) cache[path] = t;
    return t;
}

void Image::SetSprite(const std::string& path) {
    m_Sprite = path;
    if (path.empty()) {
        m_Texture.reset();
        return;
    }
    m_Texture = LoadShared(path);
    // The path stays stored after a failure, while the texture is null and PreferredSize reports
    // no preference.
    if (!m_Texture) Log::Error("Image " + gameObject().path() + ": no picture at \"" + path + "\"");
}

void Image::SetTexture(std::shared_ptr<Texture> texture) {
    m_Sprite.clear();
    m_Texture = std::move(texture);
}

glm::vec2 Image::PreferredSize() const {
    if (!m_Texture) return {-1.0f, -1.0f};
    return {static_cast<float>(m_Texture->width()), static_cast<float>(m_Texture->height())};
}

Rect Image::DrawnLocalRect() const {
    Rect r = rectTransform().rect();
    // The size checks also keep the aspect divisions below from dividing by zero.
    if (!preserveAspect || !m_Texture || m_Texture->width() <= 0 || m_Texture->height() <= 0 || r.empty()) return r;
    const float pictureAspect = static_cast<float>(m_Texture->width()) / static_cast<float>(m_Texture->height());
    const float rectAspect = r.width / r.height;
    const glm::vec2 pivot = rectTransform().pivot;
    // A picture of 200 by 100 in a rect of 100 by 100 has aspect 2 against 1, so the height
    // becomes 50; with pivot.y at 0.5 the y moves up by 25 and the picture sits centred. A pivot.y
    // of 0 keeps it at the bottom edge.
    if (pictureAspect > rectAspect) {
        const float h = r.width / pictureAspect;
        r.y += (r.height - h) * pivot.y;
        r.height = h;
    } else {
        const float w = r.height * pictureAspect;
        r.x += (r.width - w) * pivot.x;
        r.width = w;
    }
    return r;
}

void Image::SetShadowSprite(const std::string& path) {
    m_ShadowSprite = path;
    m_ShadowTexture = path.empty() ? nullptr : LoadShared(path);
    if (!path.empty() && !m_ShadowTexture) Log::Error("Image " + gameObject().path() + ": no shadow picture at \"" + path + "\"");
}

void Image::SetShadowTexture(std::shared_ptr<Texture> texture) {
    m_ShadowSprite.clear();
    m_ShadowTexture = std::move(texture);
}

void Image::Draw(Canvas2D& canvas, const UIDrawState& state) {
    RectTransform& rt = rectTransform();
    const glm::vec4 tint = Tinted(state);
    if (m_ShadowTexture && shadowColor.a > 0.0f) {
        Rect r = rt.rect();
        // The corner moves out by the spread and the size grows by twice that, so a spread of 10
        // adds 10 pixels on all four sides before the offset shifts the whole.
        r.x += shadowOffset.x - shadowSpread;
        r.y += shadowOffset.y - shadowSpread;
        r.width += 2.0f * shadowSpread;
        r.height += 2.0f * shadowSpread;
        // The shadow fades with the image's groups (a popup's fade-in), not with the image's colour.
        glm::vec4 shade = shadowColor;
        shade.a *= state.alpha * state.multiply.a;
        DrawSliced(canvas, r, m_ShadowTexture.get(), glm::vec4(shadowBorder), shade);
    }
    // A sliced image with no texture or no border has nothing to cut and is drawn as one quad.
    // Only this path honours preserveAspect; slices fill the whole rect.
    if (type != Type::Sliced || !m_Texture || border == glm::vec4(0.0f)) {
        canvas.DrawQuad(ScreenQuad(rt, DrawnLocalRect()), m_Texture.get(), UvQuad({0, 0, 1, 1}), tint);
        return;
    }
    DrawSliced(canvas, rt.rect(), m_Texture.get(), border, tint);
}

// The slices are left, bottom, right and top, in that order. The texture must not be null, which
// Draw checks before both of its calls.
void Image::DrawSliced(Canvas2D& canvas, const Rect& r, Texture* texture, glm::vec4 slices, const glm::vec4& tint) {
    // Nine pieces: the border keeps its size in picture pixels (shrunk when the rect is too small).
    RectTransform& rt = rectTransform();
    const float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
    float l = slices.x, b = slices.y, rr = slices.z, t = slices.w;
    // Each axis shrinks on its own: borders of 30 and 30 in a rect 30 wide give a factor of 0.5,
    // so each takes 15 and the middle column has no width. The texture coordinates below stay
    // unscaled, so the borders are squeezed, not cropped.
    const float sx = (l + rr) > r.width && (l + rr) > 0.0f ? r.width / (l + rr) : 1.0f;
    const float sy = (b + t) > r.height && (b + t) > 0.0f ? r.height / (b + t) : 1.0f;
    const float xs[4] = {r.xMin(), r.xMin() + l * sx, r.xMax() - rr * sx, r.xMax()};
    const float ys[4] = {r.yMin(), r.yMin() + b * sy, r.yMax() - t * sy, r.yMax()};
    // A left border of 16 in a picture 64 wide ends at 0.25.
    const float us[4] = {0.0f, l / tw, 1.0f - rr / tw, 1.0f};
    const float vs[4] = {0.0f, b / th, 1.0f - t / th, 1.0f};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            const Rect piece{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
            if (piece.empty()) continue;
            canvas.DrawQuad(ScreenQuad(rt, piece), texture, UvQuad({us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]}), tint);
        }
}

void Image::LoadFields(const SceneReader& r) {
    Graphic::LoadFields(r);
    // Unlike the fields below, a missing imageType does not keep the current value but sets
    // Simple.
    const std::string t = r.String("imageType", "Simple");
    if (t == "Sliced") type = Type::Sliced;
    else if (t == "Simple") type = Type::Simple;
    else r.Fail("'imageType' must be Simple or Sliced");
    preserveAspect = r.Bool("preserveAspect", preserveAspect);
    border = r.Vec4("border", border);
    shadowColor = r.Vec4("shadowColor", shadowColor);
    shadowOffset = r.Vec2("shadowOffset", shadowOffset);
    shadowSpread = r.Float("shadowSpread", shadowSpread);
    shadowBorder = r.Float("shadowBorder", shadowBorder);
    if (r.Has("shadowSprite")) {
        m_ShadowSprite = r.String("shadowSprite");
        m_ShadowTexture = m_ShadowSprite.empty() ? nullptr : LoadShared(m_ShadowSprite);
        // A picture that cannot be loaded is reported through the reader here, while
        // SetShadowSprite only logs it.
        if (!m_ShadowSprite.empty() && !m_ShadowTexture) r.Fail("no shadow picture at \"" + m_ShadowSprite + "\"");
    }
    if (r.Has("sprite")) {
        m_Sprite = r.String("sprite");
        if (!m_Sprite.empty()) {
            m_Texture = LoadShared(m_Sprite);
            if (!m_Texture) r.Fail("no picture at \"" + m_Sprite + "\"");
        }
    }
}

SHARDLANDS_REGISTER_COMPONENT(Image)

}  // namespace engine
