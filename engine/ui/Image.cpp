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
    if (!preserveAspect || !m_Texture || m_Texture->width() <= 0 || m_Texture->height() <= 0 || r.empty()) return r;
    const float pictureAspect = static_cast<float>(m_Texture->width()) / static_cast<float>(m_Texture->height());
    const float rectAspect = r.width / r.height;
    const glm::vec2 pivot = rectTransform().pivot;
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

void Image::Draw(Canvas2D& canvas, const UIDrawState& state) {
    RectTransform& rt = rectTransform();
    const glm::vec4 tint = Tinted(state);
    if (type != Type::Sliced || !m_Texture || border == glm::vec4(0.0f)) {
        canvas.DrawQuad(ScreenQuad(rt, DrawnLocalRect()), m_Texture.get(), UvQuad({0, 0, 1, 1}), tint);
        return;
    }
    // Nine pieces: the border keeps its size in picture pixels (shrunk when the rect is too small).
    const Rect r = rt.rect();
    const float tw = static_cast<float>(m_Texture->width()), th = static_cast<float>(m_Texture->height());
    float l = border.x, b = border.y, rr = border.z, t = border.w;
    const float sx = (l + rr) > r.width && (l + rr) > 0.0f ? r.width / (l + rr) : 1.0f;
    const float sy = (b + t) > r.height && (b + t) > 0.0f ? r.height / (b + t) : 1.0f;
    const float xs[4] = {r.xMin(), r.xMin() + l * sx, r.xMax() - rr * sx, r.xMax()};
    const float ys[4] = {r.yMin(), r.yMin() + b * sy, r.yMax() - t * sy, r.yMax()};
    const float us[4] = {0.0f, l / tw, 1.0f - rr / tw, 1.0f};
    const float vs[4] = {0.0f, b / th, 1.0f - t / th, 1.0f};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            const Rect piece{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
            if (piece.empty()) continue;
            canvas.DrawQuad(ScreenQuad(rt, piece), m_Texture.get(), UvQuad({us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]}), tint);
        }
}

void Image::LoadFields(const SceneReader& r) {
    Graphic::LoadFields(r);
    const std::string t = r.String("imageType", "Simple");
    if (t == "Sliced") type = Type::Sliced;
    else if (t == "Simple") type = Type::Simple;
    else r.Fail("'imageType' must be Simple or Sliced");
    preserveAspect = r.Bool("preserveAspect", preserveAspect);
    border = r.Vec4("border", border);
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
