#pragma once
// The zoom view: hides the lobby, moves the camera close to the land and, once faded in, lets the
// player turn the land's ground by dragging and move the camera by pinching. Closing zooms back
// out (except when it closes for a screenshot, which wants the close-up). A view for the run.
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "src/ui/UIView.h"

namespace engine {
class CanvasGroup;
class GraphicRaycaster;
}

class UILobbyZoom : public UIView {
    SHARDLANDS_COMPONENT(UILobbyZoom)
public:
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::GraphicRaycaster> graphicRaycaster;

    void ShowView() override;
    void HideView() override;
    void RemoveView() override;
    void OnZoomOutClick();
    void OnScreenShotClick();
    bool isScreenShot() const { return m_IsScreenShot; }

    void LoadFields(const engine::SceneReader& reader) override;

protected:
    void RegisterHandlers(engine::HandlerTable& handlers) override;

private:
    bool m_IsScreenShot = false;
    engine::Tween m_ChangeTweener;
};
