#pragma once
// Hands out today's daily coin gift (see UIAttendancePopup).
#include "src/ui/UIAttendancePopup.h"

class UIAttendanceReceivePopup : public UIAttendancePopup {
    SHARDLANDS_COMPONENT(UIAttendanceReceivePopup)
};
