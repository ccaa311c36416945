#pragma once
// A colour sweep over a text element: a band of `highlight` colour that crosses the line as
// Offset runs from 1 to -1 (0 puts the band in the middle of the line). The text component draws
// one colour per element, so the band is shown as the text's colour rising towards the highlight
// while the band passes over the line and falling back as it leaves. It only writes the colour of
// the text on its own object, keeping that text's alpha.
#include <glm/glm.hpp>

#include "engine/scene/Component.h"

class UIGradient2 : public engine::Component {
    SHARDLANDS_COMPONENT(UIGradient2)
public:
    float Offset = 1.0f;                         // 1: band off the right end; -1: off the left end
    glm::vec4 baseColor{1.0f};
    glm::vec4 highlight{1.0f, 0.92f, 0.6f, 1.0f};

    glm::vec4 ColorAt(float offset) const;       // the text's colour for an offset (alpha from base)
    void LoadFields(const engine::SceneReader& reader) override;   // "baseColor", "highlight", "offset"

protected:
    void LateUpdate() override;
};
