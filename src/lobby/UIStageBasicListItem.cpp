#include "src/lobby/UIStageBasicListItem.h"

#include "engine/scene/SceneFile.h"
#include "engine/ui/RectTransform.h"
#include "src/lobby/UILobby.h"
#include "src/lobby/UIStageCard.h"

SHARDLANDS_REGISTER_COMPONENT(UIStageBasicListItem)

void UIStageBasicListItem::Rebind() {
    auto find = [this](const char* key) -> engine::Object* {
        auto it = m_Paths.find(key);
        if (it == m_Paths.end()) return nullptr;
        return it->second == "." ? &gameObject() : gameObject().FindChild(it->second);
    };
    if (engine::Object* o = find("first")) first = engine::Ref<UIStageCard>(o->GetComponent<UIStageCard>());
    if (engine::Object* o = find("second")) second = engine::Ref<UIStageCard>(o->GetComponent<UIStageCard>());
}

void UIStageBasicListItem::LoadFields(const engine::SceneReader& reader) {
    for (const char* key : {"first", "second"})
        if (reader.Has(key) && reader.json()[key].is_string()) {
            std::string v = reader.json()[key].get<std::string>();
            // Keeps paths below this object without the mark: "@a/b" becomes "a/b", and "@." means
            // the object itself. Paths starting with "@/" are not kept.
            if (v.size() > 1 && v[0] == '@' && v[1] != '/') m_Paths[key] = v.substr(1);
        }
    reader.ComponentRef("first", first);
    reader.ComponentRef("second", second);
}

bool UIStageBasicListItem::IsInit() const {
    return first && first->IsInit() && second && second->IsInit();
}

// The first call fills the left card, the second the right one, and a third returns null, telling
// the caller to use another row.
UIStageCard* UIStageBasicListItem::Init(int stageId, UILobby& lobby) {
    UIStageCard* card = nullptr;
    if (first && !first->IsInit()) card = first.get();
    else if (second && !second->IsInit()) card = second.get();
    if (!card) return nullptr;
    engine::Ref<UILobby> owner(&lobby);
    card->Init(stageId, lobby.Context(), [owner](int id) {
        if (UILobby* l = owner.get()) l->OnStageClick(id);
    });
    return card;
}

void UIStageBasicListItem::CentreALoneCard() {
    if (!first || !first->IsInit() || (second && second->IsInit())) return;
    if (auto* r = engine::RectTransform::Of(first->gameObject())) r->SetAnchoredPosition({0.0f, r->anchoredPosition.y});
}
