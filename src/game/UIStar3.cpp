#include "src/game/UIStar3.h"

#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"

void UIStar3::SetStar(int count) {
    // The first `count` icons shown, the others hidden (none for a count outside 1..3). An icon
    // that is already in its place is left alone: the play screen writes the grade on every
    // frame, and hiding and showing a star again would start its pop-in animation every frame.
    const bool any = count >= 1 && count <= 3;
    for (size_t i = 0; i < icons.size(); ++i)
        if (engine::Object* o = icons[i].get()) {
            const bool shown = any && static_cast<int>(i) < count;
            if (o->activeSelf() != shown) o->SetActive(shown);
        }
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
