#pragma once
// The lobby: the home screen over the current land. It shows the land's name and a scrolling list
// of the land's stages as cards (two ordinary stages to a row, one row per decoration stage), keeps
// the list scrolled to where the player is, and decides what a tapped card does: a warning, a coin
// payment, the ad-coin offer or the start of the stage. Back from the first solve of a decoration
// stage it runs the decoration presentation in the land and may move the player to the next land.
//
// A view of the view stack that exists for the whole run, pushed once at the bottom and never
// removed. It fades out under every view pushed over it and back in when uncovered. It saves the
// player record only where it changes it (a stage's price, the timed gift, the next land, the
// review prompt flag).
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "src/ui/UIView.h"

namespace engine {
class Canvas;
class CanvasGroup;
class GraphicRaycaster;
class Material;
class Object;
class RectTransform;
class ScrollRect;
class Text;
}
class IAppController;
class ScrollRectEnsureVisible;
class Stage;
class TableManager;
class User;
class UILandOwnerChat;
class UIViewManager;

class UILobby : public UIView {
    SHARDLANDS_COMPONENT(UILobby)
public:
    static constexpr float kInputFromAlpha = 0.3f;   // the fade-in's share from which taps reach the lobby

    engine::Ref<engine::Object> basicListItemTemplate;
    engine::Ref<engine::Object> decoListItemTemplate;
    engine::Ref<engine::Object> stageScrollParent;
    engine::Ref<engine::Text> landName;
    engine::Ref<engine::Object> main;
    engine::Ref<engine::Object> scriptToast;            // the story line (a UIScriptToast)
    engine::Ref<UILandOwnerChat> landOwnerChat;
    engine::Ref<engine::Object> sideMenu;
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::GraphicRaycaster> graphicRaycaster;
    engine::Ref<engine::Object> lobbyTimeEvent;
    engine::Ref<ScrollRectEnsureVisible> scrollRectEnsureVisible;
    engine::Ref<engine::ScrollRect> scrollRect;
    engine::Ref<engine::Object> decoSkipButton;

    void ShowView() override;
    void HideView() override;
    void HideTransparentView() override;

    void OnStageClick(int stageId);                     // a card was tapped
    void SelStage(int stageId);                         // starts the stage (once until the play screen returns)
    void ResetCurLandId() { m_CurLandId = -1; }         // the next ShowView rebuilds the list
    void OnLobbyTimeEventClick();
    void OnSideMenuClick();
    void OnZoomInClick();
    void OnDecoSkipClick();
    void OnPresentationTap();                 // a tap on the land while a decoration is presented
    void ReturnCallback(ViewMessage& message);   // back from a stage: {"firststageid": id} presents its decoration
    bool IsReviewDue(const User& user) const;          // the review prompt: attendance not due, never shown, far enough in this land

    // Read by the script driver's state and by tests.
    bool isGameStart() const { return m_IsGameStart; }
    bool isDecoCinematic() const { return m_IsDecoCinematic; }
    int curLandId() const { return m_CurLandId; }
    std::vector<std::vector<int>> RowStageIds() const;  // the list as it stands: each row's stage ids
    const std::vector<engine::Ref<engine::Object>>& stageListItems() const { return m_StageListItems; }

    void LoadFields(const engine::SceneReader& reader) override;

protected:
    void RegisterHandlers(engine::HandlerTable& handlers) override;
    void Update() override;

private:
    bool m_IsGameStart = false;
    bool m_IsDecoCinematic = false;
    bool m_PresentationSkipped = false;      // Skip (or the back key): straight on to the way out
    bool m_PresentationHurry = false;        // a tap before the story line: the waits up to it end
    bool m_PresentationGoOn = false;         // a tap once the line stands whole
    bool m_PresentationLineShown = false;
    std::vector<engine::Ref<engine::Object>> m_StageListItems;
    int m_CurLandId = -1;
    engine::Tween m_ChangeTweener;
    std::vector<std::shared_ptr<engine::Material>> m_FadeMaterials;

    // The game, through the view's context.
    IAppController& App() const;
    UIViewManager& Views() const;
    const TableManager& Tables() const;
    User& Player() const;

    void BuildList();
    engine::Routine CoCenterOnLastPlayStage();
    void CenterOnLastPlayStage();
    void CenterOnStage(int stageId, bool isAnim);
    void CenterOnNextStage(int curStageId);
    engine::Object* FindRowOf(int stageId) const;
    void RefreshRows();

    void FadeIn(std::function<void(float)> callback);
    void FadeOut(std::function<void(float)> callback);
    void CollectFadeMaterials();
    void ApplyFade(float v);

    engine::Routine CoFirstStage(int stageId);
    engine::Routine CoPresentationWait(float seconds);   // ends early on Skip or a hurrying tap
    void EndOfPresentation(int stageId);
    void LoadNextLand();
    void ShowLastPopup();
    void ShowStory(int textKey);
    void HideStory();
};
