/*
 * Registers today's gift popup as its own type, adding no behaviour.
 */
#include "src/ui/UIAttendanceReceivePopup.h"

#include "engine/scene/SceneFile.h"

SHARDLANDS_REGISTER_COMPONENT(UIAttendanceReceivePopup)
