#pragma once
// Marks a land's prince: the figure that stands for the land's owner. The lobby compares the
// prince object's name with the owner stage's resource to place the owner's speech bubble.
// No fields and no behaviour of its own; it lives on the prince object of a land scene.
#include "engine/scene/Component.h"

class PrinceController : public engine::Component {
    SHARDLANDS_COMPONENT(PrinceController)
};
