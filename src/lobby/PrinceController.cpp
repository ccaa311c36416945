/*
 * Registers the marker component; it has no other code.
 */
#include "src/lobby/PrinceController.h"

#include "engine/scene/SceneFile.h"

SHARDLANDS_REGISTER_COMPONENT(PrinceController)
