#pragma once
// The toast at the top of the screen: one line of text for 4.5 s.
// An overlay widget held by the view manager; it shows itself and hides itself, nothing more.
#include "src/ui/UIToast.h"

class UITopToast : public UIToast {
    SHARDLANDS_COMPONENT(UITopToast)
};
