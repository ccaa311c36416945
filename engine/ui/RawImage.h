#pragma once
// A texture drawn as it is into a UI element, with a uv rect (render targets, downloaded icons).
// Without a texture it draws a flat colour. It shares the texture; it never changes it.
#include <memory>

#include "engine/ui/Graphic.h"

namespace engine {

class Texture;

class RawImage : public Graphic {
    SHARDLANDS_COMPONENT(RawImage)
public:
    std::shared_ptr<Texture> texture;
    Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};

    void Draw(Canvas2D& canvas, const UIDrawState& state) override;
    void LoadFields(const SceneReader& reader) override;
};

}  // namespace engine
