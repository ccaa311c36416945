#include "src/menu/UIMoreGames.h"

#include "engine/core/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ComponentField.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/HandlerTable.h"
#include "engine/ui/RectTransform.h"
#include "platform/notify/INotifications.h"
#include "src/ui/GameContext.h"
#include "src/services/AppStore.h"
#include "src/ui/IAppController.h"
#include "src/crossapp/UIPortraitController.h"
#include "src/local/LocalManager.h"
#include "src/ui/UIViewFade.h"
#include "src/ui/UIViewManager.h"

SHARDLANDS_REGISTER_COMPONENT(UIMoreGames)

void UIMoreGames::PrepareList() {
    CrossApp::CrossAppManager* manager = CrossApp::CrossAppManager::instance();
    manager->appIdentifier = AppStore::ApplicationIdentifier;
    if (LocalManager::HasInstance()) manager->language = LocalManager::LanguageName(LocalManager::Instance()->curLanguage());
    if (manager->buildType() != CrossApp::CrossAppManager::BuildType::NetworkLive && !manager->appData)
        manager->LoadShippedList("CrossApp/apps");
    if (auto* list = portraitController.get()) {
        list->onLog = [](CrossApp::Log log, const std::string& text) {
            engine::Log::Info(std::string("more games: ") + CrossApp::LogName(log) + " " + text);
        };
        engine::Ref<UIMoreGames> self(this);
        list->onListed = [self](bool anything) {
            if (UIMoreGames* popup = self.get()) popup->ShowOffer(anything);
        };
    }
}

void UIMoreGames::ShowOffer(bool anything) {
    m_Offers = anything;
    // With nothing else to offer, the popup is the quit question alone: no title, no empty list,
    // the panel closed up around the question and its two buttons.
    engine::Object* panel = gameObject().FindChild("Panel");
    if (!panel) return;
    for (const char* part : {"Title", "List"})
        if (engine::Object* o = panel->FindChild(part)) o->SetActive(anything);
    if (auto* rt = engine::RectTransform::Of(*panel)) {
        if (m_PanelHeight <= 0.0f) m_PanelHeight = rt->sizeDelta.y;
        rt->SetSizeDelta({rt->sizeDelta.x, anything ? m_PanelHeight : kQuestionOnlyHeight});
    }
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
    UIViewFade::FadeIn(m_ChangeTweener, *this, canvasGroup, graphicRaycaster,
                       {.seconds = kFadeInSeconds, .inputAt = 1.0f, .ease = engine::Ease::Linear});
}

void UIMoreGames::HideView() {
    if (!gameObject().activeSelf()) return;
    // From wherever a fade-in got to, so closing at once does not flash the popup fully in.
    UIViewFade::FadeOut(m_ChangeTweener, *this, canvasGroup, graphicRaycaster,
                        {.seconds = kFadeOutSeconds, .from = canvasGroup ? canvasGroup->alpha : 1.0f, .ease = engine::Ease::Linear});
}

void UIMoreGames::OnQuitApplication() {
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
