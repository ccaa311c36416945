/*
 * Loads a group's settings from scene data, handing the reader each field's current value along
 * with its key.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/scene/SceneFile.h"

namespace engine {

void CanvasGroup::LoadFields(const SceneReader& r) {
    alpha = r.Float("alpha", alpha);
    interactable = r.Bool("interactable", interactable);
    blocksRaycasts = r.Bool("blocksRaycasts", blocksRaycasts);
    ignoreParentGroups = r.Bool("ignoreParentGroups", ignoreParentGroups);
}

SHARDLANDS_REGISTER_COMPONENT(CanvasGroup)

}  // namespace engine
