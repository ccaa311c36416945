#include "src/services/UIMoreGames.h"

#include "engine/core/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ComponentField.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/HandlerTable.h"
#include "platform/notify/INotifications.h"
#include "src/app/GameContext.h"
#include "src/app/AppStore.h"
#include "src/app/IAppController.h"
#include "src/crossapp/UIPortraitController.h"
#include "src/ui/UIViewManager.h"

SHARDLANDS_REGISTER_COMPONENT(UIMoreGames)

void UIMoreGames::PrepareList() {
    CrossApp::CrossAppManager* manager = CrossApp::CrossAppManager::instance();
    manager->appIdentifier = AppStore::ApplicationIdentifier;
    // A live-network build skips the shipped list, and so does a manager that already holds app
    // data, so a list in hand is not replaced.
    if (manager->buildType() != CrossApp::CrossAppManager::BuildType::NetworkLive && !manager->appData)
        manager->LoadShippedList("CrossApp/apps");
    if (auto* list = portraitController.get())
        list->onLog = [](CrossApp::Log log, const std::string& text) {
            engine::Log::Info(std::string("more games: ") + CrossApp::LogName(log) + " " + text);
        };
}

void UIMoreGames::SetInput(bool on) {
    if (auto* r = graphicRaycaster.get()) r->SetEnabled(on);
}

void UIMoreGames::ShowView() {
    gameObject().SetActive(true);
    if (!m_IsRequest) {
        m_IsRequest = true;
        if (auto* list = portraitController.get()) {
            PrepareList();
            list->RequestAppData();
        }
    }
    m_ChangeTweener.Kill();
    SetInput(false);
    if (auto* g = canvasGroup.get()) g->alpha = 0.0f;
    engine::Ref<UIMoreGames> self(this);
    m_ChangeTweener = engine::TweenFloat(0.0f, 1.0f, kFadeInSeconds, [self](float v) {
        UIMoreGames* popup = self.get();
        if (!popup) return;
        if (auto* g = popup->canvasGroup.get()) g->alpha = v;
        if (v >= 1.0f) popup->SetInput(true);
    }).SetEase(engine::Ease::Linear).SetOwner(LifeToken());
}

void UIMoreGames::HideView() {
    if (!gameObject().activeSelf()) return;
    m_ChangeTweener.Kill();
    SetInput(false);
    const float from = canvasGroup ? canvasGroup->alpha : 1.0f;
    engine::Ref<UIMoreGames> self(this);
    m_ChangeTweener = engine::TweenFloat(from, 0.0f, kFadeOutSeconds, [self](float v) {
        if (UIMoreGames* popup = self.get())
            if (auto* g = popup->canvasGroup.get()) g->alpha = v;
    }).OnComplete([self] {
        if (UIMoreGames* popup = self.get()) popup->gameObject().SetActive(false);
    }).SetEase(engine::Ease::Linear).SetOwner(LifeToken());
}

void UIMoreGames::OnQuitApplication() {
    // The reminder goes first, because nothing placed after the quit call can be relied on to run.
    Context().App().SendLocalPush();
    Context().App().QuitApplication();
}

void UIMoreGames::OnCloseClick() {
    Context().Notifications().CancelAll();
    Context().Views().RemoveView(this);
}

void UIMoreGames::RegisterHandlers(engine::HandlerTable& handlers) {
    handlers.Bind("OnQuitApplication", [this] { OnQuitApplication(); });
    handlers.Bind("OnCloseClick", [this] { OnCloseClick(); });
}

void UIMoreGames::LoadFields(const engine::SceneReader& reader) {
    UIView::LoadFields(reader);
    engine::ReadComponentField(reader, "portraitController", portraitController);
    engine::ReadComponentField(reader, "canvasGroup", canvasGroup);
    engine::ReadComponentField(reader, "graphicRaycaster", graphicRaycaster);
}
