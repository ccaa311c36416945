#pragma once
// The entry of the puzzle-editing start (`shardlands --edit-puzzle`): at its first frame it loads
// only the player's current land and opens the play screen in editing mode. It lives only in the
// editing start's scene and changes nothing itself.
#include "engine/scene/Component.h"

class EditPuzzleManager : public engine::Component {
    SHARDLANDS_COMPONENT(EditPuzzleManager)
protected:
    void Start() override;
};
