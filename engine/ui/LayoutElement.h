#pragma once
// Sizes an element asks of the layout group it is in: a preferred width and height (< 0: none,
// the element's own content or current size counts) and whether the group ignores it altogether.
// Only settings; the layout groups read them.
#include "engine/scene/Component.h"

namespace engine {

class LayoutElement : public Component {
    SHARDLANDS_COMPONENT(LayoutElement)
public:
    bool ignoreLayout = false;
    float preferredWidth = -1.0f;
    float preferredHeight = -1.0f;

    void LoadFields(const SceneReader& reader) override;
};

}  // namespace engine
