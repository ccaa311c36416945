#pragma once
// The busy indicator: Show fades it in from nothing over 0.8 s, Hide fades it out from wherever it
// is over 0.4 s and deactivates it at the end. One fade runs at a time (m_ChangeTweener), so a Show
// during a Hide takes over from it and the reverse. An overlay widget held by the view manager.
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace engine {
class CanvasGroup;
}

class UIIndicator : public engine::Component {
    SHARDLANDS_COMPONENT(UIIndicator)
public:
    engine::Ref<engine::CanvasGroup> canvasGroup;

    void Show();    // on; alpha 0 -> 1 over 0.8 s, linear
    void Hide();    // alpha now -> 0 over 0.4 s, linear; off at the end
    bool fading() const { return m_ChangeTweener.IsActive(); }

    void LoadFields(const engine::SceneReader& reader) override;   // "canvasGroup"

private:
    engine::Tween m_ChangeTweener;
};
