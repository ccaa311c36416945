/*
 * Turns pointer events and direct Click calls into the button's own events, leaving the press
 * state to Selectable.
 */
#include "engine/ui/Button.h"

#include "engine/scene/SceneFile.h"

namespace engine {

void Button::Click() {
    if (IsInteractable()) onClick.Invoke();
}

void Button::BindHandler(std::function<void()> handler) {
    // An id of 0 means no handler is bound. Listeners added to onClick by other means stay.
    if (m_BoundId) onClick.RemoveListener(m_BoundId);
    m_BoundId = handler ? onClick.AddListener(std::move(handler)) : 0;
}

void Button::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) onPointerDown.Invoke();
}

void Button::OnPointerUp(PointerEventData& e) {
    // Read first, because the base call may clear it.
    const bool wasPressed = isPressed();
    Selectable::OnPointerUp(e);
    if (wasPressed) onPointerUp.Invoke();
}

void Button::OnPointerClick(PointerEventData&) { Click(); }

void Button::LoadFields(const SceneReader& r) { LoadSelectableFields(r, "onClick"); }

SHARDLANDS_REGISTER_COMPONENT(Button)

}  // namespace engine
