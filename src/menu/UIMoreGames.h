#pragma once
// The more-games popup: the maker's other apps (the cross-promotion list) and the way out of the
// game. The lobby's back key and the side menu open it. Quitting schedules the daily-gift
// reminder and ends the game (the save is already on disk); closing cancels every scheduled
// notification, since the player is staying. A transparent view for the run that fades in and out.
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "src/ui/UIView.h"

namespace engine {
class CanvasGroup;
class GraphicRaycaster;
}  // namespace engine
namespace CrossApp {
class UIPortraitController;
}

class UIMoreGames : public UIView {
    SHARDLANDS_COMPONENT(UIMoreGames)
public:
    static constexpr float kFadeInSeconds = 0.8f;
    static constexpr float kFadeOutSeconds = 0.4f;

    engine::Ref<CrossApp::UIPortraitController> portraitController;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::GraphicRaycaster> graphicRaycaster;

    void ShowView() override;    // activates; the first time asks for the app list; fades in
    void HideView() override;    // fades out, then deactivates
    void OnQuitApplication();
    void OnCloseClick();

    bool isRequest() const { return m_IsRequest; }
    bool offers() const { return m_Offers; }    // the list names another app (else the quit question stands alone)
    static constexpr float kQuestionOnlyHeight = 340.0f;

    void LoadFields(const engine::SceneReader& reader) override;

protected:
    void RegisterHandlers(engine::HandlerTable& handlers) override;

private:
    bool m_IsRequest = false;
    bool m_Offers = true;
    float m_PanelHeight = 0.0f;                 // the layout's, to give back when a list offers apps again
    void ShowOffer(bool anything);
    engine::Tween m_ChangeTweener;

    void SetInput(bool on);
    void PrepareList();          // tells the cross-promotion this game's package and, for a shipped list, the list
};
