#pragma once
// Marks a part of a land that the story brings with one of the land's stages (Biscuit coming home,
// the crabs on the beach, Juniper the goat): it is hidden until that stage has been solved, and
// comes in with the stage's presentation. The land's controller finds these and shows or hides them
// with the decorations. Set in the land's scene file; no behaviour of its own.
#include <string>

#include "engine/scene/Component.h"

class StoryArrival : public engine::Component {
    SHARDLANDS_COMPONENT(StoryArrival)
public:
    std::string stage;   // the resource of the stage that brings it ("dog", "crab")

    void LoadFields(const engine::SceneReader& reader) override;
};
