#pragma once
// A picture in a UI element: a texture found by resource path ("Card/front_01", loaded through
// Texture::Load and shared between images of the same path), or a flat colour when it has none.
// The colour tints the picture. preserveAspect fits the picture inside the rect without
// stretching; Sliced keeps the border (pixels of the picture: left, bottom, right, top) unscaled
// and stretches the middle. The image shares its texture; it never changes it.
// A drop shadow (shadowSprite, a soft picture sliced by shadowBorder) is drawn first, beneath the
// image: grown by shadowSpread on every side and moved by shadowOffset, in the shadow colour. It
// lies outside the rect, so it never takes taps and never changes the layout.
#include <memory>
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

class Texture;

class Image : public Graphic {
    SHARDLANDS_COMPONENT(Image)
public:
    enum class Type { Simple, Sliced };

    Type type = Type::Simple;
    bool preserveAspect = false;
    glm::vec4 border{0.0f};  // left, bottom, right, top, in picture pixels

    glm::vec4 shadowColor{0.0f};      // alpha 0: no shadow
    glm::vec2 shadowOffset{0.0f};     // in rect units, y up
    float shadowSpread = 0.0f;        // how far the shadow reaches beyond the rect on every side
    float shadowBorder = 0.0f;        // slice border of the shadow picture, in picture pixels
    void SetShadowSprite(const std::string& resourcePath);   // "" clears it
    void SetShadowTexture(std::shared_ptr<Texture> texture);  // a shadow picture made in code
    const std::string& shadowSprite() const { return m_ShadowSprite; }

    const std::string& sprite() const { return m_Sprite; }
    void SetSprite(const std::string& resourcePath);     // "" clears it; a missing picture logs an error
    void SetTexture(std::shared_ptr<Texture> texture);   // a picture made in code
    Texture* texture() const { return m_Texture.get(); }

    void Draw(Canvas2D& canvas, const UIDrawState& state) override;
    glm::vec2 PreferredSize() const override;
    Rect DrawnLocalRect() const;                         // the part of its rect the picture covers

    static std::shared_ptr<Texture> LoadShared(const std::string& resourcePath);  // cached by path

    void LoadFields(const SceneReader& reader) override;

private:
    std::string m_Sprite;
    std::shared_ptr<Texture> m_Texture;
    std::string m_ShadowSprite;
    std::shared_ptr<Texture> m_ShadowTexture;

    void DrawSliced(Canvas2D& canvas, const Rect& r, Texture* texture, glm::vec4 slices, const glm::vec4& tint);
};

}  // namespace engine
