#include "src/lobby/UtilTotalBounds.h"

#include "engine/render/MeshRenderer.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"

SHARDLANDS_REGISTER_COMPONENT(UtilTotalBounds)

void UtilTotalBounds::Measure() {
    // The top corner of the highest enabled mesh; a renderer whose top only equals the best so far
    // does not replace it, so the earlier one wins ties.
    glm::vec3 best(-20.0f);
    for (auto* r : gameObject().GetComponentsInChildren<engine::MeshRenderer>(false)) {
        if (!r->enabled()) continue;
        const engine::Bounds b = r->bounds();
        if (b.center.y + b.extents.y > best.y) best = b.center + b.extents;
    }
    m_Height = glm::distance(transform().position(), best);
}

glm::vec3 UtilTotalBounds::GetHeight() const { return transform().position() + glm::vec3(0, 1, 0) * m_Height; }
