#pragma once
// Picks how the canvas on its element scales with the screen, once, when created: screens wider
// than 9:18 (width / height > 0.5) follow the reference height, taller ones follow the width, so
// very tall phones scale by width and nothing is cut off at the sides. It only sets the scaler.
#include "engine/scene/Component.h"

class AutoReferenceResolutionMatch : public engine::Component {
    SHARDLANDS_COMPONENT(AutoReferenceResolutionMatch)
public:
    static float MatchFor(int screenWidth, int screenHeight);   // 1 (height) or 0 (width)
    void Apply(int screenWidth, int screenHeight);              // sets the scaler beside it

protected:
    void Awake() override;
};
