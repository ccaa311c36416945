#pragma once
// The story line of the lobby's decoration presentation: Show fades the line in over 2 s while it
// rises 55 units into place and a colour band sweeps across it once; it stays until Hide fades it
// out over 1.5 s and switches it off. An overlay widget the lobby holds; it owns its tweens.
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace engine {
class CanvasGroup;
class Text;
}
class UIGradient2;

class UIScriptToast : public engine::Component {
    SHARDLANDS_COMPONENT(UIScriptToast)
public:
    engine::Ref<engine::Text> script;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<UIGradient2> gradient2;

    void Show(const std::string& text);
    void Hide();
    bool IsShowing() const;              // the line is still coming in (fading, rising, its sweep)
    void Complete();                     // the line stands whole at once

    void LoadFields(const engine::SceneReader& reader) override;   // "script", "canvasGroup", "gradient2"

private:
    engine::Tween m_Fade, m_TextAlpha, m_Move, m_Sweep;
    glm::vec2 m_ScriptRest{0.0f};
    bool m_RestKnown = false;
};
