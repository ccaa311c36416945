#include "src/game/UIStar3.h"

#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"

void UIStar3::SetStar(int count) {
    for (auto& icon : icons)
        if (engine::Object* o = icon.get()) o->SetActive(false);
    if (count < 1 || count > 3) return;
    for (int i = 0; i < count && i < static_cast<int>(icons.size()); ++i)
        if (engine::Object* o = icons[static_cast<size_t>(i)].get()) o->SetActive(true);
}

int UIStar3::shownCount() const {
    int n = 0;
    for (const auto& icon : icons)
        if (const engine::Object* o = icon.get(); o && o->activeSelf()) ++n;
    return n;
}

void UIStar3::LoadFields(const engine::SceneReader& reader) { m_IconNames = reader.Strings("icons"); }

void UIStar3::Awake() {
    if (m_IconNames.empty()) return;
    icons.clear();
    for (const std::string& name : m_IconNames) icons.emplace_back(gameObject().FindChild(name));
}

SHARDLANDS_REGISTER_COMPONENT(UIStar3)
