#pragma once
// The Credits screen, opened from the side menu: who made the game and under which licences, and
// every outside part it is made with (the pictures' source, the fonts, the sound font, the
// libraries), each with its licence, in the player's language. The names and licences stay as
// their owners write them; the sentences around them are the game's own texts. The list scrolls;
// the close button and the back key close the screen.
//
// The texts live in the layout (UILocalText rows), so the screen itself only fades in and out and
// puts the list back at its top each time it opens.
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "src/ui/UIView.h"

namespace engine {
class CanvasGroup;
class GraphicRaycaster;
class ScrollRect;
}  // namespace engine

class UICredits : public UIView {
    SHARDLANDS_COMPONENT(UICredits)
public:
    static constexpr float kFadeInSeconds = 0.3f;
    static constexpr float kFadeOutSeconds = 0.2f;

    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::GraphicRaycaster> graphicRaycaster;
    engine::Ref<engine::ScrollRect> scroll;    // the list of parts and their licences

    void ShowView() override;
    void HideView() override;
    void OnCloseClick();

    void LoadFields(const engine::SceneReader& reader) override;

protected:
    void RegisterHandlers(engine::HandlerTable& handlers) override;

private:
    engine::Tween m_ChangeTweener;
};
