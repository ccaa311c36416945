#include "src/lobby/UILobbyZoom.h"

#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/HandlerTable.h"
#include "src/ui/GameContext.h"
#include "src/ui/IAppController.h"
#include "src/lobby/LandController.h"
#include "src/ui/UIViewFade.h"
#include "src/ui/UIViewManager.h"

SHARDLANDS_REGISTER_COMPONENT(UILobbyZoom)

void UILobbyZoom::LoadFields(const engine::SceneReader& reader) {
    UIView::LoadFields(reader);
    reader.ComponentRef("canvasGroup", canvasGroup);
    reader.ComponentRef("graphicRaycaster", graphicRaycaster);
}

void UILobbyZoom::RegisterHandlers(engine::HandlerTable& handlers) {
    handlers.Bind("OnZoomOutClick", [this] { OnZoomOutClick(); });
    handlers.Bind("OnScreenShotClick", [this] { OnScreenShotClick(); });
}

void UILobbyZoom::ShowView() {
    m_IsScreenShot = false;
    gameObject().SetActive(true);
    Context().App().LandZoomIn(true);
    // The land takes drags once the view has faded in.
    UIViewFade::FadeIn(m_ChangeTweener, *this, canvasGroup, graphicRaycaster,
                       {.seconds = 1.5f, .inputAt = 1.0f, .onInput = [this] {
                            if (LandController* land = Context().App().landController()) land->SetIsInput(true);
                        }});
}

void UILobbyZoom::HideView() {
    if (LandController* land = Context().App().landController()) land->SetIsInput(false);
    // The view vanishes at once here, since a 0.5 s fade would leave its buttons over the land
    // while the screenshot view opens.
    if (m_IsScreenShot) {
        gameObject().SetActive(false);
        return;
    }
    UIViewFade::FadeOut(m_ChangeTweener, *this, canvasGroup, graphicRaycaster, {.seconds = 0.5f});
}

void UILobbyZoom::RemoveView() {
    if (LandController* land = Context().App().landController()) land->SetIsInput(false);
    if (!m_IsScreenShot) Context().App().LandZoomOut(true);
}

void UILobbyZoom::OnZoomOutClick() { Context().Views().RemoveView(this); }

void UILobbyZoom::OnScreenShotClick() {
    // Set before the push and the removal, because HideView and RemoveView read it.
    m_IsScreenShot = true;
    Context().Views().PushViewByName("UIShareScreenShot");
    Context().Views().RemoveView(this);
}
