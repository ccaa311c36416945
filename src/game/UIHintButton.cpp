#include "src/game/UIHintButton.h"

#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"
#include "src/ui/EntranceAnimation.h"
#include "src/user/HintEvent.h"

namespace {
void SetShown(engine::Ref<engine::Object>& o, bool shown) {
    if (engine::Object* obj = o.get()) obj->SetActive(shown);
}
}  // namespace

void UIHintButton::Show(const HintEvent& hint) {
    gameObject().SetActive(true);
    EntranceAnimation::PlayForward(gameObject());
    const bool free = hint.IsCanReceive();
    SetShown(freeText, free);
    SetShown(adIcon, !free);
    SetShown(adText, !free);
}

bool UIHintButton::isShown() const { return gameObject().activeSelf(); }

void UIHintButton::LoadFields(const engine::SceneReader& reader) {
    reader.ObjectRef("adIcon", adIcon);
    reader.ObjectRef("adText", adText);
    reader.ObjectRef("freeText", freeText);
}

SHARDLANDS_REGISTER_COMPONENT(UIHintButton)
