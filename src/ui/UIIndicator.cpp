#include "src/ui/UIIndicator.h"

#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ComponentField.h"

void UIIndicator::Show() {
    gameObject().SetActive(true);
    m_ChangeTweener.Kill();
    engine::Ref<engine::CanvasGroup> group = canvasGroup;
    if (!group) return;
    group->alpha = 0.0f;
    m_ChangeTweener = engine::TweenFloat(0.0f, 1.0f, 0.8f, [group](float a) {
                          if (group) group->alpha = a;
                      })
                          .SetEase(engine::Ease::Linear)
                          .SetOwner(LifeToken());
}

void UIIndicator::Hide() {
    m_ChangeTweener.Kill();
    engine::Ref<engine::CanvasGroup> group = canvasGroup;
    engine::Ref<engine::Object> self(&gameObject());
    if (!group) {
        gameObject().SetActive(false);
        return;
    }
    m_ChangeTweener = engine::TweenFloat(group->alpha, 0.0f, 0.4f, [group](float a) {
                          if (group) group->alpha = a;
                      })
                          .SetEase(engine::Ease::Linear)
                          .SetOwner(LifeToken())
                          .OnComplete([self] {
                              if (self) self->SetActive(false);
                          });
}

void UIIndicator::LoadFields(const engine::SceneReader& reader) { engine::ReadComponentField(reader, "canvasGroup", canvasGroup); }

SHARDLANDS_REGISTER_COMPONENT(UIIndicator)
