/*
 * Registers the standard toast as its own type, adding no behaviour.
 */
#include "src/ui/UIBasicToast.h"

#include "engine/scene/SceneFile.h"

SHARDLANDS_REGISTER_COMPONENT(UIBasicToast)
