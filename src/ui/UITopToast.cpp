/*
 * Registers the top toast component, whose behaviour comes from UIToast.
 */
#include "src/ui/UITopToast.h"

#include "engine/scene/SceneFile.h"

SHARDLANDS_REGISTER_COMPONENT(UITopToast)
