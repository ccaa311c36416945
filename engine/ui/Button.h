#pragma once
// A pressable element: onClick runs when a press is released over it (and no drag took the press
// away) while it is interactable; onPointerDown and onPointerUp report the press itself. A layout
// names its click handler ("onClick": "OnRetryClick"), which HandlerTable binds by name.
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
    SHARDLANDS_COMPONENT(Button)
public:
    UIEvent<> onClick;
    UIEvent<> onPointerDown;
    UIEvent<> onPointerUp;

    void Click();                          // as a tap would, when interactable
    void BindHandler(std::function<void()> handler);  // the layout's named handler (replaces the last one)

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;
    void LoadFields(const SceneReader& reader) override;

private:
    int m_BoundId = 0;
};

}  // namespace engine
