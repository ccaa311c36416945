#include "src/ui/UIScriptToast.h"

#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ComponentField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/ui/UIGradient2.h"
#include "src/ui/UIToast.h"

void UIScriptToast::Show(const std::string& text) {
    if (script) script->SetText(text);
    // Story lines go into the toasts' shared log.
    UIToast::Record(TypeName(), text);
    gameObject().SetActive(true);
    m_Fade.Kill();
    m_TextAlpha.Kill();
    m_Move.Kill();
    m_Sweep.Kill();
    engine::Ref<engine::CanvasGroup> group = canvasGroup;
    engine::Ref<engine::Text> line = script;
    engine::Ref<UIGradient2> sweep = gradient2;
    const auto owner = LifeToken();
    if (group)
        m_Fade = engine::TweenFloat(0.0f, 1.0f, 2.0f, [group](float a) { if (group) group->alpha = a; })
                     .SetEase(engine::Ease::Linear).SetOwner(owner);
    if (line) {
        // Runs beside the group's slower fade: after 0.5 s the group is at 0.25 and the text at
        // 0.75. The sweep keeps the text's alpha, so the two do not clash.
        m_TextAlpha = engine::TweenFloat(0.5f, 1.0f, 1.0f, [line](float a) { if (line) line->color.a = a; })
                          .SetEase(engine::Ease::Linear).SetOwner(owner);
        if (engine::Ref<engine::RectTransform> rect{engine::RectTransform::Of(line->gameObject())}) {
            if (!m_RestKnown) m_ScriptRest = rect->anchoredPosition, m_RestKnown = true;
            const glm::vec2 rest = m_ScriptRest;
            m_Move = engine::TweenVector2(rest - glm::vec2(0.0f, 55.0f), rest, 1.8f,
                                          [rect](const glm::vec2& p) { if (rect) rect->SetAnchoredPosition(p); })
                         .SetEase(engine::Ease::OutQuad).SetOwner(owner);
        }
    }
    if (sweep) {
        // An earlier sweep leaves the band at -1, so it is put back before the new tween's first
        // step.
        sweep->Offset = 1.0f;
        m_Sweep = engine::TweenFloat(1.0f, -1.0f, 1.5f, [sweep](float v) { if (sweep) sweep->Offset = v; })
                      .SetEase(engine::Ease::Linear).SetOwner(owner);
    }
}

bool UIScriptToast::IsShowing() const {
    return gameObject().activeSelf() && (m_Fade.IsActive() || m_TextAlpha.IsActive() || m_Move.IsActive() || m_Sweep.IsActive());
}

void UIScriptToast::Complete() {
    for (engine::Tween* t : {&m_Fade, &m_TextAlpha, &m_Move, &m_Sweep})
        if (t->IsActive()) t->Complete();
}

void UIScriptToast::Hide() {
    m_Fade.Kill();
    engine::Ref<engine::CanvasGroup> group = canvasGroup;
    engine::Ref<engine::Object> self(&gameObject());
    if (!group) {
        gameObject().SetActive(false);
        return;
    }
    // OutQuad drops quickly at first: from alpha 1 it is down to 0.25 after half the time.
    m_Fade = engine::TweenFloat(group->alpha, 0.0f, 1.5f, [group](float a) { if (group) group->alpha = a; })
                 .SetEase(engine::Ease::OutQuad)
                 .SetOwner(LifeToken())
                 .OnComplete([self] { if (self) self->SetActive(false); });
}

void UIScriptToast::LoadFields(const engine::SceneReader& reader) {
    engine::ReadComponentField(reader, "script", script);
    engine::ReadComponentField(reader, "canvasGroup", canvasGroup);
    engine::ReadComponentField(reader, "gradient2", gradient2);
}

SHARDLANDS_REGISTER_COMPONENT(UIScriptToast)
