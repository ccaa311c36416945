#include "src/ui/EntranceAnimation.h"

#include "engine/ui/UITweenAnimation.h"

void EntranceAnimation::PlayForward(engine::Object& element) { engine::UITweenAnimation::PlayForwardAll(element); }

void EntranceAnimation::PlayForward(engine::Object* element) {
    if (element) PlayForward(*element);
}
