#pragma once
// Scrolls a list so that one of its items sits in the middle of the visible window, at once or
// with an eased scroll. Sits on the scroll view's object next to its ScrollRect; it only writes
// the scroll view's normalised position and never moves the items themselves.
#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace engine {
class RectTransform;
class ScrollRect;
}

class ScrollRectEnsureVisible : public engine::Component {
    SHARDLANDS_COMPONENT(ScrollRectEnsureVisible)
public:
    engine::Ref<engine::RectTransform> maskTransform;   // the visible window; default: the first masking child

    void CenterOnItem(engine::RectTransform& item);                       // jumps there
    void CenterOnItemByAnim(engine::RectTransform& item, float factor);   // |dy| x factor seconds, ease out-quart
    glm::vec2 TargetFor(engine::RectTransform& item);                     // the normalised position that centres the item

    void LoadFields(const engine::SceneReader& reader) override;

protected:
    void Awake() override;

private:
    engine::Ref<engine::ScrollRect> mScrollRect;
    engine::Ref<engine::RectTransform> mScrollTransform;
    engine::Ref<engine::RectTransform> mContent;
};
