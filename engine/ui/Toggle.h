#pragma once
// An on/off element: a tap flips isOn (within its group's rules), shows or hides its check
// graphic and calls onValueChanged with the new value. A layout may name its handler
// ("onValueChanged": "OnMusicToggle"), bound through HandlerTable.
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
    SHARDLANDS_COMPONENT(Toggle)
public:
    Ref<Graphic> graphic;          // the check mark: enabled while on
    UIEvent<bool> onValueChanged;

    bool isOn() const { return m_IsOn; }
    void SetIsOn(bool on);                     // notifies when it changes
    void SetIsOnWithoutNotify(bool on);
    ToggleGroup* group() const { return m_Group.get(); }
    void SetGroup(ToggleGroup* group);
    void BindHandler(std::function<void(bool)> handler);

    void OnPointerClick(PointerEventData& e) override;
    void LoadFields(const SceneReader& reader) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool m_IsOn = false;
    Ref<ToggleGroup> m_Group;
    int m_BoundId = 0;
    void Set(bool on, bool notify);
    void ShowGraphic();
};

}  // namespace engine
