/*
 * Registers the component; it adds no behaviour to the base class.
 */
#include "src/game/UIGameRoutineHost.h"

#include "engine/scene/SceneFile.h"

SHARDLANDS_REGISTER_COMPONENT(UIGameRoutineHost)
