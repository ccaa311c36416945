#pragma once
// Scales a canvas with the screen size: the UI is designed at a reference resolution (1080 x 1920,
// portrait) and scaled by exp(lerp(log(w / refW), log(h / refH), match)), so match 0 follows the
// width, 1 the height, and values between blend the two in log space. It sits beside a Canvas
// and only computes the factor; the canvas applies it.
#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace engine {

class CanvasScaler : public Component {
    SHARDLANDS_COMPONENT(CanvasScaler)
public:
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.0f;                  // 0 = width, 1 = height

    float ScaleFactorFor(int screenWidth, int screenHeight) const;
    static float ScaleFactor(glm::vec2 screen, glm::vec2 reference, float match);  // the rule itself

    void LoadFields(const SceneReader& reader) override;
};

}  // namespace engine
