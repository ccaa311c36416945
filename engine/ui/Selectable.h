#pragma once
// The base of elements the player presses (buttons, toggles): an interactable switch that the
// CanvasGroups above can also turn off, the pressed state between pointer down and up, and a
// target graphic tinted by the pressed or disabled colour. It also keeps the name of the
// layout's handler ("onClick": "OnRetryClick") and where it was written, for HandlerTable.
#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class Graphic;

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;
    float pressedTint = 0.8f;      // the target's colour is multiplied by this while pressed
    float disabledAlpha = 0.5f;    // and its alpha by this while not interactable

    bool IsInteractable() const;   // its own flag and every CanvasGroup above
    bool isPressed() const { return m_Pressed; }
    float TintFactor() const;      // what the target's colour is multiplied by now (alpha in disabled state)

    const std::string& handlerName() const { return m_HandlerName; }
    const std::string& handlerPlace() const { return m_HandlerPlace; }
    void SetHandlerName(std::string name, std::string place) { m_HandlerName = std::move(name); m_HandlerPlace = std::move(place); }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

protected:
    void OnDisable() override { m_Pressed = false; }
    void LoadSelectableFields(const SceneReader& reader, const char* handlerKey);

private:
    bool m_Pressed = false;
    std::string m_HandlerName;
    std::string m_HandlerPlace;
};

// "file: element [Type]" for a component being read, to name it in later errors.
std::string DescribePlace(const SceneReader& reader);

}  // namespace engine
