/*
 * Reads the three layout settings from scene data, each keeping its current value as the default
 * when loading.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/scene/SceneFile.h"

namespace engine {

void LayoutElement::LoadFields(const SceneReader& r) {
    ignoreLayout = r.Bool("ignoreLayout", ignoreLayout);
    preferredWidth = r.Float("preferredWidth", preferredWidth);
    preferredHeight = r.Float("preferredHeight", preferredHeight);
}

SHARDLANDS_REGISTER_COMPONENT(LayoutElement)

}  // namespace engine
