/*
 * Registers GraphicRaycaster as a component; it adds no behaviour here.
 */
#include "engine/ui/GraphicRaycaster.h"

#include "engine/scene/SceneFile.h"

namespace engine {

SHARDLANDS_REGISTER_COMPONENT(GraphicRaycaster)

}  // namespace engine
