/*
 * Registers the next-visit popup as its own type, adding no behaviour.
 */
#include "src/ui/UIAttendanceNextPopup.h"

#include "engine/scene/SceneFile.h"

SHARDLANDS_REGISTER_COMPONENT(UIAttendanceNextPopup)
