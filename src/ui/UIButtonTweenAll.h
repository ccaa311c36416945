#pragma once
// The press feel of a button: it grows to 1.1 times its size while pressed and shrinks back when
// released, 0.1 s each way, from wherever the other tween left it. It sits on the button's element
// and animates only that element's scale.
#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/ui/PointerEventData.h"

class UIButtonTweenAll : public engine::Component,
                         public engine::IPointerDownHandler,
                         public engine::IPointerUpHandler,
                         public engine::IPointerClickHandler {
    SHARDLANDS_COMPONENT(UIButtonTweenAll)
public:
    void OnPointerDown(engine::PointerEventData& e) override;   // grow to 1.1 x
    void OnPointerUp(engine::PointerEventData& e) override;     // back to the original scale
    void OnPointerClick(engine::PointerEventData& /*e*/) override {}
    void PlaySound() {}                                         // kept for the layouts that name it; no effect
    const glm::vec3& originalScale() const { return m_OriginalScale; }

protected:
    void Awake() override;

private:
    glm::vec3 m_OriginalScale{1.0f};
};
