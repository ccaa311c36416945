#include "src/game/UIHintBoard.h"

#include <cmath>

#include "engine/scene/SceneFile.h"
#include "engine/scene/Transform.h"
#include "engine/ui/ComponentField.h"
#include "engine/ui/RectTransform.h"

int UIHintBoard::SignedWholeDegrees(float degrees) {
    int whole = static_cast<int>(degrees) % 360;   // cut toward zero, like the angle read back
    if (whole > 180) whole -= 360;
    return whole;
}

void UIHintBoard::UpdateUI(const engine::Transform& target) {
    engine::RectTransform* c = center.get();
    engine::RectTransform* l = limitPos.get();
    engine::RectTransform* d = dot.get();
    if (!c || !l || !d) return;
    const float unitsPerDegree = std::abs(l->anchoredPosition.x - c->anchoredPosition.x) * 2.0f / 360.0f;
    const glm::vec3 e = target.localEulerAngles();
    const float x = unitsPerDegree * static_cast<float>(SignedWholeDegrees(e.y));
    const float y = unitsPerDegree * static_cast<float>(SignedWholeDegrees(e.x));
    // Measured from the board's origin; the dot's rect drives its local x and y, its own z stays.
    d->SetAnchoredPosition({x, y});
}

void UIHintBoard::LoadFields(const engine::SceneReader& reader) {
    engine::ReadComponentField(reader, "center", center);
    engine::ReadComponentField(reader, "limitPos", limitPos);
    engine::ReadComponentField(reader, "dot", dot);
}

SHARDLANDS_REGISTER_COMPONENT(UIHintBoard)
