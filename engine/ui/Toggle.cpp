/*
 * Holds an on/off value and keeps its check graphic, its group and its listeners in step with it.
 * Taps and the public setters meet in Set, which stores the value, updates the graphic, lets the
 * group switch the others off and only then notifies. Loading writes the value and group directly;
 * Awake later registers with the group and shows the graphic.
 */
#include "engine/ui/Toggle.h"

#include "engine/scene/SceneFile.h"
#include "engine/ui/ComponentField.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

void Toggle::Awake() {
    if (ToggleGroup* g = m_Group.get()) g->RegisterToggle(*this);
    ShowGraphic();
}

void Toggle::OnDestroy() {
    if (ToggleGroup* g = m_Group.get()) g->UnregisterToggle(*this);
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = m_Group.get()) old->UnregisterToggle(*this);
    m_Group = group;
    if (group) {
        group->RegisterToggle(*this);
        // Joining while on makes this toggle the group's choice and switches the others off.
        if (m_IsOn) group->NotifyToggleOn(*this);
    }
}

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify) {
    // Stops repeated events, and ends the round trip when the group sets toggles that are already
    // off.
    if (m_IsOn == on) return;
    m_IsOn = on;
    ShowGraphic();
    // Only switching on involves the group, so the toggles it turns off do not call back into it.
    // Their listeners hear of it before this toggle's do, even when `notify` is false here.
    if (on)
        if (ToggleGroup* g = m_Group.get()) g->NotifyToggleOn(*this);
    if (notify) onValueChanged.Invoke(on);
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.get()) g->SetEnabled(m_IsOn);
}

// Replaces just the listener bound here; others on the event stay. An empty handler unbinds, and
// an id of 0 means nothing is bound.
void Toggle::BindHandler(std::function<void(bool)> handler) {
    if (m_BoundId) onValueChanged.RemoveListener(m_BoundId);
    m_BoundId = handler ? onValueChanged.AddListener(std::move(handler)) : 0;
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    // In a group that must keep one choice, the chosen toggle stays on.
    if (m_IsOn && m_Group && !m_Group->allowSwitchOff) return;
    SetIsOn(!m_IsOn);
}

void Toggle::LoadFields(const SceneReader& r) {
    LoadSelectableFields(r, "onValueChanged");
    m_IsOn = r.Bool("isOn", m_IsOn);
    ReadComponentField(r, "graphic", graphic);
    // The reader is gone when references resolve: keep its wording of the place instead.
    r.ObjectRef("group", [this, place = DescribePlace(r)](Object* o) {
        if (!o) return;
        ToggleGroup* g = o->GetComponent<ToggleGroup>();
        if (!g) throw SceneFileError(place + ": 'group' points at an object without a ToggleGroup");
        m_Group = g;
    });
}

SHARDLANDS_REGISTER_COMPONENT(Toggle)

}  // namespace engine
