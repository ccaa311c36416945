#pragma once
// Tells the player which coin gift the next daily visit brings (see UIAttendancePopup).
#include "src/ui/UIAttendancePopup.h"

class UIAttendanceNextPopup : public UIAttendancePopup {
    SHARDLANDS_COMPONENT(UIAttendanceNextPopup)
};
