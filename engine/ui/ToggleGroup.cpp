/*
 * Keeps a list of toggles and switches the others off when one turns on. Toggles add and remove
 * themselves and report switching on; the group answers through SetIsOn, so their listeners are
 * notified. The rule that a choice must remain is only stored here and is applied by the toggle's
 * tap handling.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/scene/SceneFile.h"
#include "engine/ui/Toggle.h"

namespace engine {

void ToggleGroup::RegisterToggle(Toggle& t) {
    // Registering twice is harmless: SetGroup and Awake may both do it.
    for (auto& r : m_Toggles)
        if (r.get() == &t) return;
    m_Toggles.emplace_back(&t);
}

void ToggleGroup::UnregisterToggle(Toggle& t) {
    // Also clears out handles whose toggle no longer exists.
    std::erase_if(m_Toggles, [&](const Ref<Toggle>& r) { return !r || r.get() == &t; });
}

void ToggleGroup::NotifyToggleOn(Toggle& on) {
    // Iterates over a copy, because SetIsOn runs listeners that may register or unregister toggles
    // and so change m_Toggles.
    const auto toggles = m_Toggles;
    for (auto& r : toggles)
        if (Toggle* t = r.get(); t && t != &on) t->SetIsOn(false);
}

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

// "Active" means on; whether the toggle is enabled is not checked.
std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (auto& r : m_Toggles)
        if (Toggle* t = r.get(); t && t->isOn()) out.push_back(t);
    return out;
}

void ToggleGroup::SetAllTogglesOff() {
    const bool keep = allowSwitchOff;
    // SetIsOn does not consult this flag; it is raised for listeners that run during the loop,
    // then restored.
    allowSwitchOff = true;
    const auto toggles = m_Toggles;
    for (auto& r : toggles)
        if (Toggle* t = r.get()) t->SetIsOn(false);
    allowSwitchOff = keep;
}

void ToggleGroup::LoadFields(const SceneReader& r) { allowSwitchOff = r.Bool("allowSwitchOff", allowSwitchOff); }

SHARDLANDS_REGISTER_COMPONENT(ToggleGroup)

}  // namespace engine
