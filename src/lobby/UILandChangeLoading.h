#pragma once
// The land-change loading view: covers the screen with the land's name and description while a
// land scene is made active (at start, after a land's last decoration, and from the play screen's
// next-stage button into a new land). The back key cannot close it and views pushed over it do
// not hide it. Its end sequence removes it from the view stack. A view that lives for the run.
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "src/ui/UIView.h"

namespace engine {
class CanvasGroup;
class Text;
}

class UILandChangeLoading : public UIView {
    SHARDLANDS_COMPONENT(UILandChangeLoading)
public:
    engine::Ref<engine::Text> landName;
    engine::Ref<engine::Text> landDesc;
    engine::Ref<engine::CanvasGroup> canvasGroupBg;
    engine::Ref<engine::CanvasGroup> canvasGroupText;

    void ShowView() override;         // no back key; the texts of the message's "land_id"
    void HideView() override {}       // a view pushed over it does not hide it
    void StartLoading();              // on, both groups fade in over 1 s
    void EndLoading();                // starts CoEndLoading
    engine::Routine CoEndLoading();   // 2 s, fade out while leaving the stack, off 1 s later

    void LoadFields(const engine::SceneReader& reader) override;
};
