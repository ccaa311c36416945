#pragma once
// Replays the entrance animations configured on one UI element: every UITweenAnimation on the
// element itself (not on its children), in component order, rewound to its start and played
// forward. Stateless; it never adds or changes an animation's settings.
namespace engine {
class Object;
}

class EntranceAnimation {
public:
    static void PlayForward(engine::Object& element);   // rewind, then play, each animation on the element
    static void PlayForward(engine::Object* element);   // the same; nothing for null
};
