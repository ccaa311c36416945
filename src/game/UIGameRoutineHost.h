#pragma once
// A plain component that lends its routines to the play screen for the one sequence that must
// outlive the screen's own fade-out: the land change, whose loading view covers the play screen
// (its fade-out stops every routine of the screen) before the land has been activated.
//
// The play screen makes it on an object of its own that survives scene changes and stays active;
// it runs what it is given and holds nothing else.
#include "engine/scene/Component.h"

class UIGameRoutineHost : public engine::Component {
    SHARDLANDS_COMPONENT(UIGameRoutineHost)
};
