#pragma once
// The standard toast, low on the screen: one line of text for 4.5 s (no network, a reward paid, ...).
// An overlay widget held by the view manager; it shows itself and hides itself, nothing more.
#include "src/ui/UIToast.h"

class UIBasicToast : public UIToast {
    SHARDLANDS_COMPONENT(UIBasicToast)
};
