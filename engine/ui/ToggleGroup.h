#pragma once
// Makes the toggles that name it behave as one choice: switching one on switches the others off;
// unless allowSwitchOff, the one that is on cannot be switched off by a tap. It keeps weak handles
// to its toggles only; the toggles register themselves.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace engine {

class Toggle;

class ToggleGroup : public Component {
    SHARDLANDS_COMPONENT(ToggleGroup)
public:
    bool allowSwitchOff = false;

    void RegisterToggle(Toggle& toggle);
    void UnregisterToggle(Toggle& toggle);
    void NotifyToggleOn(Toggle& toggle);     // switches every other toggle of the group off
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;  // the toggles that are on
    void SetAllTogglesOff();

    void LoadFields(const SceneReader& reader) override;

private:
    std::vector<Ref<Toggle>> m_Toggles;
};

}  // namespace engine
