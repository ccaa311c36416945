#pragma once
// A group setting over a subtree: its alpha multiplies down the tree (with the alphas of the
// groups above, unless ignoreParentGroups), interactable off makes every Selectable below
// non-interactable, blocksRaycasts off lets pointer hits pass through everything below. It holds
// only these values; the tree walk and the Selectables read them.
#include "engine/scene/Component.h"

namespace engine {

class CanvasGroup : public Component {
    SHARDLANDS_COMPONENT(CanvasGroup)
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    void LoadFields(const SceneReader& reader) override;
};

}  // namespace engine
