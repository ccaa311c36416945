#include "src/menu/UICredits.h"

#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ComponentField.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/HandlerTable.h"
#include "engine/ui/ScrollRect.h"
#include "src/ui/GameContext.h"
#include "src/ui/UIViewFade.h"
#include "src/ui/UIViewManager.h"

SHARDLANDS_REGISTER_COMPONENT(UICredits)

void UICredits::ShowView() {
    gameObject().SetActive(true);
    if (engine::ScrollRect* list = scroll.get()) {
        list->StopMovement();
        list->SetVerticalNormalizedPosition(1.0f);   // the top of the list
    }
    UIViewFade::FadeIn(m_ChangeTweener, *this, canvasGroup, graphicRaycaster,
                       {.seconds = kFadeInSeconds, .ease = engine::Ease::Linear});
}

void UICredits::HideView() {
    if (!gameObject().activeSelf()) return;
    UIViewFade::FadeOut(m_ChangeTweener, *this, canvasGroup, graphicRaycaster,
                        {.seconds = kFadeOutSeconds, .from = canvasGroup ? canvasGroup->alpha : 1.0f, .ease = engine::Ease::Linear});
}

void UICredits::OnCloseClick() { Context().Views().RemoveView(this); }

void UICredits::RegisterHandlers(engine::HandlerTable& handlers) {
    handlers.Bind("OnCloseClick", [this] { OnCloseClick(); });
}

void UICredits::LoadFields(const engine::SceneReader& reader) {
    UIView::LoadFields(reader);
    engine::ReadComponentField(reader, "canvasGroup", canvasGroup);
    engine::ReadComponentField(reader, "graphicRaycaster", graphicRaycaster);
    engine::ReadComponentField(reader, "scroll", scroll);
}
