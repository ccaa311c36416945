#include "src/lobby/UILobbyZoom.h"

#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/HandlerTable.h"
#include "src/app/GameContext.h"
#include "src/app/IAppController.h"
#include "src/lobby/LandController.h"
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
    if (auto* r = graphicRaycaster.get()) r->SetEnabled(false);
    m_ChangeTweener.Kill();
    if (auto* g = canvasGroup.get()) g->alpha = 0.0f;
    engine::Ref<UILobbyZoom> self(this);
    m_ChangeTweener = engine::TweenFloat(0.0f, 1.0f, 1.5f, [self](float v) {
        UILobbyZoom* z = self.get();
        if (!z) return;
        if (auto* g = z->canvasGroup.get()) g->alpha = v;
        if (v >= 1.0f) {
            if (auto* r = z->graphicRaycaster.get(); r && !r->enabled()) r->SetEnabled(true);
            if (LandController* land = z->Context().App().landController()) land->SetIsInput(true);
        }
    }).SetOwner(LifeToken());
}

void UILobbyZoom::HideView() {
    if (LandController* land = Context().App().landController()) land->SetIsInput(false);
    if (m_IsScreenShot) {
        gameObject().SetActive(false);
        return;
    }
    if (auto* r = graphicRaycaster.get()) r->SetEnabled(false);
    m_ChangeTweener.Kill();
    if (auto* g = canvasGroup.get()) g->alpha = 1.0f;
    engine::Ref<UILobbyZoom> self(this);
    m_ChangeTweener = engine::TweenFloat(1.0f, 0.0f, 0.5f, [self](float v) {
        if (UILobbyZoom* z = self.get())
            if (auto* g = z->canvasGroup.get()) g->alpha = v;
    }).OnComplete([self] {
        if (UILobbyZoom* z = self.get()) z->gameObject().SetActive(false);
    }).SetOwner(LifeToken());
}

void UILobbyZoom::RemoveView() {
    if (LandController* land = Context().App().landController()) land->SetIsInput(false);
    if (!m_IsScreenShot) Context().App().LandZoomOut(true);
}

void UILobbyZoom::OnZoomOutClick() { Context().Views().RemoveView(this); }

void UILobbyZoom::OnScreenShotClick() {
    m_IsScreenShot = true;
    Context().Views().PushViewByName("UIShareScreenShot");
    Context().Views().RemoveView(this);
}
