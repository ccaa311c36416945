#include "engine/ui/RectMask2D.h"

#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Rect RectMask2D::screenRect() const {
    if (RectTransform* r = RectTransform::Of(gameObject())) return r->screenRect();
    return {};
}

SHARDLANDS_REGISTER_COMPONENT(RectMask2D)

}  // namespace engine
